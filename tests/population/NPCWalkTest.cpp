#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "population/NPCWalk.h"
#include "support/EngineFixture.h"

// The spare walker on a floor of boxes: forward at its pace, on the ground under it, steered
// by the stick and turned away from walls.

namespace {

class NPCWalkTest : public EngineFixture {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override { Box("Ground", {0.f, -0.5f, 0.f}, {200.f, 1.f, 200.f}); }
    void TearDown() override {
        VirtualInput::SetAxis("Horizontal", 0.f);
        EngineFixture::TearDown();
    }

    static GameObject* Box(const char* name, Vector3 centre, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
        return go;
    }

    NPCWalk* Walker(Vector3 at, float yaw = 0.f) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0.f, yaw, 0.f});
        // Its own body lies on the probed layers too.
        go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.SetHeight(1.8f);
            c.SetCenter({0.f, 0.9f, 0.f});
        });
        return go->AddComponent<NPCWalk>();
    }

    void Run(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
};

TEST_F(NPCWalkTest, itWalksStraightAtItsPaceOnTheGroundUnderIt) {
    NPCWalk* w = Walker({0.f, 3.f, 0.f});
    Run(kFrame);
    EXPECT_NEAR(w->transform()->position().y, 0.f, 1e-3f) << "it stands on the floor, not on its own head";
    EXPECT_FLOAT_EQ(w->smoothY, 3.f);
    Run(1.f);
    const Vector3 p = w->transform()->position();
    EXPECT_NEAR(p.z, 5.1f, 0.05f);
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.y, 0.f, 1e-3f);
    EXPECT_NEAR(w->tarY, 0.f, 1e-3f);
}

TEST_F(NPCWalkTest, itStepsUpOntoAPlatformAndDownAgain) {
    // A kerb 0.5 m high from 3 m to 6 m ahead: low enough to walk under its 1 m wall probe.
    Box("Kerb", {0.f, 0.25f, 4.5f}, {4.f, 0.5f, 3.f});
    NPCWalk* w = Walker({0.f, 0.f, 0.f});
    Run(0.9f);  // z 4.5
    EXPECT_NEAR(w->transform()->position().y, 0.5f, 1e-3f);
    Run(0.6f);  // z 7.5
    EXPECT_NEAR(w->transform()->position().y, 0.f, 0.01f);
}

TEST_F(NPCWalkTest, theStickTurnsItTwoHundredFiftyDegreesASecond) {
    NPCWalk* w = Walker({0.f, 0.f, 0.f});
    Run(kFrame);
    VirtualInput::SetAxis("Horizontal", 1.f);
    Run(0.2f);
    EXPECT_NEAR(w->yRot, 50.f, 0.5f);
    VirtualInput::SetAxis("Horizontal", 0.f);
    Run(2.f);
    // The body follows the wanted yaw smoothly and ends up walking along it.
    EXPECT_NEAR(w->transform()->eulerAngles().y, 50.f, 1.f);
    const Vector3 before = w->transform()->position();
    Run(1.f);
    const Vector3 step = w->transform()->position() - before;
    EXPECT_NEAR(step.magnitude(), 5.f, 0.1f);
    EXPECT_NEAR(step.x / step.z, std::tan(50.f * 3.14159265f / 180.f), 0.05f);
}

TEST_F(NPCWalkTest, aWallWithinThreeMetresTurnsItFortyFiveDegreesAtEachCheck) {
    Box("Wall", {0.f, 1.5f, 4.f}, {20.f, 3.f, 0.5f});
    NPCWalk* w = Walker({0.f, 0.f, 0.f});
    Run(0.12f);
    EXPECT_FLOAT_EQ(w->yRot, 0.f) << "at the first check the wall is over 3 m off: out of reach";
    Run(0.2f);  // a metre on it is in reach
    EXPECT_GE(w->yRot, 45.f);
    Run(3.f);
    // Turned away, it walks off along the wall and never through it.
    EXPECT_LT(w->transform()->position().z, 3.75f);
    const float settled = w->yRot;
    Run(1.f);
    EXPECT_FLOAT_EQ(w->yRot, settled) << "clear of the wall, it stops turning";
}

TEST_F(NPCWalkTest, itsMaskDecidesWhatCountsAsGroundAndObstacle) {
    GameObject* wall = Box("Glass Wall", {0.f, 1.5f, 2.5f}, {20.f, 3.f, 0.5f});
    wall->SetLayer(9);
    NPCWalk* w = Walker({0.f, 0.f, 0.f});
    w->layerMask = ~(1 << 9);
    Run(1.f);
    EXPECT_FLOAT_EQ(w->yRot, 0.f);
    EXPECT_GT(w->transform()->position().z, 4.f) << "a wall off its mask does not turn it";
}

}  // namespace
