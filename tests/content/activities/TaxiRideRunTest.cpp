#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/TaxiFx.h"
#include "content/hud/CarPedals.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleParent.h"

// The taxi job played through the real world: the player walks up to the cab and gets in, an
// autopilot presses the car's pedals along the streets to the nearest waiting rider and
// stops beside it, the rider boards, the autopilot follows the ride's waypoint to the
// destination and the fare is paid with the time bonus; the next rider is picked up and the
// countdown is left to run out, which fines the player and ends the streak.

namespace {

using namespace WorldLayout;

constexpr float kDt = 0.02f;
constexpr float kLane = 4.3f;  // from a street's centre line: pulled in to the kerb
constexpr float kDriveLane = 3.f;  // and driving along it

// The streets as a graph: the city's and the town's crossings, joined by the highway along
// the avenue at z = -175.
struct Streets {
    struct Node {
        Vector3 at;
        std::vector<int> next;
    };
    std::vector<Node> nodes;
    int city(int i, int j) const { return i * kCityStreets + j; }
    int town(int i, int j) const { return kCityStreets * kCityStreets + i * kTownStreets + j; }

    Streets() {
        for (int i = 0; i < kCityStreets; ++i) {
            for (int j = 0; j < kCityStreets; ++j) nodes.push_back({{kCityX0 + kCityPitch * i, 0, kCityZ0 + kCityPitch * j}, {}});
        }
        for (int i = 0; i < kTownStreets; ++i) {
            for (int j = 0; j < kTownStreets; ++j) nodes.push_back({{kTownX0 + kTownPitch * i, 0, kTownZ0 + kTownPitch * j}, {}});
        }
        auto link = [&](int a, int b) {
            nodes[static_cast<std::size_t>(a)].next.push_back(b);
            nodes[static_cast<std::size_t>(b)].next.push_back(a);
        };
        for (int i = 0; i < kCityStreets; ++i) {
            for (int j = 0; j < kCityStreets; ++j) {
                if (i + 1 < kCityStreets) link(city(i, j), city(i + 1, j));
                if (j + 1 < kCityStreets) link(city(i, j), city(i, j + 1));
            }
        }
        for (int i = 0; i < kTownStreets; ++i) {
            for (int j = 0; j < kTownStreets; ++j) {
                if (i + 1 < kTownStreets) link(town(i, j), town(i + 1, j));
                if (j + 1 < kTownStreets) link(town(i, j), town(i, j + 1));
            }
        }
        link(city(kCityStreets - 1, 4), town(0, 1));
    }

    // The crossings at both ends of the block of street that passes nearest `p`.
    std::vector<int> Ends(Vector3 p) const {
        const bool inTown = p.x > kTownX0 - 30;
        const float x0 = inTown ? kTownX0 : kCityX0, z0 = inTown ? kTownZ0 : kCityZ0;
        const float pitch = inTown ? kTownPitch : kCityPitch;
        const int n = inTown ? kTownStreets : kCityStreets;
        const float fx = (p.x - x0) / pitch, fz = (p.z - z0) / pitch;
        const int ix = std::clamp(static_cast<int>(std::lround(fx)), 0, n - 1);
        const int iz = std::clamp(static_cast<int>(std::lround(fz)), 0, n - 1);
        auto id = [&](int i, int j) { return inTown ? town(i, j) : city(i, j); };
        const bool onAvenue = std::fabs(fx - ix) < std::fabs(fz - iz);  // a north-south street
        if (onAvenue) {
            const int j = std::clamp(static_cast<int>(std::floor(fz)), 0, n - 2);
            return {id(ix, j), id(ix, j + 1)};
        }
        const int i = std::clamp(static_cast<int>(std::floor(fx)), 0, n - 2);
        return {id(i, iz), id(i + 1, iz)};
    }

    // Where a taxi stops for a sidewalk spot: in the kerb lane of its street, level with it.
    static Vector3 StopFor(Vector3 spot, const std::vector<Vector3>& ends) {
        const Vector3 a = ends[0], b = ends[1];
        const bool avenue = std::fabs(a.x - b.x) < 1.f;
        if (avenue) return {a.x + (spot.x > a.x ? kLane : -kLane), 0, spot.z};
        return {spot.x, 0, a.z + (spot.z > a.z ? kLane : -kLane)};
    }

