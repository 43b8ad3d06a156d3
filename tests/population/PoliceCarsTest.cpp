/*
 * Exercises the police cars of the crowd manager and the freeze on ordinary traffic, in the world
 * that PoliceFixture builds. The car tests spawn through crowd, then either call its passes
 * directly and read the cars in popoCars, or let time run with Run. They share the manager and the
 * player with the fixture, so BuildPolice has to come before anything else. The traffic tests
 * assemble their own cars and drive the freeze and its release through gm.
 */
#include <gtest/gtest.h>

#include <string>

#include "PoliceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "vehicles/VehicleParent.h"

namespace {

class PoliceCars : public PoliceFixture {
protected:
    // The police target is set once the world exists and before a test spawns cars, since the
    // first test expects new cars to aim at the player already.
    void SetUp() override {
        BuildPolice();
        gm->policeTarget = player->transform();
    }
    int ShownCars() const {
        int n = 0;
        // The null check comes first, so an empty reference counts as 0 and is not followed.
        for (const Ref<FollowAI>& c : crowd->popoCars) n += c && c->gameObject()->activeSelf();
        return n;
    }
};

// The ordinary cars are spawned first, so indices 0 and 1 are theirs and index 2 is the big one.
// The area's points lie at 400 - 10 and 400 + 10, and either x passes because the choice of point
// is not fixed here.
TEST_F(PoliceCars, policeCarsStartTenMetresAboveTheNearestAreasPointsHiddenAndAimedAtThePoliceTarget) {
    player->transform()->SetPosition({380.f, 0.f, 0.f});  // nearest area 1, at (400, 0, 0)
    crowd->SpawnPoliceCars(2);
    crowd->SpawnPoliceCars_Big(1);
    ASSERT_EQ(crowd->popoCars.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const FollowAI* ai = crowd->popoCars[i].get();
        const Vector3 p = ai->transform()->position();
        EXPECT_FLOAT_EQ(p.y, 10.f);
        EXPECT_TRUE(std::fabs(p.x - 390.f) < 1e-3f || std::fabs(p.x - 410.f) < 1e-3f) << p.x;
        EXPECT_EQ(ai->target.get(), player->transform());
        EXPECT_EQ(ai->gameObject()->activeSelf(), i == 2) << "only the big car drives out at once";
    }
    // The fixture sets this flag on the big prefab alone, so it also proves which prefab was used.
    EXPECT_TRUE(crowd->popoCars[2]->IsPoliceCar);
}

TEST_F(PoliceCars, theCullingJobBringsHiddenCarsOutUpToFourWithASevenFoldJump) {
    player->transform()->SetPosition({0.f, 0.f, 300.f});
    crowd->SpawnPoliceCars(6);  // at area 0, (±10, 10, 400)
    // At 1000 m all six cars, about 101 m from the player, are in range, so only the limit of four
    // keeps two of them hidden.
    crowd->renderDist = 1000.f;
    crowd->OptimizePolice();
    EXPECT_EQ(ShownCars(), 4);
    EXPECT_EQ(crowd->activePopoCars, 4);
    for (const Ref<FollowAI>& c : crowd->popoCars) {
        if (!c->gameObject()->activeSelf()) continue;
        // From z = 400 toward the player at z = 300: 5..19 × 7 m, then up to 8 m of scatter.
        const float moved = 400.f - c->transform()->position().z;
        // Scatter may shorten or lengthen the jump, which gives 27 to 141 m. Anything over 100 m
        // puts the car past the player, and that is accepted.
        EXPECT_GE(moved, 35.f - 8.f);
        EXPECT_LE(moved, 133.f + 8.f);
    }
    // Beyond the render distance a car is hidden and creeps 5 m toward the target per pass.
    crowd->renderDist = 1.f;
    // It has to be picked before the next pass, which hides the other cars too and would leave
    // nothing to tell them apart.
    FollowAI* waiting = nullptr;  // one that never got a slot, still 100 m off
    for (const Ref<FollowAI>& c : crowd->popoCars) {
        if (!c->gameObject()->activeSelf()) waiting = c.get();
    }
    ASSERT_NE(waiting, nullptr);
    const Vector3 before = waiting->transform()->position();
    crowd->OptimizePolice();
    EXPECT_EQ(ShownCars(), 0);
    EXPECT_NEAR(Vector3::Distance(waiting->transform()->position(), before), 5.f, 0.05f);
}

// Positions of 149 m and 151 m bracket a limit of 150 m. No officer is placed, so this one car
// decides whether the chase holds, and coming back to 100 m must undo the switch of target.
TEST_F(PoliceCars, aPoliceCarNearThePlayerKeepsTheChaseAndCarsFollowTheSearchPointWhenLost) {
    crowd->SpawnPoliceCars(1);
    FollowAI* car = crowd->popoCars[0].get();
    car->transform()->SetPosition({0.f, 0.f, 149.f});
    player->transform()->SetPosition(Vector3::zero);
    EXPECT_FALSE(crowd->IsEscaping());
    car->transform()->SetPosition({0.f, 0.f, 151.f});
    EXPECT_TRUE(crowd->IsEscaping());
    EXPECT_EQ(gm->policeTarget.get(), crowd->popoTarTr.get());
    EXPECT_EQ(car->target.get(), crowd->popoTarTr.get());
    car->transform()->SetPosition({0.f, 0.f, 100.f});
    EXPECT_FALSE(crowd->IsEscaping());
    EXPECT_EQ(car->target.get(), player->transform());
}

TEST_F(PoliceCars, theLastOfficerLostSendsTheCarsHomeQuietAndTheChasesEndSchedulesTheirRemoval) {
    crowd->SpawnPoliceCars(2);
    for (const Ref<FollowAI>& c : crowd->popoCars) {
        c->gameObject()->SetActive(true);
        // A call is left pending so that the later check shows it was cancelled. No frame runs in
        // between, so the 5 s cannot simply have elapsed.
        c->Invoke("PopoScream", 5.f);
    }
    Officer({0.f, 0.f, 30.f});
    crowd->extraPolice = 0;
    crowd->SubtractPolice();
    for (const Ref<FollowAI>& c : crowd->popoCars) {
        EXPECT_EQ(c->target.get(), crowd->popoCarIdleTarget.get());
        EXPECT_FALSE(c->IsInvoking("PopoScream"));
        EXPECT_FALSE(c->PopoAud->enabled());
    }
    crowd->WantedLevelZero(true);
    for (const Ref<FollowAI>& c : crowd->popoCars) EXPECT_TRUE(c->IsInvoking("CheckPoliceCarDistnce"));
    // Far from the player, 20 s later, they are gone.
    player->transform()->SetPosition({0.f, 0.f, -600.f});
    // Run puts the player back at its second argument every frame, and the default is the origin,
    // so the far position must be passed again. 20.2 s makes 1010 frames, just past the 20 s mark.
    Run(20.2f, {0.f, 0.f, -600.f});
    EXPECT_TRUE(crowd->popoCars.empty());
}

// ---- the freeze power and traffic -------------------------------------------------------------

class FrozenTraffic : public PoliceFixture {
protected:
    void SetUp() override { BuildPolice(); }

