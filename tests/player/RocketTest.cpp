/*
 * Flies rockets along an empty range 100 m up and checks their speeds, homing, explosions and
 * return to the pool. SetUp makes one inactive rocket, and Launch shows it, sets its target and
 * fires it, so a test can use the same rocket again. An explosion is recognised by the rocket
 * becoming inactive, or by its destruction when DestroyOnCollision is set. The last test checks a
 * separate missile that explodes on contact and has no Rocket component.
 */
#include <gtest/gtest.h>

#include <memory>

#include "director/DirectorFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/ExplodeOnCollision.h"
#include "player/Rocket.h"

namespace {

constexpr float kDt = 0.01f;

class RocketTest : public DirectorFixture {
protected:
    void SetUp() override {
        BuildWorld();
        // The player stands well away from the range, so no blast reaches him.
        player->transform()->SetPosition({0.f, 0.f, -500.f});
        spawn = GameObject::Create("Rocket Spawn")->transform();
        spawn->SetPosition({0.f, 100.f, 0.f});
        // Created inactive and only shown by Launch, as a pooled rocket would be.
        GameObject* go = GameObject::Create("Rocket", false);
        go->AddComponent<Rigidbody>();
        go->AddComponent<SphereCollider>([](SphereCollider& s) {
            s.SetRadius(0.2f);
            s.SetIsTrigger(true);
        });
        rocket = go->AddComponent<Rocket>([&](Rocket& r) { r.rocketSpawn = spawn; });
        Step();
    }

    void Launch(float speedMul, Transform* target = nullptr) {
        rocket->gameObject()->SetActive(true);
        // Set on each launch, and before Fire. The null default also clears the target of an
        // earlier flight, since the object is reused.
        rocket->target = target;
        rocket->Fire(speedMul);
    }

    Transform* spawn = nullptr;
    Rocket* rocket = nullptr;
};

TEST_F(RocketTest, anUnguidedRocketLeavesAtFifteenTimesItsFactorThenBoostsAndFallsAtFive) {
    // Both factors use the same rocket, so the second round also checks that gravity and speed
    // start afresh after the object has been hidden.
    for (const float mul : {1.f, 2.f}) {
        Launch(mul);
        Rigidbody* body = rocket->rig.get();
        EXPECT_NEAR(body->velocity().z, 15.f * mul, 1e-4f) << mul;
        EXPECT_TRUE(body->useGravity());
        Step(25, kDt);  // 0.25 s: falling a little
        // Free fall for 0.25 s would give about 2.5 m/s, so the limit of 1 leaves plenty of room.
        EXPECT_LT(body->velocity().y, -1.f);
        Step(10, kDt);  // past 0.3 s: straight at 40 whatever the factor
        EXPECT_FALSE(body->useGravity());
        EXPECT_NEAR(body->velocity().magnitude(), 40.f, 0.05f);
        const Vector3 cruise = body->velocity();
        Step(400, kDt);  // 4.35 s
        EXPECT_NEAR(Vector3::Distance(body->velocity(), cruise), 0.f, 0.05f);
        // The total is now 505 steps or 5.05 s.
        Step(70, kDt);  // past 5 s
        EXPECT_TRUE(body->useGravity());
        rocket->gameObject()->SetActive(false);
    }
}

TEST_F(RocketTest, aHomingRocketBlowsUpWithinFiveMetresOfItsTargetWithoutTouchingIt) {
    // Has no collider, so touching it can't set the rocket off and only the distance can.
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({0.f, 100.f, 60.f});
    // A loose crate by the target shows the blast.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({3.f, 100.f, 60.f});
    crate->AddComponent<BoxCollider>();
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    Launch(1.f, target->transform());
    Step(1, kDt);
    EXPECT_NEAR(rocket->rig->velocity().magnitude(), 100.f, 0.5f);
    Vector3 last = rocket->transform()->position();
    for (int i = 0; i < 200 && rocket->gameObject()->activeSelf(); ++i) {
        // Stored before the step, because the frame that explodes hides the rocket. At 100 m/s it
        // covers 1 m per frame, so this position can lie outside the 5 m, and the check allows 2.5
        // m more.
        last = rocket->transform()->position();
        Step(1, kDt);
    }
    EXPECT_FALSE(rocket->gameObject()->activeSelf());  // the pooled rocket waits for the next shot
    EXPECT_LT(Vector3::Distance(last, target->transform()->position()), 5.f + 2.5f);
    EXPECT_GT(crateBody->velocity().magnitude(), 1.f);
    EXPECT_EQ(rocket->tarOffset, Vector3::zero);
}

TEST_F(RocketTest, aPoliceHelicopterIsAimedAtTwoMetresAboveItsOrigin) {
    GameObject* heli = GameObject::Create("Police Heli");
    // The tag decides the aim offset; the plain target in the homing test gets none.
    heli->SetTag("Tv");
    heli->transform()->SetPosition({0.f, 100.f, 300.f});
    Launch(1.f, heli->transform());
    EXPECT_EQ(rocket->tarOffset, Vector3(0.f, 2.f, 0.f));
}

TEST_F(RocketTest, aRocketExplodesOnItsFirstTriggerContactWhateverItTouches) {
    GameObject* wall = GameObject::Create("Billboard");
    wall->transform()->SetPosition({0.f, 100.f, 12.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({20.f, 20.f, 1.f}); });
    GameObject* copy = Object::Instantiate(rocket->gameObject());
    Rocket* spent = copy->GetComponent<Rocket>();
    // Makes the explosion destroy the object instead of hiding it for reuse. It is set while the
    // copy is still inactive, before the flight begins.
    spent->DestroyOnCollision = true;
    copy->SetActive(true);
    spent->Fire(1.f);
    // Turns false once the object is destroyed, which the raw pointer could not tell.
    const Ref<GameObject> kept(copy);
    Step(200, kDt);
    EXPECT_FALSE(kept);
}

// A wall across the flight 12 m out, struck at full speed (0.8 m a 0.02 s step): a thin
// board, and a house front that is only a surface of triangles.
struct ThinWall {
    const char* name;
    void (*build)(GameObject& wall);
};
const ThinWall kThinWalls[] = {
    {"aBoardFiveCentimetresThick",
     [](GameObject& w) { w.AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({20.f, 20.f, 0.05f}); }); }},
    {"aHouseFrontOfTriangles",
     [](GameObject& w) {
         auto mesh = std::make_shared<PhysicsMesh>();
         mesh->vertices = {{-10.f, -10.f, 0.f}, {10.f, -10.f, 0.f}, {10.f, 10.f, 0.f}, {-10.f, 10.f, 0.f}};
         mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};  // both faces
         w.AddComponent<MeshCollider>([&mesh](MeshCollider& m) { m.SetSharedMesh(mesh); });
     }},
};

