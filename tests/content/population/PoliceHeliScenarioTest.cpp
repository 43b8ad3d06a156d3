// A helicopter chase with the world's own police helicopter and director: the wanted level
// climbs to four stars, the helicopter comes in from behind the player, shows its laser
// within 70 m and fires; the player shoots the pilot, the helicopter spins down and crashes
// for two strikes, and a minute later another comes. The template's parts are checked too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/director/WorldDirector.h"
#include "content/population/PoliceHeli.h"
#include "content/weapons/WeaponRigs.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/PoliceHelicopter.h"
#include "shared/HitRoutes.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 50.f;

class PoliceHeliScenario : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-heli-scenario-" + std::string(
            testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Random::InitState(11);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({800.f, 1.f, 800.f}); });

        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {100.f, 1.f, -100.f};
        gm = WorldDirector::Build(setup);
        WeaponRigs::Build();
        // Only the helicopter answers the stars here: no officer or car templates. A post of
        // the police far off, inside a wide escape distance, keeps the chase on throughout.
        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
            m.manCountAtStart = 0;
            m.gangCount = 0;
            m.escapeDistance = 5000;
            m.popoCarIdleTarget = GameObject::Create("Idle Point")->transform();
            PoliceHeli::Give(m);
        });
        post = GameObject::Create("Far Post")->transform();
        post->SetPosition({0.f, 0.f, 2000.f});
        crowd->alivePolice.push_back(post);
        Step(5, kDt);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        player->health = 1000000;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    // Steps until `done` or `seconds` pass; false on time-out.
    template <class F>
    bool WaitFor(float seconds, F done) {
        for (float t = 0.f; t < seconds; t += kDt) {
            if (done()) return true;
            Step(1, kDt);
        }
        return done();
    }
    PoliceHelicopter* Chaser() const {
        if (crowd->activeHelis.empty() || !crowd->activeHelis.front()) return nullptr;
        return crowd->activeHelis.front()->gameObject()->GetComponent<PoliceHelicopter>();
    }
    static Collider* Named(PoliceHelicopter* h, const char* name) {
        for (Collider* c : h->gameObject()->GetComponentsInChildren<Collider>(true)) {
            if (c->gameObject()->name() == name) return c;
        }
        return nullptr;
    }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    AIManager* crowd = nullptr;
    PlayerController* player = nullptr;
    Transform* post = nullptr;
};

