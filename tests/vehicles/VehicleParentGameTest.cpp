/*
 * Plays out a car's life in the game world: damage and fire, the explosion and the car that
 * replaces it, crashes into the player and the scenery, trigger zones, rockets and the horn. SetUp
 * builds a small shared world; a test then makes cars with Car(), seats the player with GetIn()
 * where driving matters, and moves time on with Step or Run. Crash and zone callbacks are called
 * directly with handmade contacts, so speed and contact are exactly what the test sets. Rules with
 * many variants are tables of rows fed to one test body. Results are read from the car, from gm,
 * crowd, player and ui, and from the captured log text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "interface/HudFixture.h"
#include "interface/MobileInputGet.h"
#include "player/Rocket.h"
#include "population/AIManager.h"
#include "population/CarCuller.h"
#include "population/FollowAI.h"
#include "shared/HitRoutes.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleWaypoint.h"

namespace {

// Seconds per step. SetUp gives it to the clock and the tests give the same value to Step, so 50
// steps make one second.
constexpr float kStep = 0.02f;

// The director's world with the HUD's rocket button, the effects manager's smoke (its first
// child the flames) and sparks, the sound bank's horns and crash clips, the crowd manager,
// a ground, and test cars built on demand: plain, traffic or police.
class CarGameTest : public HudFixture {
public:
    // Traffic gets a bare FollowAI. Police gets two sound sources and a seat holding a shot zone
    // and an officer. BigPolice gets the two sources and IsPoliceCar but no seat, so the flag is
    // set here for the big car and not for the regular one.
    enum class Driver { None, Traffic, Police, BigPolice };

protected:
    void SetUp() override {
        // Keeps the logged text for Logged, because some outcomes, such as a parked delivery, are
        // checked by their message.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });
        Time::SetFixedDeltaTime(kStep);
        AudioSystem::Get().UseSilent();
        // A fixed seed repeats the random draws from run to run, so tests that wait out a random
        // delay give the same result each time.
        Random::InitState(11);
        BuildHud([this](UIManager& u) {
            GameObject* btn = Rect("Car Rocket");
            btn->SetActive(true);
            u.carShootBtn = btn;
        });
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0. It reaches
        // 200 m from the origin along x and z.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });

        fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
        GameObject* smoke = GameObject::Create("Smoke Fire");
        // The smoke does not start by itself, so a test that finds a car's fire playing knows that
        // something started it.
        fx->smokeFirePs = smoke->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
        GameObject* flames = GameObject::Create("Flames");
        flames->transform()->SetParent(smoke->transform(), false);
        flames->AddComponent<ParticleSystem>();
        // The flames begin switched off. That is how a smoking car (level 1) differs from a
        // burning one (level 2) when the damage table reads the child's active flag.
        flames->SetActive(false);
        fx->sparksPs = GameObject::Create("Sparks")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            p.playOnAwake = false;
        });

        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bank = bankObj->AddComponent<AudioManager>([](AudioManager& b) {
            b.horns = {AudioClip::Create("horn_1", 4410, 1, 44100), AudioClip::Create("horn_2", 4410, 1, 44100)};
            b.collisionHits = {AudioClip::Create("crash_1", 4410, 1, 44100)};
        });
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([](AIManager& m) {
            m.manCountAtStart = 0;
            m.gangCount = 0;
        });
        marker = GameObject::Create("World Marker");
        gm->worldMarker = marker->transform();
        points[0]->SetPosition({0.f, 0.f, -300.f});
        Step(1, kStep);
        // Without this, healing could blur the health differences measured later. The cancel
        // follows the step so that a Heal scheduled during that step is dropped too.
        player->CancelInvoke("Heal");
    }

    // A test car 10 m north of the origin with a crash source, optionally with a driver.
    TestCar Car(Driver d = Driver::None, Vector3 pos = {0, 1, 10}) {
        TestCarShape shape;
        shape.pos = pos;
        TestCar c = BuildTestCar(shape);
        c.vp->crashSnd = c.root->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        // Culling is off unless a test wants it. The proxy test switches it back on before its
        // first step, because it expects the cube to exist after that step.
        c.vp->Cull = false;
        if (d == Driver::None) return c;
        c.root->AddComponent<FollowAI>([&](FollowAI& ai) {
            // This leaves only the setup lambda, not Car(): the traffic car keeps its plain
            // FollowAI and is still returned below.
            if (d == Driver::Traffic) return;
            ai.sirenAud = c.root->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            ai.PopoAud = c.root->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
            // The big car stops here, so popoAnim and popoNeck are not assigned. A test must not
            // reach for them on a BigPolice car.
            if (d == Driver::BigPolice) {
                ai.IsPoliceCar = true;
                return;
            }
            // Seat holder → [0] the driver's shot zone, [1] the officer with his animation.
            GameObject* holder = GameObject::Create("Popo Seat");
            holder->transform()->SetParent(c.root->transform(), false);
            GameObject* zone = GameObject::Create("PDriver");
            zone->transform()->SetParent(holder->transform(), false);
            zone->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetIsTrigger(true); });
            GameObject* man = GameObject::Create("Officer");
            man->transform()->SetParent(holder->transform(), false);
            ai.popoAnim = man->AddComponent<Animation>();
            ai.popoNeck = man->transform();
        });
        return c;
    }

    // A closed loop of `n` waypoints (or an open line when `closed` is false) 20 m apart
    // along x at z = 50.
    std::vector<VehicleWaypoint*> Route(int n, bool closed = true) {
        std::vector<VehicleWaypoint*> w;
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Waypoint " + std::to_string(i));
            go->transform()->SetPosition({20.f * i, 0.f, 50.f});
            w.push_back(go->AddComponent<VehicleWaypoint>());
        }
        // Stops one short of the end, so the last point gets no link here. With n = 3 the links
        // are 0 to 1 and 1 to 2, and an open line ends at point 2.
        for (int i = 0; i + 1 < n; ++i) w[i]->nextPoint = w[i + 1];
        // A closed route needs n of at least 1, since w[n - 1] has to exist. With n = 6, point 5
        // leads back to point 0.
        if (closed) w[n - 1]->nextPoint = w[0];
        return w;
    }

    // Templates the replacement rules instantiate: a traffic car (a root with a driver) and
    // the taxi.
    static const Prefab* TrafficTemplate() {
        // The function-local static registers the prefab on the first call and hands back the same
        // pointer afterwards, so tests and table rows in one process share a single registration.
        // Clones are recognised by the registered name with "(Clone)" added.
        static const Prefab* p = Prefab::Register("Test Traffic", [] {
            GameObject* go = GameObject::Create("Test Traffic");
            go->AddComponent<FollowAI>();
            return go;
        });
        return p;
    }
    static const Prefab* TaxiTemplate() {
        static const Prefab* p = Prefab::Register("Test Taxi", [] { return GameObject::Create("Test Taxi"); });
        return p;
    }
    // Searches by FollowAI, with inactive objects included, and then filters by name. An object
    // without a FollowAI is not found this way, which is why the taxi, built without one, is
    // looked up through GameObject::Find instead.
    std::vector<GameObject*> Named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>(true)) {
            if (ai->gameObject()->name() == name) out.push_back(ai->gameObject());
        }
        return out;
    }

    // Drives the car: a bridge on it and the director's getting in.
    MobileInputGet* GetIn(TestCar& c) {
        GameObject* seated = GameObject::Create("Driver");
        seated->transform()->SetParent(c.root->transform(), false);
        seated->SetActive(false);
        MobileInputGet* bridge = c.root->AddComponent<MobileInputGet>([&](MobileInputGet& m) {
            m.useAccelerometer = false;
            m.man = seated;
        });
        // The bridge starts disabled and lives through one step before the director takes the car.
        bridge->SetEnabled(false);
        Step(1, kStep);
        // The order matters: EnterOrExitCar takes no argument, so the car must already be in
        // carToDrive when it is called.
        gm->carToDrive = bridge;
        gm->EnterOrExitCar();
        return bridge;
    }

    // Adding 0.5 rounds to the nearest whole step. 7.1 s / 0.02 s should be 355, but the float
    // quotient can land just below it and a bare cast would then lose a step.
    void Run(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f), kStep); }

    // Counts messages that contain the text, not occurrences: a message holding it twice adds 1.
    // The count covers the whole test since SetUp.
    int Logged(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }
    // Returns the first child of the car's smoke, or nullptr when the car has no smoke yet or the
    // smoke has no child. Callers must check before reading it.
    static GameObject* Flames(const VehicleParent& vp) {
        const ParticleSystem* f = vp.fire.get();
        return f && f->transform()->childCount() > 0 ? f->transform()->GetChild(0)->gameObject() : nullptr;
    }

    std::vector<std::string> logs;
    FxManager* fx = nullptr;
    AudioManager* bank = nullptr;
    AIManager* crowd = nullptr;
    GameObject* marker = nullptr;
};

// --- the damage table ---------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    int wheels;              // wheels on the root's list (4 built; more repeat them; 0 a hover car)
    bool firstWheelOff;      // the first wheel's object is switched off before the hits
    std::vector<int> hits;
    int health;
    int fireLevel;
    // Compared only when the car has smoke, so it says nothing in rows with fireLevel 0.
    bool flames;
    bool explodes;           // "ExplodeCar" scheduled
    // How much gm->strikes rises through the hits, not its final value.
    int strikes;
};

// A car starts with 1000 health. The hits 850, 100 and 50 take it to 150 (clean), 50 (smoke, level
// 1) and 0 (flames, level 2, with the blast scheduled and one strike). Health stays at 0 under
// further hits and the strike is not repeated. Seven wheels block damage altogether, while a car
// with none loses health and smokes but neither burns nor explodes.
const DamageCase kDamage[] = {
    {"sevenWheelsAreImmune", 7, false, {2000}, 1000, 0, false, false, 0},
    {"sixWheelsStillBurn", 6, false, {1000}, 0, 2, true, true, 1},
    {"aHitTo150StaysClean", 4, false, {850}, 150, 0, false, false, 0},
    {"from150To50SmokesWithoutFire", 4, false, {850, 100}, 50, 1, false, false, 0},
    {"theHitToZeroBurnsAndSchedulesTheBlast", 4, false, {850, 100, 50}, 0, 2, true, true, 1},
    {"moreHitsAfterDeathChangeNothing", 4, false, {1000, 300, 300}, 0, 2, true, true, 1},
    {"anInactiveFirstWheelOnlySmokesButStillExplodes", 4, true, {1000}, 0, 1, false, true, 1},
    {"aHoverCarOnlySmokes", 0, false, {1000, 500}, 0, 1, false, false, 0},
};

class DamageTable : public CarGameTest, public testing::WithParamInterface<DamageCase> {};

// Rebuilds the car's wheel list to the row's length, lands the hits, checks the state at once, and
// then waits out the longest blast delay to see whether the car explodes.
TEST_P(DamageTable, healthSmokeFireAndTheBlastFollowTheRules) {
    const DamageCase& c = GetParam();
    TestCar car = Car();
    Step(1, kStep);
    // A copy is needed because the list is cleared next and refilled from it. The index i % 4
    // repeats the built wheels, so seven entries are wheels 0, 1, 2, 3, 0, 1, 2.
    std::vector<Ref<Wheel>> four = car.vp->wheels;
    car.vp->wheels.clear();
    for (int i = 0; i < c.wheels; ++i) car.vp->wheels.push_back(four[static_cast<std::size_t>(i % 4)]);
    if (c.firstWheelOff) car.wheels[0]->gameObject()->SetActive(false);
    gm->wantedLevel = 1;  // one star: the wreck's strike stays a strike
    const int strikesBefore = gm->strikes;
    // No step runs between the hits, so the checks below see what TakeDamage leaves behind by
    // itself, before a scheduled blast can go off.
    for (int dmg : c.hits) car.vp->TakeDamage(dmg);

    EXPECT_EQ(car.vp->carHealth, c.health);
    EXPECT_EQ(car.vp->fireLevel, c.fireLevel);
    EXPECT_EQ(static_cast<bool>(car.vp->fire), c.fireLevel > 0) << "the smoke is made once, at the first level";
    if (car.vp->fire) {
        EXPECT_EQ(car.vp->fire->transform()->parent(), car.root->transform());
        EXPECT_EQ(car.vp->fire->transform()->localPosition().x, 0.f);
        GameObject* flames = Flames(*car.vp);
        ASSERT_NE(flames, nullptr);
        EXPECT_EQ(flames->activeSelf(), c.flames);
    }
    EXPECT_EQ(car.vp->IsInvoking("ExplodeCar"), c.explodes);
    EXPECT_EQ(gm->strikes - strikesBefore, c.strikes);

    // The blast goes off 2 to 7 s later, once.
    Run(7.1f);
    // This also holds the rows without a blast to their word: 7.1 s pass and the car must still be
    // whole. The next check then shows that no blast is left waiting in either kind of row.
    EXPECT_EQ(car.vp->exploded(), c.explodes);
    EXPECT_FALSE(car.vp->IsInvoking("ExplodeCar"));
}

// Naming each test after its row makes a failure point at the broken rule. GoogleTest needs these
// names to be unique and made of letters, digits or underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Table, DamageTable, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarGameTest, theSmokeSitsHalfAMetreAboveTheFirstWheelOnTheCarsCentreLine) {
    TestCar car = Car();
    Step(1, kStep);
    // Leaves 50 health, which is low enough for smoke but does not schedule a blast.
    car.vp->TakeDamage(950);
    ASSERT_TRUE(car.vp->fire);
    // The smoke is a child of the car, so its localPosition is in the car's space. The wheel's
    // world position must be brought into that space before the two can be compared.
    const Vector3 wheelLocal = car.root->transform()->InverseTransformPoint(car.wheels[0]->transform()->position());
    const Vector3 smoke = car.vp->fire->transform()->localPosition();
    EXPECT_NEAR(smoke.x, 0.f, 1e-4f);
    EXPECT_NEAR(smoke.y, wheelLocal.y + 0.5f, 1e-3f);
    EXPECT_NEAR(smoke.z, wheelLocal.z, 1e-3f);
    EXPECT_TRUE(car.vp->fire->isPlaying());
}

TEST_F(CarGameTest, aBurningTrafficCarLeavesTheTrafficListAndItsProxy) {
    gm->cullerCube = Prefab::Register("Test Culler Cube", [] {
        GameObject* cube = GameObject::Create("Cube");
        cube->AddComponent<CarCuller>();
        return cube;
    });
    TestCar car = Car(Driver::Traffic);
    // Cull and id are set before the first step, because the proxy is looked for right after it.
    car.vp->Cull = true;
    car.vp->id = 36;
    Step(1, kStep);
    ASSERT_TRUE(car.vp->myCullerCube);
    CarCuller* culler = car.vp->myCullerCube->GetComponent<CarCuller>();
    EXPECT_EQ(culler->car.get(), car.root->transform());
    EXPECT_TRUE(culler->IsCart);
    EXPECT_EQ(car.vp->myCullerCube->name(), "Test Car's Cube");
    EXPECT_EQ(car.vp->myCullerCube->transform()->localScale(), Vector3(1.7f, 1.5f, 4.f));
    ASSERT_EQ(crowd->aiCars.size(), 1u);
    car.vp->TakeDamage(1000);
    // Leaves one step for the removal to take effect before the list and the cube are checked.
    Step(1, kStep);
    EXPECT_TRUE(crowd->aiCars.empty());
    EXPECT_FALSE(car.vp->myCullerCube);
}

TEST_F(CarGameTest, blastsAndShotsReachTheCarThroughTheHitRoutes) {
    TestCar car = Car();
    car.root->transform()->Find("Body")->gameObject()->SetTag("Car");
    Step(1, kStep);
    // The blast is centred 2 m short of the car along z, at ground level, while the car's root is
    // 1 m up.
    gm->MakeExplosion({0.f, 0.f, 8.f}, 8.f, 1.f, false);
    EXPECT_EQ(car.vp->carHealth, 0) << "a blast's 1000 finishes a car";
    EXPECT_EQ(car.vp->fireLevel, 2);

    // A shot at a police driver's zone reaches his FollowAI two levels up.
    TestCar popo = Car(Driver::Police, {30.f, 1.f, 10.f});
    Step(1, kStep);
    Transform* zone = popo.root->transform()->Find("Popo Seat")->Find("PDriver");
    const HitRow& row = HitRoutes::Get().Find(HitSource::Gun, *zone->gameObject());
    Hit h;
    h.source = HitSource::Gun;
    h.damage = 40;
    h.target = zone->gameObject();
    EXPECT_EQ(HitRoutes::Get().Deliver(row, h), 1);
    EXPECT_EQ(popo.root->GetComponent<FollowAI>()->health, 60);
}

// --- the explosion ------------------------------------------------------------------------------

TEST_F(CarGameTest, explodingTheDrivenCarEjectsThePlayerFirst) {
    TestCar car = Car();
    GetIn(car);
    // Checked first so that the later checks mean something: if the player had never got in,
    // finding him active on foot would prove nothing.
    ASSERT_TRUE(gm->InTheCar);
    ASSERT_FALSE(player->gameObject()->activeSelf());
    // No step follows, so the ejection, the hidden wheels and the disabled component must all come
    // from this one call.
    car.vp->ExplodeCar();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    for (Wheel* w : car.wheels) EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FALSE(car.vp->enabled());
}

TEST_F(CarGameTest, aCarExplodesOnceWhenTheCheatAndTheScheduledBlastBothAsk) {
    TestCar car = Car(Driver::Traffic);
    Step(1, kStep);
    // The witness stands 1 m from the car along z and serves as a counter: the route below adds 1
    // each time a blast is delivered to his tag, so two explosions would show as 2.
    GameObject* man = GameObject::Create("Witness");
    man->SetTag("PPL");
    man->transform()->SetPosition({0.f, 0.f, 11.f});
    man->AddComponent<BoxCollider>();
    int blasts = 0;
    HitRoutes::Get().Receive(HitSource::Blast, HitKey::Tag("PPL"), "witness", [&blasts](const Hit&) {
        ++blasts;
        return true;
    });
    // One template and a route are both needed for a replacement to appear. With just one template
    // its clones are known by name and can be counted.
    gm->aiCars = {TrafficTemplate()};
    Route(6);
    // With no target there is no waypoint to walk on from, so the replacement has to take a point
    // from the route built above.
    car.root->GetComponent<FollowAI>()->target = nullptr;
    crowd->ExplodeAIandPOPOCars();  // the cheat
    car.vp->ExplodeCar();           // and a second call, as the scheduled blast would make
    // Longer than the longest blast delay, so a second explosion still waiting on a timer would be
    // counted too.
    Run(7.1f);
    EXPECT_EQ(blasts, 1);
    EXPECT_EQ(Named("Test Traffic(Clone)").size(), 1u) << "one replacement";
}

TEST_F(CarGameTest, theWreckKeepsItsLooksDropsItsPartsAndGoesAfterFiftySeconds) {
    TestCar car = Car(Driver::Traffic);
    Step(1, kStep);
    car.vp->ExplodeCar();
    Step(1, kStep);
    EXPECT_FALSE(car.root->GetComponent<FollowAI>()) << "the driver goes with the wreck";
    EXPECT_TRUE(car.root->GetComponent<AudioSource>()) << "sounds stay";
    EXPECT_TRUE(car.root->transform()->Find("Body")->GetComponent<BoxCollider>()) << "colliders stay";
    EXPECT_FALSE(car.vp->norm);
    // With the step above this makes 49.02 s since the explosion, and the wreck must still be
    // there. The next 1.2 s bring it to 50.22 s, just past its fifty seconds.
    Run(49.f);
    EXPECT_FALSE(car.root->IsDestroyed());
    Run(1.2f);
    EXPECT_TRUE(car.root->IsDestroyed());
}

// --- the replacement by role --------------------------------------------------------------------

enum class Target { RouteStart, LineStart, NotAWaypoint };

// One lost car and what should take its place. target is what the car's FollowAI was heading for:
// the first point of a six-point loop, the first point of a two-point open line, or the player's
// transform, which is not a waypoint. Rows with no driver have no FollowAI, so target has no
// effect there.
struct ReplacementCase {
    const char* name;
    CarGameTest::Driver driver;
    Target target;
    bool taxi;
    bool delivery;
    // Number of traffic clones expected. When it is 0 the two waypoint fields below are not read.
    int trafficSpawned;
    int placedOn;      // waypoint index of the replacement (-1 any of the loop)
    int headingFor;    // waypoint index of its target (-1: the point after where it stands)
};

using D = CarGameTest::Driver;
// A traffic car bound for loop point 0 is replaced three points on, at 3, and the new car heads
// for 4. On the two-point line the walk ends at point 1, which has no successor, so the new car
// stands on point 1 and heads for it as well. Police, delivery and taxi rows spawn no traffic.
const ReplacementCase kReplacements[] = {
    {"regularPolice", D::Police, Target::RouteStart, false, false, 0, 0, 0},
    {"bigPolice", D::BigPolice, Target::RouteStart, false, false, 0, 0, 0},
    {"trafficThreeWaypointsOnHeadingForTheFourth", D::Traffic, Target::RouteStart, false, false, 1, 3, 4},
    {"trafficWhereTheRouteEndsEarly", D::Traffic, Target::LineStart, false, false, 1, 1, 1},
    {"trafficWithNoWaypointTakesARoutePoint", D::Traffic, Target::NotAWaypoint, false, false, 1, -1, -1},
    {"theDeliveryCarSpawnsNoTraffic", D::None, Target::RouteStart, false, true, 0, 0, 0},
    {"theTaxiComesBackAtItsSpawnPoint", D::None, Target::RouteStart, true, false, 0, 0, 0},
};

class ReplacementTable : public CarGameTest, public testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacementTable, theLostCarIsReplacedByItsRole) {
    const ReplacementCase& c = GetParam();
    gm->aiCars = {TrafficTemplate()};
    // The taxi prefab goes in at index 62, so the list must have at least 63 entries.
    gm->garageCars.assign(63, nullptr);
    gm->garageCars[62] = TaxiTemplate();
    Transform* taxiSpot = GameObject::Create("Taxi Spawn Point")->transform();
    taxiSpot->SetPosition({-40.f, 0.f, 0.f});
    crowd->taxiSpawnPoint = taxiSpot;
    std::vector<VehicleWaypoint*> loop = Route(6);
    std::vector<VehicleWaypoint*> line;
    if (c.target == Target::LineStart) {
        line = Route(2, false);
        // Both routes are built at z = 50 with the same x spacing. Moving the line to z = 150
        // keeps its points apart from the loop's, so a position identifies one waypoint.
        for (VehicleWaypoint* w : line) w->transform()->Translate({0.f, 0.f, 100.f});
    }
    TestCar car = Car(c.driver);
    car.vp->crazyTaxi = c.taxi;
    car.vp->carToDeliver = c.delivery;
    FollowAI* ai = car.root->GetComponent<FollowAI>();
    if (ai) {
        ai->target = c.target == Target::RouteStart  ? loop[0]->transform()
                     : c.target == Target::LineStart ? line[0]->transform()
                                                     : player->transform();
    }
    if (ai && c.driver != D::Traffic) {
        // The list and the counter are filled by hand and are separate: both kinds of police car
        // must leave the list, but the count of 3 falls to 2 only for the big car.
        crowd->popoCars = {ai};
        crowd->activePopoCars = 3;
    }
    Step(1, kStep);
    // The clones are looked for with no step in between, so the replacement must be made inside
    // this call.
    car.vp->ExplodeCar();

    const std::vector<GameObject*> spawned = Named("Test Traffic(Clone)");
    ASSERT_EQ(static_cast<int>(spawned.size()), c.trafficSpawned);
    if (c.trafficSpawned) {
        const std::vector<VehicleWaypoint*>& route = c.target == Target::LineStart ? line : loop;
        const Transform* t = spawned[0]->transform();
        const VehicleWaypoint* on = nullptr;
        // Finds the waypoint under the new car by position, within 1 mm of a point 1 m above it.
        // If none fits, on stays null and the assertion below stops the test before it is used.
        for (VehicleWaypoint* w : route) {
            if (Vector3::Distance(t->position(), w->transform()->position() + Vector3::up) < 1e-3f) on = w;
        }
        ASSERT_NE(on, nullptr) << "put down on a waypoint, a metre up";
        if (c.placedOn >= 0) {
            EXPECT_EQ(on, route[static_cast<std::size_t>(c.placedOn)]);
        }
        const Transform* heading = spawned[0]->GetComponent<FollowAI>()->target.get();
        // When the starting point is random, the expected target is the one after it. Those rows
        // use the closed loop, where nextPoint is set on each point: a car on point 5 heads for
        // point 0.
        const VehicleWaypoint* expected = c.headingFor >= 0 ? route[static_cast<std::size_t>(c.headingFor)]
                                                            : on->nextPoint.get();
        EXPECT_EQ(heading, expected->transform());
    }
    // A regular police car loses its officer, shot zone and both sounds in the explosion. It logs
    // the coming respawn once, and the active count stays at 3.
    if (c.driver == D::Police) {
        EXPECT_FALSE(ai->popoAnim->gameObject()->activeSelf());
        EXPECT_FALSE(car.root->transform()->Find("Popo Seat")->Find("PDriver")->gameObject()->activeSelf());
        EXPECT_FALSE(ai->PopoAud->enabled());
        EXPECT_FALSE(ai->sirenAud->enabled());
        EXPECT_EQ(Logged("spawning popocar"), 1);
        EXPECT_EQ(crowd->activePopoCars, 3);
    }
    if (c.driver == D::Police || c.driver == D::BigPolice) {
        EXPECT_TRUE(crowd->popoCars.empty());
    }
    if (c.driver == D::BigPolice) {
        EXPECT_EQ(crowd->activePopoCars, 2);
        EXPECT_EQ(Logged("spawning popocar"), 0);
        EXPECT_TRUE(ai->sirenAud->enabled()) << "the big car's siren is left alone";
    }
    GameObject* taxi = GameObject::Find("Test Taxi(Clone)");
    EXPECT_EQ(taxi != nullptr, c.taxi);
    if (taxi) {
        EXPECT_EQ(taxi->transform()->position(), taxiSpot->position());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplacementTable, testing::ValuesIn(kReplacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarGameTest, theReplacementPointWalksAtMostThreeStepsAndStopsWhereTheRouteEnds) {
    std::vector<VehicleWaypoint*> loop = Route(5);
    // Three steps from point 3 of a five-point loop go 4, 0, 1.
    EXPECT_EQ(VehicleParent::ReplacementPoint(loop[3]), loop[1]) << "round the closed loop";
    std::vector<VehicleWaypoint*> line = Route(3, false);
    // The line allows just two steps from point 0, so the walk stops at point 2. Asked from point
    // 2 it stays there and does not return null.
    EXPECT_EQ(VehicleParent::ReplacementPoint(line[0]), line[2]);
    EXPECT_EQ(VehicleParent::ReplacementPoint(line[2]), line[2]);
    EXPECT_NE(VehicleParent::ReplacementPoint(nullptr), nullptr) << "a random point of the city's routes";
}

TEST_F(CarGameTest, withNoRouteInTheCityNoReplacementIsMade) {
    // A template is available, so what stops the replacement is the lack of waypoints: this test
    // builds no route.
    gm->aiCars = {TrafficTemplate()};
    TestCar car = Car(Driver::Traffic);
    Step(1, kStep);
    car.vp->ExplodeCar();
    EXPECT_TRUE(Named("Test Traffic(Clone)").empty());
    EXPECT_TRUE(car.vp->exploded());
}

// --- hitting the player -------------------------------------------------------------------------

struct PlayerHitCase {
    const char* name;
    bool police;
    float carSpeed;  // m/s
    int damage;      // 0: not hurt
};

// Damage is the speed cut to a whole number: 3.5 gives 3, 7.5 gives 7, and 40 is held at 25.
// Police cars hurt at lower speeds than others. The second row uses 2.9, just under the limit, not
// 3 itself.
const PlayerHitCase kPlayerHits[] = {
    {"aPoliceCarHurtsAboveThree", true, 3.5f, 3},
    {"aPoliceCarAtThreeDoesNot", true, 2.9f, 0},
    {"anotherCarAtSixDoesNot", false, 6.f, 0},
    {"anotherCarAboveSevenHurts", false, 7.5f, 7},
    {"theDamageIsCappedAtTwentyFive", false, 40.f, 25},
};

class PlayerHitTable : public CarGameTest, public testing::WithParamInterface<PlayerHitCase> {};

TEST_P(PlayerHitTable, theCarHurtsThePlayerOnFootAboveItsSpeed) {
    const PlayerHitCase& c = GetParam();
    gm->SpawnPlayer(0);
    player->gameObject()->SetTag("Player");
    BoxCollider* body = player->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 1.8f, 0.5f}); });
    TestCar car = Car(c.police ? Driver::Police : Driver::None);
    Step(1, kStep);
    // Read right before the hit, so the difference below is the damage of this collision alone.
    const int health = player->health;
    car.rb->SetUseGravity(false);
    car.rb->SetVelocity({0.f, 0.f, c.carSpeed});
    Collision hit;
    hit.collider = body;
    hit.transform = player->transform();
    // The player stands still, so the relative velocity is the car's own reversed. Body and
    // contact carry the same speed and must be changed together.
    hit.relativeVelocity = {0.f, 0.f, -c.carSpeed};
    hit.contacts.push_back({player->transform()->position(), Vector3::back, 0.f, nullptr, body});
    car.vp->OnCollisionEnter(hit);
    EXPECT_EQ(health - player->health, c.damage);
    EXPECT_EQ(player->PlayerRagdoll->gameObject()->activeSelf(), c.damage > 0) << "thrown as a ragdoll";
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerHitTable, testing::ValuesIn(kPlayerHits),
                         [](const auto& info) { return std::string(info.param.name); });

struct RiderCase {
    const char* name;
    int wheels;
    float speed;       // the root's `speed`
    float contactUp;   // contact height above the first wheel, m
    bool thrown;
};

// A throw needs all three at once: two wheels, a speed above 200 and a contact above the first
// wheel. Each later row breaks one condition; 200 exactly does not count as above.
const RiderCase kRiders[] = {
    {"aBikeAbove200HittingHighThrowsTheRider", 2, 210.f, 0.5f, true},
    {"aBikeAt200Holds", 2, 200.f, 0.5f, false},
    {"aLowContactHolds", 2, 250.f, -0.1f, false},
    {"aCarNeverThrows", 4, 250.f, 0.5f, false},
};

class RiderTable : public CarGameTest, public testing::WithParamInterface<RiderCase> {};

TEST_P(RiderTable, aBikeRiderIsThrownOverTheBars) {
    const RiderCase& c = GetParam();
    TestCar car = Car();
    GetIn(car);
    // Keeps the first entries of the built list. Two wheels make the car a bike for this rule, and
    // wheels[0], from which the contact height is measured, always stays.
    car.vp->wheels.resize(static_cast<std::size_t>(c.wheels));
    car.vp->speed = c.speed;
    GameObject* wall = GameObject::Create("Wall");
    BoxCollider* wc = wall->AddComponent<BoxCollider>();
    Collision hit;
    hit.collider = wc;
    hit.relativeVelocity = {0.f, 0.f, -c.speed * 0.5f};
    const Vector3 at = car.wheels[0]->transform()->position() + Vector3(0.f, c.contactUp, 1.f);
    hit.contacts.push_back({at, Vector3::back, 0.f, nullptr, wc});
    car.vp->OnCollisionEnter(hit);
    EXPECT_EQ(!gm->InTheCar, c.thrown);
    EXPECT_EQ(player->PlayerRagdoll->gameObject()->activeSelf(), c.thrown);
}

INSTANTIATE_TEST_SUITE_P(Table, RiderTable, testing::ValuesIn(kRiders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarGameTest, aHardLandingWithNoWheelDownCrashesAndRestingOnTheRoofCountsToo) {
    TestCar car = Car();
    Step(1, kStep);
    GameObject* wall = GameObject::Create("Wall");
    BoxCollider* wc = wall->AddComponent<BoxCollider>();
    Collider* mine = car.root->transform()->Find("Body")->GetComponent<BoxCollider>();
    // Makes a contact between the car's body and the wall with the normal straight up, so the y
    // part of rel runs along the normal and the z part slides across it.
    auto contact = [&](Vector3 rel) {
        Collision c;
        c.collider = wc;
        c.relativeVelocity = rel;
        c.contacts.push_back({car.root->transform()->position(), Vector3::up, 0.f, mine, wc});
        return c;
    };
    car.vp->groundedWheels = 0;
    car.vp->OnCollisionEnter(contact({0.f, 3.f, 0.f}));
    EXPECT_FALSE(car.vp->crashing) << "too slow for a crash (9 < 20)";
    // Fast enough, with a squared speed of 0.25 + 25 = 25.25 against the limit of 20, but nearly
    // all of it runs across the normal. Speed alone must not count as a crash.
    car.vp->OnCollisionEnter(contact({0.f, 0.5f, 5.f}));
    EXPECT_FALSE(car.vp->crashing) << "a glancing touch";
    // Straight along the normal at 5 m/s: 25 is over 20 and no wheel is down, so this one is a
    // crash.
    car.vp->OnCollisionEnter(contact({0.f, 5.f, 0.f}));
    EXPECT_TRUE(car.vp->crashing);
    // The flag is cleared by hand before each new check; otherwise the earlier crash would answer
    // for the next call.
    car.vp->crashing = false;
    car.vp->groundedWheels = 2;
    car.vp->OnCollisionEnter(contact({0.f, 5.f, 0.f}));
    EXPECT_FALSE(car.vp->crashing) << "a wheel down: no crash";
    car.vp->groundedWheels = 0;
    // The squared speed is just 1 here, so a lasting contact with no wheel down counts without the
    // speed limit used for a first touch.
    car.vp->OnCollisionStay(contact({0.f, 1.f, 0.f}));
    EXPECT_TRUE(car.vp->crashing) << "lying still on its roof";
    car.vp->crashing = false;
    // The same contact that crashed the car above now does nothing, so canCrash overrules the
    // other conditions.
    car.vp->canCrash = false;
    car.vp->OnCollisionEnter(contact({0.f, 5.f, 0.f}));
    EXPECT_FALSE(car.vp->crashing);
}

// --- trigger zones ------------------------------------------------------------------------------

enum class Zone { Fence, Tree, Finish, Park, Inter };

struct TriggerCase {
    const char* name;
    Zone zone;
    float mass;
    int wheels;
    float carSpeed;
    bool driven;
    bool delivery;
    bool acts;  // the fence or tree breaks, the marker hides, the car is parked, the exit logged
};

// The tree rows mark out the rule: a mass of 800 or more, or seven wheels, breaks it even at 1
// m/s, while a lighter car needs more than 25. Hence the pairs 799 against 800 and 25 against 26.
const TriggerCase kTriggers[] = {
    {"aFenceBreaks", Zone::Fence, 1000.f, 4, 1.f, false, false, true},
    {"aLightCarBreaksATreeOnlyAbove25", Zone::Tree, 799.f, 4, 26.f, false, false, true},
    {"aLightCarAt25LeavesTheTree", Zone::Tree, 799.f, 4, 25.f, false, false, false},
    {"aHeavyCarBreaksATreeAtAnySpeed", Zone::Tree, 800.f, 4, 1.f, false, false, true},
    {"sevenWheelsBreakATreeAtAnySpeed", Zone::Tree, 700.f, 7, 1.f, false, false, true},
    {"theFinishHidesTheMarkerForTheDrivenCar", Zone::Finish, 1000.f, 4, 1.f, true, false, true},
    {"theFinishIgnoresOtherCars", Zone::Finish, 1000.f, 4, 1.f, false, false, false},
    {"theDeliveryCarParks", Zone::Park, 1000.f, 4, 1.f, false, true, true},
    {"anotherCarDoesNotPark", Zone::Park, 1000.f, 4, 1.f, false, false, false},
    {"leavingAnInteriorRestoresTheCrowd", Zone::Inter, 1000.f, 4, 1.f, false, false, true},
};

class TriggerTable : public CarGameTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, theZoneActsByItsRule) {
    const TriggerCase& c = GetParam();
    TestCar car = Car();
    car.rb->SetMass(c.mass);
    if (c.driven) GetIn(car);
    Step(1, kStep);
    std::vector<Ref<Wheel>> four = car.vp->wheels;
    car.vp->wheels.clear();
    for (int i = 0; i < c.wheels; ++i) car.vp->wheels.push_back(four[static_cast<std::size_t>(i % 4)]);
    car.vp->carToDeliver = c.delivery;
    marker->SetActive(true);
    // Two different values, so that a restored distance (77) can be told from an untouched one
    // (5).
    crowd->ini_aiCarDist = 77;
    crowd->aiCarDist = 5;

    // The trigger sits on a child because breaking a fence or tree hides the parent, and that is
    // the object checked below.
    GameObject* holder = GameObject::Create("Zone Holder");
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetParent(holder->transform(), false);
    BoxCollider* trigger = zone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
    // The tree's tag goes on the holder, while the others go on the zone itself, so the tree has
    // to be recognised through the trigger's parent.
    switch (c.zone) {
        case Zone::Fence: zone->SetTag("Fence"); break;
        case Zone::Tree: holder->SetTag("Tree"); break;
        case Zone::Finish: zone->SetTag("Finish"); break;
        case Zone::Park: zone->SetTag("Park"); break;
        case Zone::Inter: zone->SetTag("Inter"); break;
    }
    car.rb->SetUseGravity(false);
    // No step follows, so the callback sees exactly this speed, which the rows at 25 and 26 depend
    // on.
    car.rb->SetVelocity({0.f, 0.f, c.carSpeed});
        if (c.zone == Zone::Inter) {
        // The interior acts on leaving, so the exit must follow an entry, as it would in play.
        car.vp->OnTriggerEnter(*trigger);
        car.vp->OnTriggerExit(*trigger);
    } else {
        car.vp->OnTriggerEnter(*trigger);
    }
    switch (c.zone) {
        case Zone::Fence: EXPECT_EQ(!holder->activeSelf(), c.acts); break;
        case Zone::Tree: EXPECT_EQ(!holder->activeSelf(), c.acts); break;
        case Zone::Finish: EXPECT_EQ(!marker->activeSelf(), c.acts); break;
        case Zone::Park:
            EXPECT_EQ(Logged("parked"), c.acts ? 1 : 0);
            // True for both rows: the delivery car's flag is cleared by parking and the other car
            // never had it. The log count above is what tells them apart.
            EXPECT_FALSE(car.vp->carToDeliver);
            break;
        case Zone::Inter:
            // This branch does not read acts; an interior row always expects the exit to be logged
            // once.
            EXPECT_EQ(Logged("exit car"), 1);
            EXPECT_EQ(crowd->aiCarDist, 77) << "the crowd's distances are the scene's again";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TriggerTable, testing::ValuesIn(kTriggers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- rockets and the horn -----------------------------------------------------------------------

TEST_F(CarGameTest, theRocketFliesAndItsButtonHidesForTheRateOfFire) {
    static const Prefab* shell = Prefab::Register("Test Car Rocket", [] {
        GameObject* go = GameObject::Create("Car Rocket Shell");
        go->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        go->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetIsTrigger(true); });
        go->AddComponent<Rocket>();
        go->SetActive(false);
        return go;
    });
    TestCar car = Car();
    car.vp->rocket = shell;
    GameObject* muzzle = GameObject::Create("Muzzle");
    muzzle->transform()->SetParent(car.root->transform(), false);
    muzzle->transform()->SetLocalPosition({0.f, 1.f, 2.5f});
    car.vp->rocketSpawnPos = muzzle->transform();
    car.vp->rateOfFire = 1.f;
    GetIn(car);
    ui->carShootBtn->SetActive(true);

    // Fires through the button's handler and not through the car, which also covers the way from
    // the UI to the driven car. That is why the player has to get in first.
    ui->CarShoot();
    // The clone carries the name the prefab was registered under, not the name given to the object
    // inside the builder.
    GameObject* fired = GameObject::Find("Test Car Rocket(Clone)");
    ASSERT_NE(fired, nullptr);
    Rocket* r = fired->GetComponent<Rocket>();
    EXPECT_TRUE(r->DestroyOnCollision);
    EXPECT_EQ(r->rocketSpawn.get(), muzzle->transform());
    EXPECT_FALSE(ui->carShootBtn->activeSelf());
    // rateOfFire is 1 s. At 0.9 s the button must still be hidden, and 0.14 s more makes 1.04 s,
    // two steps past the limit.
    Run(0.9f);
    EXPECT_FALSE(ui->carShootBtn->activeSelf());
    Run(0.14f);
    EXPECT_TRUE(ui->carShootBtn->activeSelf());

    // A car without a rocket fires nothing.
    car.vp->rocket = nullptr;
    // Called directly; the button staying visible shows that the call ended without starting the
    // reload wait.
    car.vp->ShootRocket();
    EXPECT_TRUE(ui->carShootBtn->activeSelf());
}

TEST_F(CarGameTest, aTrafficCarRunsTwoHonkChainsAndAnyOtherCarOne) {
    TestCar plain = Car();
    TestCar traffic = Car(Driver::Traffic, {20.f, 1.f, 10.f});
    // The player stands by: traffic farther off than the crowd's car distance is hidden,
    // and a hidden car's horn falls silent.
    player->transform()->SetPosition({10.f, 0.f, 0.f});
    Run(9.9f);
    EXPECT_EQ(plain.vp->honks(), 0) << "the first horn comes after 10 s at the earliest";
    EXPECT_EQ(traffic.vp->honks(), 0);
    Run(9.2f);
    EXPECT_GE(plain.vp->honks(), 1);
    EXPECT_GE(traffic.vp->honks(), 2) << "both chains have sounded by 19 s";
    // Over a long run the traffic car honks about twice as often.
    Run(200.f);
    // Twice as many is the expected average, but the delays are random, so the check asks for more
    // than one and a half times. In whole numbers, 15 plain honks would require at least 23 from
    // the traffic car.
    EXPECT_GT(traffic.vp->honks(), plain.vp->honks() * 3 / 2);
    // Switched off, the horn stops for good.
    plain.vp->SetEnabled(false);
    const int n = plain.vp->honks();
    // Both cars had sounded within 19.1 s of the start, so 30 s of silence is long enough to show
    // that the chain has ended and is not just between two honks.
    Run(30.f);
    EXPECT_EQ(plain.vp->honks(), n);
}

}  // namespace
