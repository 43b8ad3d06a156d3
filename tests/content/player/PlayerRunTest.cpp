#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/player/PlayerContent.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class PlayerRunTest : public EngineFixture {
public:
    void Box(const char* name, Vector3 centre, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>([&](BoxCollider& c) { c.SetSize(size); });
    }

    // A street 20 m wide running north, a sidewalk 0.15 m up from z = 52, and a 15 m block
    // whose roof ends at z = 110.
    void BuildStreet() {
        const auto dir = TempPath("korvath-player-run");
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Time::SetFixedDeltaTime(kDt);
        Box("Street", {0.f, -0.5f, 60.f}, {20.f, 1.f, 200.f});
        Box("Sidewalk", {0.f, 0.075f, 56.f}, {20.f, 0.15f, 8.f});
        Box("Block", {0.f, 7.5f, 100.f}, {20.f, 15.f, 20.f});
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        VirtualInput::RegisterButton("Jump");
        player = PlayerContent::Build({0.f, 1.f, 0.f}, 0.f);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });
    }

    Vector3 Pos() const { return player->transform()->position(); }
    bool Ragdolled() const { return player->PlayerRagdoll->gameObject()->activeSelf(); }

    PlayerController* player = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(PlayerRunTest, walksJumpsLooksFallsAndStandsUpAgain) {
    BuildStreet();
    // 50 frames a second: walk from frame 10, jump onto the kerb near 50 m, stop, look round.
    ScriptedInput::LoadText(R"(
10 axis Vertical 1
289 button Jump down
290 button Jump up
300 axis Vertical 0
320 touch down 0 900 300
321 touch move 0 1100 300
322 touch move 0 1100 200
323 touch move 0 900 200
324 touch move 0 900 300
325 touch up 0 900 300
)", "player run");
    Step(288, kDt);
    EXPECT_NEAR(Pos().z, 50.f, 1.f);  // 9 m/s from frame 10
    EXPECT_NEAR(Pos().x, 0.f, 0.05f);
    Step(52, kDt);  // the jump has landed
    EXPECT_NEAR(Pos().y, 1.15f, 0.12f);  // up on the sidewalk
    const float zStop = Pos().z;
    Step(15, kDt);
    EXPECT_NEAR(Pos().z, zStop, 0.05f);
    Look* look = player->look.get();
    ASSERT_NE(look, nullptr);
    EXPECT_NEAR(look->yaw, 0.f, 1e-3f);   // looked right and back
    EXPECT_NEAR(look->pitch, 0.f, 1e-3f);  // and up and back down
    EXPECT_EQ(player->health, 100);

    // Up on the roof; walk off its north edge.
    player->transform()->SetPosition({0.f, 16.f, 104.f});
    Step(5, kDt);
    ScriptedInput::LoadText(std::to_string(Time::frameCount() + 1) + " axis Vertical 1\n" +
                                std::to_string(Time::frameCount() + 60) + " axis Vertical 0\n",
                            "off the roof");
    int frames = 0;
    while (!Ragdolled() && frames < 300) {
        Step(1, kDt);
        ++frames;
    }
    ASSERT_TRUE(Ragdolled());
    const int hurt = player->health;
    EXPECT_LT(hurt, 100);
    EXPECT_GE(hurt, 88);  // 15 m: a little over 1.2 s in the air, 8 a second

    frames = 0;
    while (Ragdolled() && frames < 1000) {
        Step(1, kDt);
        ++frames;
    }
    EXPECT_FALSE(Ragdolled());
    EXPECT_LE(frames * kDt, 15.5f);
    Step(30, kDt);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(player->IsAlive);
    EXPECT_GT(Pos().z, 110.f);
    EXPECT_LT(Pos().z, 118.f);
    EXPECT_NEAR(Pos().y, 1.f, 0.25f);
    EXPECT_TRUE(player->charCtrl->isGrounded());
    EXPECT_GE(player->health, hurt);  // healing may have begun, nothing else
    EXPECT_LE(player->health, 99);
}

TEST_F(PlayerRunTest, theElectricFenceThrowsOnceAndLetsThePlayerUpAgain) {
    BuildStreet();
    PlayerContent::ElectricFence({0.f, 0.f, 12.f}, 0.f, 7.5f);
    ScriptedInput::LoadText("5 axis Vertical 1\n120 axis Vertical 0\n", "into the fence");
    int frames = 0;
    while (!Ragdolled() && frames < 200) {
        Step(1, kDt);
        ++frames;
    }
    ASSERT_TRUE(Ragdolled());
    EXPECT_LT(Pos().z, 12.f);  // stopped by the barrier, on this side
    while (Ragdolled() && frames < 1200) {
        Step(1, kDt);
        ++frames;
    }
    EXPECT_FALSE(Ragdolled());
    // Standing up beside the wires does not start the shock all over again.
    Step(250, kDt);
    EXPECT_FALSE(Ragdolled());
    EXPECT_TRUE(player->IsAlive);
}

}  // namespace

namespace {

class PlayerAimTest : public PlayerRunTest {};

TEST_F(PlayerAimTest, aimingZoomsTheFirstPersonViewAndResetFovTakesItBack) {
    BuildStreet();
    Step(5, kDt);
    Camera* cam = player->gameObject()->GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_NEAR(cam->fieldOfView, 60.f, 0.01f);
    player->Aim();
    Step(30, kDt);
    EXPECT_TRUE(player->IsAiming);
    EXPECT_NEAR(cam->fieldOfView, 42.f, 0.01f);
    player->ResetFov();
    Step(30, kDt);
    EXPECT_FALSE(player->IsAiming);
    EXPECT_NEAR(cam->fieldOfView, 60.f, 0.01f);
}

}  // namespace