class RocketWallTest : public RocketTest, public testing::WithParamInterface<ThinWall> {};

TEST_P(RocketWallTest, aFastRocketBlowsUpAtAThinWallInsteadOfFlyingThroughIt) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.f, 100.f, 12.f});
    GetParam().build(*wall);
    Launch(1.f);
    // At 40 m/s a step of 0.02 s moves the rocket 0.8 m, twice the 0.4 m width of its sphere. It
    // can be wholly in front of the wall in one step and wholly behind it in the next, so testing
    // for overlap at each position would miss the wall.
    for (int i = 0; i < 100 && rocket->gameObject()->activeSelf(); ++i) Step(1, 0.02f);
    EXPECT_FALSE(rocket->gameObject()->activeSelf()) << "never blew up";
    // Shows that the rocket stopped at the surface and not a step further on, which would be up to
    // 0.8 m away.
    EXPECT_NEAR(rocket->transform()->position().z, 12.f, 0.3f) << "blew up away from the wall";
}

INSTANTIATE_TEST_SUITE_P(Table, RocketWallTest, testing::ValuesIn(kThinWalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RocketTest, aContactMissileCannotBlowUpInItsFirstInstantAndGoesBackToItsPool) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, 0.f, 0.f});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({50.f, 1.f, 50.f}); });
    GameObject* missile = GameObject::Create("Missile", false);
    // The ground's top is at 0.5 m and the sphere reaches down to 0.3 m, so the two overlap by 0.2
    // m from the start.
    missile->transform()->SetPosition({0.f, 0.8f, 0.f});  // already touching the ground
    missile->AddComponent<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.5f); });
    missile->AddComponent<Rigidbody>();
    missile->AddComponent<ExplodeOnCollision>();
    missile->SetActive(true);
    Step(7, 0.02f);  // 0.14 s: the collider is still off
    EXPECT_TRUE(missile->activeSelf());
    EXPECT_FALSE(missile->GetComponent<SphereCollider>()->enabled());
    // Now 27 steps or 0.54 s in all: the collider has been switched on in between and has met the
    // ground.
    Step(20, 0.02f);
    EXPECT_FALSE(missile->activeSelf());
    // Off again after the explosion, so the next missile taken from the pool also starts without
    // contact.
    EXPECT_FALSE(missile->GetComponent<SphereCollider>()->enabled());
}

}  // namespace