TEST_F(PoliceHeliScenario, atFourStarsItComesAimsAndFiresAndTheShotPilotBringsItDown) {
    gm->StartCoroutine("SetWantedLevel_Max");
    ASSERT_TRUE(WaitFor(5.f, [&] { return gm->wantedLevel >= 4; }));
    gm->StopCoroutine("SetWantedLevel_Max");  // four stars: a destruction's strikes still count
    ASSERT_EQ(gm->wantedLevel, 4);
    PoliceHelicopter* h = Chaser();
    ASSERT_NE(h, nullptr);
    Ref<GameObject> heli = h->gameObject();
    const Vector3 me = player->transform()->position();
    EXPECT_GT(Vector3::Distance(h->transform()->position(), me), 250.f);  // it comes in from behind

    // It closes in and shows its laser within 70 m of the point below it.
    ASSERT_TRUE(WaitFor(60.f, [&] { return h->LaserShown(); }));
    const Vector3 below = h->transform()->position() - Vector3(0.f, h->heliHeight, 0.f);
    EXPECT_LT(Vector3::Distance(below, player->transform()->position()), 70.f);

    // It fires: 7 a shot once its aim has settled on the player, who stands still.
    const int before = player->health;
    ASSERT_TRUE(WaitFor(20.f, [&] { return player->health <= before - 7; }));
    EXPECT_EQ((before - player->health) % 7, 0);

    // The player's gun hits the pilot: one hit does it.
    const int strikes = gm->strikes;
    Collider* pilot = Named(h, PoliceHeli::kPilotCollider);
    ASSERT_NE(pilot, nullptr);
    HitWeapon w;
    w.gunDamage = 12;
    const HitRoutes& routes = HitRoutes::Get();
    const HitRow& row = routes.Find(HitSource::Gun, *pilot->gameObject());
    routes.Deliver(row, ShotHit(row, w, player->transform()->position(), Vector3::up, *pilot,
                                pilot->transform()->position(), Vector3::down));
    EXPECT_EQ(h->health, 0);
    EXPECT_EQ(gm->strikes, strikes + 2);
    EXPECT_FALSE(h->pilot->activeSelf());
    EXPECT_FALSE(h->LaserShown());
    // The wreck's body now touches the ground it falls into.
    const Rigidbody* rb = h->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(rb->useGravity());

    // It spins down to the crash height and is gone.
    const Quaternion spinFrom = h->transform()->rotation();
    Step(10, kDt);
    EXPECT_GT(Quaternion::Angle(spinFrom, h->transform()->rotation()), 5.f);
    int contacts = 0;
    ASSERT_TRUE(WaitFor(30.f, [&] {
        if (heli) contacts = h->expl;
        return !heli;
    }));
    EXPECT_TRUE(crowd->activeHelis.empty());
    // It crashed into the ground on its way down: the rotor flew off as debris.
    EXPECT_GE(contacts, 1);
    int debris = 0;
    for (Rigidbody* b : Object::FindObjectsOfType<Rigidbody>()) {
        debris += b->gameObject()->CompareTag("Car") && !b->transform()->parent();
    }
    EXPECT_GE(debris, 1);

    // A minute after its removal another chasing helicopter comes.
    EXPECT_FALSE(WaitFor(59.f, [&] { return !crowd->activeHelis.empty(); }));
    ASSERT_TRUE(WaitFor(2.f, [&] { return !crowd->activeHelis.empty(); }));
    EXPECT_NE(Chaser(), nullptr);
    EXPECT_EQ(gm->wantedLevel, 4);
}

TEST_F(PoliceHeliScenario, theTemplateCarriesEveryPartItFliesWith) {
    GameObject* go = Object::Instantiate(*PoliceHeli::Template(), Vector3(0.f, 40.f, 300.f), Quaternion::identity);
    PoliceHelicopter* h = go->GetComponent<PoliceHelicopter>();
    ASSERT_NE(h, nullptr);
    // The body model is the sway root's first child; the pilot's zone is two levels down.
    ASSERT_TRUE(h->heliRoot);
    EXPECT_EQ(h->heliRoot->parent(), go->transform());
    ASSERT_GT(h->heliRoot->childCount(), 0);
    EXPECT_EQ(h->heliRoot->GetChild(0)->gameObject()->name(), "Body");
    Collider* body = Named(h, PoliceHeli::kBodyCollider);
    Collider* pilot = Named(h, PoliceHeli::kPilotCollider);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(body->transform()->parent(), go->transform());
    EXPECT_EQ(pilot->transform()->parent()->parent(), go->transform());
    int tv = 0;
    for (Collider* c : go->GetComponentsInChildren<Collider>(true)) {
        if (c->gameObject()->CompareTag("Tv")) {
            ++tv;
            EXPECT_EQ(c->transform()->parent(), go->transform()) << "a blast finds the helicopter one level up";
        }
    }
    EXPECT_GE(tv, 2);
    const Rigidbody* rb = go->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_TRUE(h->wings && h->tailWing && h->SniperArm && h->laser && h->pilot && h->uiWings);
    EXPECT_NE(h->pilotRagdoll, nullptr);
    ASSERT_TRUE(h->spotLight);
    EXPECT_EQ(h->spotLight->type, LightType::Spot);
    EXPECT_TRUE(h->SniperArm->IsChildOf(go->transform()));
    EXPECT_FALSE(h->uiWings->activeSelf());
    EXPECT_LT(h->close.x, h->mid.x);
    EXPECT_GT(h->sinSpeed, 0.f);
    EXPECT_GT(h->xDist, 0.f);
    EXPECT_GT(h->zDist, 0.f);

    // Once flying, the searchlight pulses between 0 and 20 with the sway phase.
    Step(1, kDt);
    float lo = 100.f, hi = -1.f;
    for (int k = 0; k < 120; ++k) {
        Step(1, kDt);
        lo = std::min(lo, h->spotLight->intensity);
        hi = std::max(hi, h->spotLight->intensity);
    }
    EXPECT_LT(lo, 2.f);
    EXPECT_GT(hi, 18.f);
    EXPECT_LE(hi, 20.f);
    // The icon sits on the minimap's picture at 1.285 units per metre.
    const UIManager* ui = UIManager::Instance();
    if (ui && ui->miniMap) {
        ASSERT_TRUE(h->uiWings);
        EXPECT_EQ(h->uiWings->transform()->parent(), ui->miniMap->transform());
        const Vector3 p = go->transform()->position();
        EXPECT_LT(Vector3::Distance(h->uiWings->transform()->localPosition(), Vector3(p.x, p.z, 0.f) * 1.285f), 1e-2f);
    }
}

}  // namespace

