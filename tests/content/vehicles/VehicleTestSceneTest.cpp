/*
 * Drives the developer vehicle scene the way a person would, through its menu calls and key
 * presses. The fixture builds the scene and keeps its menu, which holds the current car and the
 * latest chase car; the helpers press keys, step the engine and measure distance from the spawn
 * point. A test spawns a car, lets it settle, holds the throttle and then checks where it went.
 * Held keys stay down across steps until released, so each helper lets go of what it pressed.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/vehicles/VehicleTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "population/FollowAI.h"
#include "support/EngineFixture.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleDebug.h"
#include "vehicles/VehicleMenu.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kStep = 0.02f;

// The developer scene as it opens, stepped at the game's physics rate.
class VehicleTestSceneTest : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        menu = VehicleTestScene::Build();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the menu
        // without checking it again.
        ASSERT_NE(menu, nullptr);
    }
    void Run(int steps) { Step(steps, kStep); }
    // Held for one step and released for another, so a later press of the same key starts from an
    // up state.
    void Press(KeyCode k) {
        InputFeed::Key(k, true);
        Run(1);
        InputFeed::Key(k, false);
        Run(1);
    }
    // Read from the menu on each call, because every spawn can replace the car.
    GameObject* Car() const { return menu->newVehicle.get(); }
    float FromSpawn() const { return Vector3::Distance(Car()->transform()->position(), VehicleTestScene::kSpawn); }

    // Full throttle until the car is `metres` from the spawn point; the seconds it took, or
    // -1 when it did not get there within `limit` seconds.
    float DriveOut(float metres, float limit) {
        InputFeed::Key(KeyCode::W, true);
        float t = 0.f;
        // Distance is checked every 5 steps, so the time comes in slices of 0.1 s. A car already
        // far enough out returns 0, which the callers' greater-than-zero checks reject.
        while (FromSpawn() < metres && t < limit) {
            Run(5);
            t += 5 * kStep;
        }
        InputFeed::Key(KeyCode::W, false);
        // Decided by distance, not time, so a car that arrives in the very last slice still
        // counts.
        return FromSpawn() >= metres ? t : -1.f;
    }

    VehicleMenu* menu = nullptr;
};

TEST_F(VehicleTestSceneTest, theMenuSpawnsEachCarWhichDrives100MetresAndTheDebugResetBringsItBack) {
    for (int i = 0; i < static_cast<int>(std::size(VehicleTestScene::kCars)); ++i) {
        SCOPED_TRACE(VehicleTestScene::kCars[i].label);
        menu->SpawnVehicle(i);
        Run(50);  // on its springs
        ASSERT_NE(Car(), nullptr);
        EXPECT_NE(Car()->GetComponent<VehicleDebug>(), nullptr);
        EXPECT_LT(FromSpawn(), 1.5f);
        const float took = DriveOut(100.f, 60.f);  // the tank crawls
        EXPECT_GT(took, 0.f) << "only " << FromSpawn() << " m";
        // Still upright and heading east, down the straight.
        EXPECT_GT(Vector3::Dot(Car()->transform()->up(), Vector3::up), 0.8f);
        EXPECT_NE(menu->speedText->text(), "0 MPH");

        Press(KeyCode::F6);  // "Reset Position"
        Run(1);
        // Three steps, 0.06 s, have passed since the key went down, so the car has had little time
        // to move off the spawn point again.
        EXPECT_LT(FromSpawn(), 0.5f);
        EXPECT_LT(Car()->GetComponent<Rigidbody>()->velocity().magnitude(), 1.f);
        EXPECT_LT(Vector3::Angle(Car()->transform()->forward(), VehicleTestScene::kSpawnDir), 1.f);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(VehicleTestSceneTest, aChaseCarDrivenByFollowAIFollowsTheLastCar) {
    const int last = static_cast<int>(std::size(VehicleTestScene::kCars)) - 1;
    menu->SpawnVehicle(last);
    Run(50);
    // A head start of at least 40 m, so the chase car has a real distance to cover.
    ASSERT_GT(DriveOut(40.f, 20.f), 0.f);
    menu->SpawnChaseVehicle();
    GameObject* chase = menu->chaseCar.get();
    ASSERT_NE(chase, nullptr);
    FollowAI* ai = chase->GetComponent<FollowAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->target.get(), Car()->transform());
    const float gapAtStart = Vector3::Distance(chase->transform()->position(), Car()->transform()->position());
    // The followed car crawls on down the straight while the chase car comes after it.
    InputFeed::Key(KeyCode::W, true);
    Run(150);
    InputFeed::Key(KeyCode::W, false);
    // With the 3 s under throttle above, this makes 11 s of chasing.
    Run(400);
    const Vector3 chasePos = chase->transform()->position();
    const float gap = Vector3::Distance(chasePos, Car()->transform()->position());
    EXPECT_GT(chasePos.x - VehicleTestScene::kSpawn.x, 40.f);
    EXPECT_LT(gap, 20.f) << "started " << gapAtStart << " m behind";
    // Zero passes, so a coasting chase car is fine; one that is clearly reversing fails.
    EXPECT_GT(ai->accelOut, -0.01f);
}

TEST_F(VehicleTestSceneTest, theDentingChaseCarDentsAndThePlainOneDoesNot) {
    menu->SpawnChaseVehicle();
    // Kept before the second spawn, since chaseCar then refers to the denting car. The checks
    // below read both, so the first must outlive that spawn.
    GameObject* plain = menu->chaseCar.get();
    menu->SpawnChaseVehicleDamage();
    GameObject* denting = menu->chaseCar.get();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(denting, nullptr);
    ASSERT_NE(plain->GetComponent<VehicleDamage>(), nullptr);
    ASSERT_NE(denting->GetComponent<VehicleDamage>(), nullptr);
    EXPECT_GE(plain->GetComponent<VehicleDamage>()->strength, 1.f);  // immune
    EXPECT_LT(denting->GetComponent<VehicleDamage>()->strength, 1.f);
}

}  // namespace
