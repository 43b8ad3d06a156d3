// Ten players in one Jack's Street room, in real time: a room server on its own thread on
// loopback, ten game clients (one engine context each) stepped at 60 frames a second of wall
// time. Every owner walks by script and streams at the service's default rate, and sends a
// player's usual mix of calls (shots, hits, aim, jumps, reloads, weapon switches, damage,
// now and then a chat line). Prints the server's processor share, bytes per second per
// client up and down, and the latency from a stream write to its read on another client and
// from a remote call's send to its handler on another client (p50 and p99, milliseconds).
// The firing run (second argument 1) has every player also hold his HUD fire button with the
// assault rifle in hand, in bursts of one second on and one off, aimed down the street: the
// whole fire loop with its rays, hit relays, decals and effects on every client.
//
//   build/bench/bench_match             (--benchmark_filter=JackStreetRoom)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "online/interface/MPUIManager.h"
#include "interface/TouchControls.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "player/Look.h"
#include "platform/multiplayer/NetStream.h"
#include "platform/multiplayer/NetView.h"
#include "platform/multiplayer/NetworkView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMap = static_cast<int>(MapName::JackStreet);
constexpr int kPlayers = 10;
constexpr double kFrame = 1.0 / 60.0;

// Write and send times, and the latencies measured on arrival, shared by every client thread.
struct Latencies {
    std::mutex mutex;
    std::map<std::pair<std::int32_t, std::uint16_t>, Clock::time_point> written;  // view, seq
    std::map<std::int32_t, Clock::time_point> called;                             // call id
    std::vector<double> stream, calls;  // ms
    bool measuring = false;

    void Wrote(std::int32_t view, std::uint16_t seq) {
        std::lock_guard lock(mutex);
        written[{view, seq}] = Clock::now();
    }
    void Read(std::int32_t view, std::uint16_t seq) {
        const auto now = Clock::now();
        std::lock_guard lock(mutex);
        auto it = written.find({view, seq});
        if (it != written.end() && measuring) stream.push_back(Ms(now - it->second));
    }
    std::int32_t Called() {
        std::lock_guard lock(mutex);
        const auto id = static_cast<std::int32_t>(called.size() + 1);
        called[id] = Clock::now();
        return id;
    }
    void Ran(std::int32_t id) {
        const auto now = Clock::now();
        std::lock_guard lock(mutex);
        auto it = called.find(id);
        if (it != called.end() && measuring) calls.push_back(Ms(now - it->second));
    }
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
};
Latencies gLatency;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// On a client: times every stream update written or read on the player objects, and every
// "ShootHitRPC" handled (its point's x carries the call's id).
void WatchPlayers() {
    for (const auto& view : NetworkClient::Get().Views()) {
        if (view->TemplateName() != MPPlayerController::kTemplate) continue;
        NetView* v = view.get();
        v->AddStreamHandler([v](NetStream& s, NetPlayer*) {
            if (s.IsWriting()) {
                gLatency.Wrote(v->ViewID(), static_cast<std::uint16_t>(v->StreamSeq() + 1));
            } else {
                gLatency.Read(v->ViewID(), v->StreamSeq());
            }
        });
        if (v->IsMine()) continue;
        const NetView::RpcHandler* real = v->FindRpcHandler("ShootHitRPC");
        if (!real) continue;
        v->SetRpcHandler("ShootHitRPC", [real = *real](const std::vector<NetValue>& args, const RpcInfo& info) {
            if (const auto* p = std::get_if<Vector3>(&args.at(0))) gLatency.Ran(static_cast<std::int32_t>(p->x));
            real(args, info);
        });
    }
}