    // A traffic car: a root with its body and driver, a "Car" collider one level down.
    FollowAI* TrafficCar(Vector3 at) {
        GameObject* root = GameObject::Create("Traffic Car");
        root->transform()->SetPosition(at);
        // Without gravity the car keeps the height it was placed at.
        root->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
        root->AddComponent<VehicleParent>()->SetEnabled(false);
        GameObject* shell = GameObject::Create("Body");
        shell->SetTag("Car");
        shell->transform()->SetParent(root->transform(), false);
        shell->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.8f, 1.4f, 4.2f}); });
        return root->AddComponent<FollowAI>();
    }
};

TEST_F(FrozenTraffic, freezingSwitchesTrafficDriversOffAndOnLeavingTheDrivenCarAlone) {
    FollowAI* a = TrafficCar({10.f, 0.f, 10.f});
    FollowAI* b = TrafficCar({-10.f, 0.f, 10.f});
    FollowAI* mine = TrafficCar({0.f, 0.f, 20.f});
    mine->gameObject()->GetComponent<Rigidbody>()->SetVelocity({0.f, 0.f, 5.f});
    gm->carToDrive = mine->gameObject()->AddComponent<MobileInputGet>();
    gm->InTheCar = true;
    // The driver is off before the freeze, so the list should hold only a and b. Had this car been
    // listed as well, releasing the freeze could switch its driver back on while the player is
    // driving.
    mine->SetEnabled(false);  // the player took it over
    Step(1, kFrame);

    gm->FreezeStuffAround();
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(gm->frozenAiCars.size(), 2u);
    // A kinematic body is not moved by forces, so the driven car must stay dynamic while the
    // others are held.
    EXPECT_FALSE(mine->gameObject()->GetComponent<Rigidbody>()->isKinematic()) << "the driven car keeps moving";
    EXPECT_TRUE(a->gameObject()->GetComponent<Rigidbody>()->isKinematic());

    gm->UnFreezeRBs();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_FALSE(mine->enabled()) << "the driven car's driver stays off";
    EXPECT_TRUE(gm->frozenAiCars.empty());
}

}  // namespace
