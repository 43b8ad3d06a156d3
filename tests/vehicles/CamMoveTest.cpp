#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "vehicles/CamMove.h"
#include "VehicleFixture.h"

namespace {

class CamMoveTest : public VehicleFixture {};

TEST_F(CamMoveTest, turnsAndMovesByOnePhysicsStepsWorthEachFrame) {
    VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::RegisterAxis("Vertical");
    CamMove* mover = GameObject::Create("Cam Move")->AddComponent<CamMove>();
    VirtualInput::SetAxis("Horizontal", 1.f);
    VirtualInput::SetAxis("Vertical", 1.f);
    // A long frame: the turn and the move still take one 0.02 s physics step's worth.
    Step(1, 0.05f);
    Transform* t = mover->transform();
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, t->eulerAngles().y), 60.f * kStep, 1e-3f);
    EXPECT_NEAR(t->position().magnitude(), 5.f * kStep, 1e-5f);
    // Along its own forward, already turned by this frame's step.
    EXPECT_NEAR(Vector3::Angle(t->position(), t->forward()), 0.f, 0.01f);
    Time::SetFixedDeltaTime(0.01f);
    Step(1, 0.05f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, t->eulerAngles().y), 60.f * (kStep + 0.01f), 1e-3f);
}

TEST_F(CamMoveTest, aTiltedMoverTurnsAboutItsOwnUp) {
    VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::RegisterAxis("Vertical");
    CamMove* mover = GameObject::Create("Cam Move")->AddComponent<CamMove>();
    Transform* t = mover->transform();
    t->SetEulerAngles({0.f, 0.f, 40.f});  // rolled
    const Vector3 up = t->up();
    VirtualInput::SetAxis("Horizontal", 1.f);
    VirtualInput::SetAxis("Vertical", 0.f);
    Step(1, kStep);
    EXPECT_LT(Vector3::Angle(t->up(), up), 1e-2f);  // the own up axis stays put
}

}  // namespace