// One frame of a player's calls, drawn from his own generator: about two shots and two hits
// a second, an aim toggle, a jump and some damage every two or three seconds, a reload and a
// weapon switch every five, a chat line every twenty.
void PlayerCalls(std::mt19937& rng, const std::vector<std::int32_t>& others) {
    MPPlayerController* me = match_bed::Own<MPPlayerController>();
    if (!me) return;
    std::uniform_real_distribution<double> u(0, 1);
    auto chance = [&](double perSecond) { return u(rng) < perSecond * kFrame; };
    if (chance(2)) me->SendShootRPC();
    if (chance(2)) {
        const std::int32_t id = gLatency.Called();
        me->SendShootHitRPC(Vector3{static_cast<float>(id), 1, 2}, Vector3{0, 90, 0}, 5);
    }
    if (chance(0.5)) {
        me->IsAiming = !me->IsAiming;
        me->SendAimRPC();
    }
    if (chance(0.3)) me->networkView()->RPC("Jump", RpcTarget::Others);
    if (chance(0.2)) me->SendReloadRPC();
    if (chance(0.2)) me->SwitchWeaponOverNetwork(static_cast<int>(rng() % 15));
    if (chance(0.4) && !others.empty()) {
        auto view = NetworkClient::Get().FindView(others[rng() % others.size()]);
        NetworkView* target = nullptr;
        for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
            if (c->networkView() && view && c->networkView()->ViewID() == view->ViewID()) target = c->networkView();
        }
        if (target) me->SendDamageToEnemy(target, 1, Vector3{0, 1, 0}, 5, false);
    }
    if (chance(0.05)) me->SendChatMessage("gg");
}

// The firing run: the assault rifle in hand, looking level, and the fire button held during
// the first second of every two.
constexpr int kBenchRifle = 1;
void TakeRifle() {
    MPPlayerController* me = match_bed::Own<MPPlayerController>();
    MPShooter* s = me ? me->GetShooter() : nullptr;
    if (!s || !s->GunAt(kBenchRifle)) return;
    s->SwitchWeaponDirectly(kBenchRifle);
    if (Look* look = s->look.get()) look->SetPitchYaw(0.f, look->yaw);
}
void HoldFire(int frame) {
    MPUIManager* ui = MPUIManager::Instance();
    if (ui && ui->fireButton) ui->fireButton->pressed = frame % 120 < 60;
}

// Walks in a square by script: forward, right, back, left, two seconds each, round again.
match_bed::InputScript Walk(int seconds) {
    match_bed::InputScript s;
    const char* axes[] = {"Vertical", "Horizontal", "Vertical", "Horizontal"};
    const float values[] = {1, 1, -1, -1};
    for (int t = 0, leg = 0; t < seconds; t += 2, ++leg) {
        const int frame = t * 60 + 1;
        s.Axis(frame, axes[leg % 4], values[leg % 4]);
        s.Axis(frame, axes[(leg + 3) % 4], 0);
    }
    return s;
}

