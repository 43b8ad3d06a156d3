// One evening in the world scene through the HUD's own actions: the player lies down at a bed
// (the HUD fades, the clock jumps six hours), pauses, saves, resumes, dies, sees the game over
// and restarts into the world; then he gets into a car, rolls it onto its roof, resets it and
// gets out again.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "content/boot/BootScene.h"
#include "content/vehicles/Fleet.h"
#include "content/world/WorldScene.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;
constexpr Vector3 kBed{228.f, 2.f, 167.f};  // the first sleep spot

class HudRoundTrip : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-hud-round-trip");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(39);
        BootScene::Register();
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);  // no first-launch tutorial
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // past the intro, which holds the body on a new game
        SceneManager::LoadScene(BootScene::kBuildIndex);
        Step(1, kDt);
        pm = ProgressManager::Instance();
        ASSERT_NE(pm, nullptr);
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kDt);
        EnterWorld();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // The world scene as it starts, without its streamed districts.
    void EnterWorld() {
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Run(5);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        fx = FxManager::Instance();
        ASSERT_TRUE(gm && ui && fx);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
    }
    void Run(int frames) { Step(frames, kDt); }
    void Press(KeyCode key) {
        InputFeed::Key(key, true);
        Run(1);
        InputFeed::Key(key, false);
        Run(1);
    }
    float Alpha() const { return ui->GetComponent<CanvasGroup>()->alpha; }
    bool Bool(const char* name) const { return ui->anim->GetBool(name); }
    // Stands the body at `feet` on the land there.
    void StandAt(Vector3 feet) {
        feet.y = WorldScene::LandHeight(feet.x, feet.z) + 1.f;
        player->transform()->SetPosition(feet);
    }

    std::filesystem::path dataDir;
    ProgressManager* pm = nullptr;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    FxManager* fx = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(HudRoundTrip, sleepPauseSaveDieRestartThenRollAndResetACar) {
    // --- A night's sleep at the first bed ----------------------------------------------------
    StandAt(kBed + Vector3(-1.f, 0.f, -1.f));
    for (int i = 0; i < 250 && !ui->sleepBtn->activeSelf(); ++i) {  // the prompt check runs from 3 s
        StandAt(kBed + Vector3(-1.f, 0.f, -1.f));
        Run(1);
    }
    ASSERT_TRUE(ui->sleepBtn->activeSelf()) << "the bed's prompt";
    const float before = fx->MyTime;
    ui->GoToSleep();
    Run(1);
    EXPECT_FLOAT_EQ(Alpha(), 0.f) << "the HUD fades for the sleep";
    EXPECT_FALSE(player->gameObject()->activeSelf());
    Run(static_cast<int>(6.5f / kDt));
    const float jumped = std::fmod(fx->MyTime - before + 24.f, 24.f);
    EXPECT_GT(jumped, 6.f);
    EXPECT_LT(jumped, 6.5f) << "six hours and the minutes of a few seconds";
    Run(static_cast<int>(9.5f / kDt));
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_TRUE(player->gameObject()->activeSelf());

    // --- Pause, save, resume -----------------------------------------------------------------
    ASSERT_TRUE(gm->CanPauseGame);
    Press(KeyCode::Escape);
    EXPECT_TRUE(Bool("Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
    ui->SaveGame();
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Saved!");
    for (const char* f : {"GunSave.vurto", "BankSave.vurto", "PDealer.vurto"}) {
        EXPECT_TRUE(std::filesystem::exists(dataDir / f)) << f;
    }
    Press(KeyCode::Escape);
    EXPECT_FALSE(Bool("Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

    // --- Death, the game over and the way back -----------------------------------------------
    player->TakeDamage(100000);
    Run(2);
    EXPECT_FALSE(player->IsAlive);
    EXPECT_TRUE(Bool("GameOver"));
    EXPECT_FALSE(ui->gameOverTxt->text().empty());
    const UIManager* oldHud = ui;
    ui->Restart();
    for (int i = 0; i < 600 && UIManager::Instance() == oldHud; ++i) Run(1);
    ASSERT_NE(UIManager::Instance(), oldHud) << "the world was loaded again";
    Run(1);
    EnterWorld();
    EXPECT_EQ(pm->deaths, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(player->IsAlive);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(Bool("GameOver"));

    // --- A car: in, onto its roof, reset, out ------------------------------------------------
    const Vector3 at = player->transform()->position();
    GameObject* car = Fleet::Build(0, at + Vector3(6.f, 0.5f, 0.f), 0.f);
    ASSERT_NE(car, nullptr);
    Run(20);
    Transform* door = nullptr;
    for (Transform* t : car->GetComponentsInChildren<Transform>(true)) {
        if (t->gameObject()->CompareTag("CDoor")) door = t;
    }
    ASSERT_NE(door, nullptr);
    for (int i = 0; i < 50 && !gm->carToDrive; ++i) {
        player->transform()->SetPosition(door->position());
        Run(1);
    }
    ASSERT_EQ(gm->carToDrive.get(), car->GetComponent<MobileInputGet>());
    Press(KeyCode::F);
    ASSERT_TRUE(gm->InTheCar);

    Run(static_cast<int>(3.1f / kDt));
    EXPECT_TRUE(ui->carResetBtn->activeSelf()) << "3 s after getting in";
    // Over onto its roof (the air control would soon right a car in the air by itself).
    car->transform()->SetPositionAndRotation(car->transform()->position() + Vector3(0.f, 0.3f, 0.f),
                                             Quaternion::Euler(0.f, 40.f, 180.f));
    Run(3);
    ASSERT_LT(car->transform()->up().y, -0.5f) << "on its roof";
    const Vector3 lying = car->transform()->position();
    const float yaw = car->transform()->eulerAngles().y;
    ui->ResetCar();
    EXPECT_NEAR(car->transform()->position().y, lying.y + 2.5f, 1e-3f);
    EXPECT_GT(car->transform()->up().y, 0.999f);
    EXPECT_NEAR(car->transform()->eulerAngles().y, yaw, 0.01f);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    Run(static_cast<int>(3.1f / kDt));
    EXPECT_TRUE(ui->carResetBtn->activeSelf());
    EXPECT_GT(car->transform()->up().y, 0.9f) << "landed on its wheels";

    Press(KeyCode::F);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
}

}  // namespace