    // Points to drive through from a car at `from` heading `forward` to the stop for `spot`.
    // The car never turns round in a street: it drives on to the crossing ahead and from
    // there takes the shortest way that makes no U-turn at a crossing either (round the block
    // when the stop lies behind it), and it comes onto the stop's block heading for the stop.
    std::vector<Vector3> Route(Vector3 from, Vector3 forward, Vector3 spot) const {
        const std::vector<int> goalEnds = Ends(spot);
        std::vector<Vector3> ends;
        for (int e : goalEnds) ends.push_back(At(e));
        const Vector3 stop = StopFor(spot, ends);
        const std::vector<int> startEnds = Ends(from);
        const bool sameBlock = std::is_permutation(startEnds.begin(), startEnds.end(), goalEnds.begin());
        if (sameBlock && Vector3::Dot(stop - from, forward) > 0.f) return {stop};
        // The crossing ahead, and the one behind that the car may not go back to.
        auto ahead = [&](int e) { return Vector3::Dot((At(e) - from).normalized(), forward); };
        const bool first = ahead(startEnds[0]) >= ahead(startEnds[1]);
        const int front = first ? startEnds[0] : startEnds[1], back = first ? startEnds[1] : startEnds[0];
        // Shortest paths over (crossing, the crossing it was reached from).
        const std::size_t n = nodes.size();
        auto key = [n](int at, int prev) { return static_cast<std::size_t>(at) * n + static_cast<std::size_t>(prev); };
        std::vector<float> cost(n * n, std::numeric_limits<float>::max());
        std::vector<std::size_t> cameFrom(n * n, std::numeric_limits<std::size_t>::max());
        using Item = std::pair<float, std::size_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        cost[key(front, back)] = Vector3::Distance(from, At(front));
        open.push({cost[key(front, back)], key(front, back)});
        float best = std::numeric_limits<float>::max();
        std::size_t bestKey = 0;
        while (!open.empty()) {
            const auto [c, k] = open.top();
            open.pop();
            if (c > cost[k] || c >= best) continue;
            const int at = static_cast<int>(k / n), prev = static_cast<int>(k % n);
            // Onto the stop's block from this crossing, unless that means turning back.
            if (at == goalEnds[0] || at == goalEnds[1]) {
                const int other = at == goalEnds[0] ? goalEnds[1] : goalEnds[0];
                const float total = c + Vector3::Distance(At(at), stop);
                if (prev != other && total < best) best = total, bestKey = k;
            }
            for (int next : nodes[static_cast<std::size_t>(at)].next) {
                if (next == prev) continue;
                const std::size_t nk = key(next, at);
                const float nc = c + Vector3::Distance(At(at), At(next));
                if (nc < cost[nk]) {
                    cost[nk] = nc;
                    cameFrom[nk] = k;
                    open.push({nc, nk});
                }
            }
        }
        std::vector<Vector3> route;
        for (std::size_t k = bestKey; k != std::numeric_limits<std::size_t>::max(); k = cameFrom[k]) {
            route.push_back(At(static_cast<int>(k / n)));
        }
        std::reverse(route.begin(), route.end());
        // Through each crossing in the right-hand lane, clear of the oncoming traffic.
        auto rightOf = [](Vector3 d) { return Vector3(d.z, 0.f, -d.x).normalized(); };
        std::vector<Vector3> lanes = route;
        for (std::size_t i = 0; i < route.size(); ++i) {
            const Vector3 in = i > 0 ? route[i] - route[i - 1] : route[i] - from;
            const Vector3 out = i + 1 < route.size() ? route[i + 1] - route[i] : stop - route[i];
            const Vector3 a = rightOf(in), b = rightOf(out);
            lanes[i] = route[i] + (Vector3::Dot(a, b) > 0.7f ? a : a + b) * kDriveLane;
        }
        lanes.push_back(stop);
        return lanes;
    }

    Vector3 At(int node) const { return nodes[static_cast<std::size_t>(node)].at; }

    // How far `p` lies from the centre line of the street it is on (signed), and that
    // street's direction.
    std::pair<float, Vector3> Across(Vector3 p) const {
        const std::vector<int> e = Ends(p);
        const Vector3 a = At(e[0]), b = At(e[1]);
        if (std::fabs(a.x - b.x) < 1.f) return {p.x - a.x, Vector3(0, 0, 1)};
        return {p.z - a.z, Vector3(1, 0, 0)};
    }