namespace {

TEST_F(PoliceHeliScenario, itsBeaconsSwapRedAndBlueAndItsStrobesFlashBriefly) {
    GameObject* go = Object::Instantiate(*PoliceHeli::Template(), Vector3(0.f, 40.f, 300.f), Quaternion::identity);
    const auto lamps = [&](const char* name) {
        std::vector<GameObject*> out;
        for (Transform* t : go->GetComponentsInChildren<Transform>(true)) {
            if (t->gameObject()->name() == name) out.push_back(t->gameObject());
        }
        return out;
    };
    const std::vector<GameObject*> red = lamps(PoliceHeli::kBeaconRed), blue = lamps(PoliceHeli::kBeaconBlue),
                                   strobes = lamps(PoliceHeli::kStrobe);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    ASSERT_FALSE(strobes.empty());
    int redFrames = 0, swaps = 0, strobeFrames = 0;
    bool wasRed = false;
    constexpr int kFrames = 300;  // 6 s
    for (int k = 0; k < kFrames; ++k) {
        Step(1, kDt);
        const bool r = red[0]->activeSelf();
        EXPECT_NE(r, blue[0]->activeSelf()) << "one beacon at a time";
        redFrames += r;
        swaps += k > 0 && r != wasRed;
        wasRed = r;
        strobeFrames += strobes[0]->activeSelf();
    }
    EXPECT_NEAR(redFrames, kFrames / 2, kFrames / 10);
    EXPECT_GE(swaps, 14);  // every 0.35 s
    EXPECT_GT(strobeFrames, 0);
    EXPECT_LT(strobeFrames, kFrames / 5);  // flashes, not a steady lamp
}

}  // namespace

namespace {

TEST_F(PoliceHeliScenario, itsDebrisBoxesWrapTheRotorAndTheAirframe) {
    GameObject* go = Object::Instantiate(*PoliceHeli::Template(), Vector3(0.f, 40.f, 300.f), Quaternion::identity);
    PoliceHelicopter* h = go->GetComponent<PoliceHelicopter>();
    Step(1, kDt);
    for (int k = 0; k < 3; ++k) h->OnCollisionEnter(Collision{});
    std::vector<Vector3> sizes;
    for (BoxCollider* b : GameObject::FindObjectsOfType<BoxCollider>()) {
        const GameObject* piece = b->gameObject();
        if (piece->CompareTag("Car") && !piece->transform()->parent()) sizes.push_back(b->size());
    }
    ASSERT_EQ(sizes.size(), 2u);
    std::sort(sizes.begin(), sizes.end(), [](Vector3 a, Vector3 b) { return a.y < b.y; });
    // The flat rotor first: its blades span 10 m; then the airframe, skids to mast and nose to fin.
    EXPECT_GT(sizes[0].x, 9.f);
    EXPECT_GT(sizes[0].z, 9.f);
    EXPECT_GE(sizes[0].y, 0.2f);
    EXPECT_GT(sizes[1].y, 2.4f);
    EXPECT_GT(sizes[1].z, 7.f);
}

}  // namespace