void JackStreetRoom(benchmark::State& state) {
    lumo_test::RegisterScenes();
    OnlineTemplates::Register();
    // The plain match on a floor, with a wait point per player 3 m apart.
    SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [] {
        MatchScene::BuildDirectorAndHud();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400.f, 1.f, 400.f}); });
        if (MPGameManager* gm = Object::FindObjectOfType<MPGameManager>()) {
            for (int i = 0; i < kPlayers; ++i) {
                GameObject* point = GameObject::Create("Wait Point " + std::to_string(i));
                point->transform()->SetPosition({-15.f + 3.f * static_cast<float>(i), 0.f, 0.f});
                gm->waitSpawnPoints.emplace_back(point->transform());
            }
        }
        GameObject::Create("Match")->AddComponent<PlainMatch>();
    });
    LoopbackServer server({"eu", "us"}, 0, true);
    std::vector<std::unique_ptr<GameThread>> clients;
    bool paced = false;
    auto next = Clock::now();
    // One frame of every client, side by side; in real time once the room is measured.
    auto frame = [&] {
        std::vector<std::future<int>> steps;
        for (auto& c : clients) steps.push_back(c->Post([] {
            Engine::Get().Step(static_cast<float>(kFrame));
            return 0;
        }));
        for (auto& s : steps) s.get();
        if (!paced) return;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::this_thread::sleep_until(next);
    };
    for (int i = 0; i < kPlayers; ++i) {
        lumo_test::ClientOptions o;
        o.stepping = GameThread::Stepping::Manual;
        clients.push_back(lumo_test::StartClient(server, "match-P" + std::to_string(i), o));
        GameThread& g = *clients.back();
        g.SetStepper(frame);
        if (!lumo_test::ConnectToLobby(g)) return state.SkipWithError("a client could not connect");
        match_bed::MatchBed::Pick(g, kMap, LumoManager::kFreeForAll);
        if (!(i == 0 ? match_bed::MatchBed::Create(g) : match_bed::MatchBed::Join(g))) {
            return state.SkipWithError("a client did not reach the match");
        }
    }
    for (auto& c : clients) {
        if (!c->WaitFor([] { return match_bed::Copies<MPPlayerController>() == kPlayers; }, 600)) {
            return state.SkipWithError("not every client sees every player");
        }
    }
    const int seconds = static_cast<int>(state.range(0));
    const bool firing = state.range(1) != 0;
    std::vector<std::vector<std::int32_t>> others(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        others[i] = clients[i]->Run([] {
            WatchPlayers();
            std::vector<std::int32_t> ids;
            for (const auto& v : NetworkClient::Get().Views()) {
                if (v->TemplateName() == MPPlayerController::kTemplate && !v->IsMine()) ids.push_back(v->ViewID());
            }
            return ids;
        });
        match_bed::MatchBed::Play(*clients[i], Walk(seconds + 4));
        if (firing) clients[i]->Run([] {
            TakeRifle();
            return 0;
        });
    }

    std::vector<std::mt19937> rngs;
    for (int i = 0; i < kPlayers; ++i) rngs.emplace_back(1234u + static_cast<unsigned>(i));
    int callFrame = 0;
    auto frameWithCalls = [&] {
        std::vector<std::future<int>> steps;
        ++callFrame;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            steps.push_back(clients[i]->Post([&, i] {
                PlayerCalls(rngs[i], others[i]);
                if (firing) HoldFire(callFrame);
                Engine::Get().Step(static_cast<float>(kFrame));
                return 0;
            }));
        }
        for (auto& s : steps) s.get();
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::this_thread::sleep_until(next);
    };
    paced = true;
    next = Clock::now();
    for (int i = 0; i < 120; ++i) frameWithCalls();  // two seconds to settle in

    auto traffic = [&] {
        NetTraffic t;
        for (auto& c : clients) t += c->Run([] { return NetworkClient::Get().Traffic(); });
        return t;
    };
    // Where each owner stands, to show they walked.
    auto positions = [&] {
        std::vector<Vector3> at;
        for (auto& c : clients) {
            at.push_back(c->Run([] {
                MPPlayerController* me = match_bed::Own<MPPlayerController>();
                return me ? me->transform()->position() : Vector3{};
            }));
        }
        return at;
    };
    for (auto _ : state) {
        const std::vector<Vector3> from = positions();
        const NetTraffic before = traffic();
        const double cpuBefore = server.server().cpuSeconds();
        const auto start = Clock::now();
        {
            std::lock_guard lock(gLatency.mutex);
            gLatency.measuring = true;
        }
        for (int f = 0; f < seconds * 60; ++f) frameWithCalls();
        {
            std::lock_guard lock(gLatency.mutex);
            gLatency.measuring = false;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const NetTraffic after = traffic();
        const std::vector<Vector3> to = positions();
        double walked = 0;
        for (std::size_t i = 0; i < to.size(); ++i) walked += Vector3::Distance(from[i], to[i]);
        state.counters["moved_m"] = walked / static_cast<double>(to.size());  // start to end, mean
        const double perClient = wall * kPlayers;
        state.counters["server_cpu_%"] = 100.0 * (server.server().cpuSeconds() - cpuBefore) / wall;
        state.counters["up_B/s/client"] = static_cast<double>(after.bytesSent - before.bytesSent) / perClient;
        state.counters["down_B/s/client"] = static_cast<double>(after.bytesReceived - before.bytesReceived) / perClient;
        std::lock_guard lock(gLatency.mutex);
        state.counters["stream_p50_ms"] = Percentile(gLatency.stream, 0.5);
        state.counters["stream_p99_ms"] = Percentile(gLatency.stream, 0.99);
        state.counters["call_p50_ms"] = Percentile(gLatency.calls, 0.5);
        state.counters["call_p99_ms"] = Percentile(gLatency.calls, 0.99);
        state.counters["stream_reads"] = static_cast<double>(gLatency.stream.size());
        state.counters["call_runs"] = static_cast<double>(gLatency.calls.size());
        state.counters["refused"] = static_cast<double>(server.server().stats().refused.load());
        state.counters["late_frames_%"] = 100.0 * std::max(0.0, wall - seconds) / seconds;
        if (firing) {
            double shots = 0;
            for (auto& c : clients) shots += c->CountLogged("shoot rpc for ") + c->CountLogged("hit of ");
            state.counters["shots_seen"] = shots;  // shot and hit relays replayed on the others
        }
    }
    clients.clear();
}

}  // namespace

BENCHMARK(JackStreetRoom)->Args({20, 0})->Args({20, 1})->ArgNames({"s", "firing"})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