    static float Length(Vector3 from, const std::vector<Vector3>& route) {
        float d = 0.f;
        for (Vector3 w : route) d += Vector3::Distance(from, w), from = w;
        return d;
    }
};

class TaxiRideRun : public EngineFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-taxi-ride-run"));
        Time::SetFixedDeltaTime(kDt);
        // The draws of riders and destinations follow from the seed (and so from everything
        // else the world draws): each seed is a different shift, with fares that start by
        // turning round as well as ones straight ahead.
        Random::InitState(GetParam());
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kDt);
        for (const auto& sub : kSubScenes) {
            if (!SceneManager::GetSceneByName(sub.name).IsValid()) SceneManager::LoadScene(sub.name, LoadSceneMode::Additive);
        }
        Step(30, kDt);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        bank = Bank::Instance();
        ASSERT_TRUE(gm && ui && bank);
        job = gm->crazyTaxi.get();
        ASSERT_NE(job, nullptr);
        ASSERT_TRUE(job->taxiRB);
        cab = job->taxiRB->GetComponent<TaxiFx>();
        ASSERT_NE(cab, nullptr);
        pedals = ui->gameObject()->GetComponent<MobileInput>();
        ASSERT_NE(pedals, nullptr);
        if (CarPedals* touch = ui->gameObject()->GetComponentInChildren<CarPedals>(true)) touch->SetEnabled(false);
        gm->player->health = 1000000;
    }

    Rigidbody* Body() const { return job->taxiRB.get(); }
    float Speed() const { return Body()->velocity().magnitude(); }

    void Brake() {
        pedals->accel = 0.f;
        pedals->brake = 1.f;
        pedals->steer = 0.f;
    }

    // One step of driving toward `target`, at most `cruise` m/s, slowing for `slowAt` m/s
    // within `slowWithin` m of the target.
    void Toward(Vector3 target, float cruise, float slowAt, float slowWithin) {
        const Transform* car = Body()->transform();
        Vector3 to = target - car->position();
        to.y = 0.f;
        const Vector3 f = car->forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        const float bearing = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
        const float turn = Mathf::DeltaAngle(heading, bearing);
        pedals->steer = Mathf::Clamp(turn / 25.f, -1.f, 1.f);
        float want = to.magnitude() < slowWithin ? slowAt : cruise;
        if (std::fabs(turn) > 45.f) want = std::min(want, 6.f);
        const float v = Speed();
        pedals->accel = v < want ? 1.f : 0.f;
        pedals->brake = v > want + 2.f ? 0.6f : 0.f;
    }

    // Drives the route and stops at its end; false when it takes longer than `seconds`.
    bool DriveAndStop(const std::vector<Vector3>& route, float seconds, const std::function<bool()>& done = {}) {
        std::size_t k = 0;
        const int steps = static_cast<int>(seconds / kDt);
        for (int i = 0; i < steps; ++i) {
            if (done && done()) return true;
            const Vector3 p = Body()->transform()->position();
            const Vector3 w = route[k];
            const float left = Vector2(w.x - p.x, w.z - p.z).magnitude();
            const bool last = k + 1 == route.size();
            if (!last && left < 7.f) {
                ++k;
                continue;
            }
            if (last) {
                if (left < 2.5f || (left < 6.f && Vector3::Dot(w - p, Body()->transform()->forward()) < 0.f)) {
                    Brake();
                    if (Speed() < 0.3f && !done) return true;
                } else {
                    Toward(w, 34.f, Mathf::Clamp(left * 0.45f, 2.f, 34.f), 50.f);
                }
            } else {
                // A crossing where the route turns: slow for the corner.
                const Vector3 a = k > 0 ? route[k - 1] : p, b = route[k + 1];
                const bool corner = Vector3::Angle(w - a, b - w) > 30.f;
                Toward(w, 34.f, corner ? 10.f : 34.f, corner ? 35.f : 0.f);
            }
            Step(1, kDt);
        }
        return false;
    }

    // A turn in the road: forward on full lock toward the far kerb, back on the opposite
    // lock, and again, until the cab heads within 35 degrees of `want`.
    bool TurnRound(Vector3 want) {
        const Transform* car = Body()->transform();
        bool forward = true;
        for (int i = 0; i < static_cast<int>(20.f / kDt); ++i) {
            const Vector3 f = car->forward();
            const float turn = Mathf::DeltaAngle(std::atan2(f.x, f.z) * Mathf::Rad2Deg, std::atan2(want.x, want.z) * Mathf::Rad2Deg);
            if (std::fabs(turn) < 35.f) return true;
            const auto [off, along] = streets.Across(car->position());
            const Vector3 side = std::fabs(along.x) > 0.5f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
            // Where the nose (going forward) or the tail (going back) is, across the street.
            const float lead = off + Vector3::Dot(f, side) * (forward ? 2.4f : -2.4f);
            const bool closing = Vector3::Dot(f, side) * (forward ? 1.f : -1.f) * lead > 0.f;  // heading for that kerb
            if (std::fabs(lead) > kRoadWidth * 0.5f - 1.2f && closing) forward = !forward;
            const float v = Speed();
            pedals->steer = forward ? (turn > 0.f ? 1.f : -1.f) : (turn > 0.f ? -1.f : 1.f);
            pedals->accel = forward && v < 6.f ? 1.f : 0.f;
            pedals->brake = forward ? 0.f : (v < 5.f ? 1.f : 0.f);
            const float ahead = Vector3::Dot(Body()->velocity(), f);
            if (forward && ahead < -0.3f) pedals->brake = 1.f, pedals->accel = 0.f;  // stop rolling back first
            if (!forward && ahead > 0.3f) pedals->brake = 1.f;
            Step(1, kDt);
        }
        return false;
    }

    // The way to `spot`: on from here, or turned round first when that is much shorter.
    std::vector<Vector3> Plan(Vector3 spot) {
        const Transform* car = Body()->transform();
        const Vector3 p = car->position(), f = car->forward();
        std::vector<Vector3> on = streets.Route(p, f, spot);
        const auto [off, along] = streets.Across(p);
        const Vector3 back = Vector3::Dot(f, along) > 0.f ? along * -1.f : along;
        const std::vector<Vector3> turned = streets.Route(p, back, spot);
        constexpr float kTurnCost = 120.f;  // m of driving a turn in the road is worth
        if (Streets::Length(p, turned) + kTurnCost >= Streets::Length(p, on)) return on;
        EXPECT_TRUE(TurnRound(back)) << "turned round at " << p.x << ", " << p.z;
        return streets.Route(car->position(), car->forward(), spot);
    }

    // A fare to the very spot it was picked up at ends on boarding (its "Finish" zone is
    // round the cab): destinations are kept to points away from the rider the cab goes for.
    void AwayFromTheNextRider(const std::vector<Ref<Transform>>& points) {
        const Vector3 from = NearestRider();
        std::vector<Ref<Transform>> away;
        for (const Ref<Transform>& p : points) {
            if (p && Vector3::Distance(p->position(), from) > 30.f) away.push_back(p);
        }
        if (!away.empty()) job->RiderSpawnPoints = away;
    }

    // The waiting rider nearest the taxi.
    Vector3 NearestRider() const {
        const Vector3 p = Body()->transform()->position();
        Vector3 best{};
        float d = std::numeric_limits<float>::max();
        for (const Ref<Transform>& r : job->currentRiders) {
            if (!r) continue;
            const float e = Vector3::Distance(r->position(), p);
            if (e < d) d = e, best = r->position();
        }
        return best;
    }

    // To the nearest rider, stopped beside it until the ride's waypoint is shown.
    void PickUpNearest() {
        ASSERT_FALSE(job->currentRiders.empty());
        const std::size_t waiting = job->currentRiders.size();
        const Vector3 rider = NearestRider();
        const auto route = Plan(rider);
        ASSERT_TRUE(DriveAndStop(route, 120.f, [&] { return cab->riding() || job->currentRiders.size() < waiting; }))
            << "reached the rider at " << rider.x << ", " << rider.z;
        for (int i = 0; i < 300 && !cab->riding(); ++i) {
            Brake();
            Step(1, kDt);
        }
        ASSERT_TRUE(cab->riding()) << "the rider boarded and the ride began";
        EXPECT_EQ(job->currentRiders.size(), waiting - 1);
        EXPECT_TRUE(cab->PassengerShown());
    }

    Streets streets;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    Bank* bank = nullptr;
    CrazyTaxi* job = nullptr;
    TaxiFx* cab = nullptr;
    MobileInput* pedals = nullptr;
};

TEST_P(TaxiRideRun, aFareArrivesInTimeAndIsPaidThenTheNextRunsOutAndIsFined) {
    // Walk up to the cab's kerb side and get in.
    PlayerController* player = gm->player.get();
    const Transform* car = Body()->transform();
    player->transform()->SetPosition(car->position() + car->right() * 1.4f + Vector3(0, 0.8f, 0));
    Step(5, kDt);
    ASSERT_TRUE(gm->carToDrive);
    ASSERT_EQ(gm->carToDrive->gameObject(), Body()->gameObject())
        << gm->carToDrive->gameObject()->name() << " at " << gm->carToDrive->transform()->position().x << ", "
        << gm->carToDrive->transform()->position().z << " id " << gm->carToDrive->GetComponent<VehicleParent>()->id << " cab " << car->name() << " parent " << (car->parent() ? car->parent()->name() : std::string("-")) << " at " << car->position().x << ", " << car->position().z;
    gm->EnterOrExitCar();
    Step(2, kDt);
    ASSERT_TRUE(gm->InTheCar);
    EXPECT_TRUE(job->enabled());
    EXPECT_EQ(job->currentRiders.size(), 10u);
    EXPECT_EQ(job->streak, 0);
    // From here on the job keeps to the points round the cab, so every fare is a short city
    // ride the autopilot makes in its 18 s (the riders are placed again among them).
    std::vector<Ref<Transform>> near;
    for (const Ref<Transform>& p : job->RiderSpawnPoints) {
        if (p && Vector3::Distance(p->position(), car->position()) < 120.f) near.push_back(p);
    }
    ASSERT_GE(near.size(), 3u);
    job->RemoveRiders();
    job->RiderSpawnPoints = near;
    job->SpawnRiders();
    Step(1, kDt);

    // The first fare.
    AwayFromTheNextRider(near);
    PickUpNearest();
    const Vector3 destination = cab->destination();
    const int fare = cab->currBill;
    EXPECT_GT(ui->riderTimer, 0);
    EXPECT_EQ(ui->riderTimerTxt->text(), std::to_string(ui->riderTimer) + "s");
    Step(5, kDt);
    EXPECT_TRUE(ui->riderTimerTxt->transform()->parent()->gameObject()->activeSelf()) << "the countdown shows";
    const float t0 = Time::time();
    auto route = Plan(destination);
    int left = -1;
    const int before = bank->MyMoney;
    float vmax = 0.f;
    ASSERT_TRUE(DriveAndStop(route, 90.f, [&] {
        if (!cab->riding()) return true;
        left = ui->riderTimer;
        vmax = std::max(vmax, Speed());
        return false;
    })) << "reached the destination at " << destination.x << ", " << destination.z;
    ASSERT_FALSE(cab->riding());
    EXPECT_TRUE(cab->rideSuccess) << "arrived with " << left << " s left after " << Time::time() - t0 << " s, top speed "
                                  << vmax << " m/s, at " << car->position().x << ", " << car->position().z << " for "
                                  << destination.x << ", " << destination.z << " via " << route.size() << " points";
    for (int i = 0; i < static_cast<int>(7.f / kDt); ++i) {
        Brake();
        Step(1, kDt);
    }
    EXPECT_EQ(bank->MyMoney, before + fare + 2 * left);
    EXPECT_EQ(job->streak, 1);
    EXPECT_EQ(ui->actionText->text(), "Fenlo Streak :  1");
    Step(static_cast<int>(1.5f / kDt), kDt);
    EXPECT_TRUE(job->enabled()) << "the next rider is out";

    // The second fare waits out its countdown where it boarded.
    AwayFromTheNextRider(near);
    PickUpNearest();
    const int fine = cab->currBill / 2;
    const int seconds = ui->riderTimer;
    const int atBoarding = bank->MyMoney;
    for (int i = 0; i < static_cast<int>((seconds + 1.5f) / kDt) && cab->riding(); ++i) {
        Brake();
        Step(1, kDt);
    }
    ASSERT_FALSE(cab->riding());
    EXPECT_FALSE(cab->rideSuccess);
    EXPECT_FALSE(gm->ShowMarker) << "the waypoint goes with the countdown";
    Step(static_cast<int>(7.f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, atBoarding - fine);
    EXPECT_EQ(job->streak, 0);
}

INSTANTIATE_TEST_SUITE_P(Shifts, TaxiRideRun, ::testing::Values(3, 7),
                         [](const ::testing::TestParamInfo<int>& row) { return "Seed" + std::to_string(row.param); });

}  // namespace
