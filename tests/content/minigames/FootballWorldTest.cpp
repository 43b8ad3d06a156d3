// A match in the world: the player walks up the road to the town's pitch, starts the
// mini-game from the HUD's prompt, runs his footballer to the ball and kicks it towards the
// goal until someone scores, sees the score change and the pitch put back 3 s later, and
// leaves by the pitch's exit.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <optional>

#include "activities/FootBallManager.h"
#include "activities/FootBallerAI.h"
#include "content/boot/BootScene.h"
#include "content/minigames/Football.h"
#include "content/world/WorldAnchors.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.02f;

class FootballInTheWorld : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-football-world");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Time::SetFixedDeltaTime(kDt);
        Random::InitState(2);  // a match in which red, the player's side, scores first
        BootScene::Register();
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);  // no first-launch tutorial
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // past the intro, which holds the body on a new game
        SceneManager::LoadScene(BootScene::kBuildIndex);
        Run(1);
        SceneManager::LoadScene(WorldScene::kName);
        Run(1);
        // The town (with the pitch's grass and its walkable ground) and nothing else.
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        SceneManager::LoadScene("Small_Town", LoadSceneMode::Additive);
        Run(5);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(gm && ui && gm->player);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    void Run(int frames) { Step(frames, kDt); }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(FootballInTheWorld, walkToThePitchPlayUntilAGoalSeeTheResetAndLeave) {
    // --- Up the road from the town to the pitch --------------------------------------------
    PlayerController* player = gm->player.get();
    player->transform()->SetPositionAndRotation({1011.f, 1.2f, -2.f}, Quaternion::identity);
    if (Look* look = player->GetComponentInChildren<Look>(true)) look->SetPitchYaw(0.f, 0.f);  // facing north
    // The pitch is one of the HUD's mini-games (the others are the world's other venues).
    GameObject* game = WorldAnchors::Find(Football::kAnchor)->gameObject();
    ASSERT_EQ(std::count(ui->MiniGames.begin(), ui->MiniGames.end(), Ref<GameObject>(game)), 1);
    EXPECT_FALSE(game->activeSelf()) << "hidden until started";
    VirtualInput::SetAxis("Vertical", 1.f);
    for (int i = 0; i < 3000 && !ui->PlayMG_Btn->activeSelf(); ++i) Run(1);
    VirtualInput::SetAxis("Vertical", 0.f);
    ASSERT_TRUE(ui->PlayMG_Btn->activeSelf()) << "the prompt came up at the pitch; he is at " << player->transform()->position().x << " " << player->transform()->position().y << " " << player->transform()->position().z;
    EXPECT_LT(player->transform()->position().z, Football::kWorldCentre.z) << "he walked, not flew";
    ui->PlayMG_Btn->GetComponentInChildren<Button>(true)->onClick.Invoke();
    Run(2);
    ASSERT_TRUE(game->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->GetComponent<CanvasGroup>()->alpha, 0.f) << "the HUD fades out";
    GameObject* canvas = GameObject::Find(Football::kCanvas);
    ASSERT_NE(canvas, nullptr) << "the pitch's own canvas comes up";

    // --- Run to the ball and kick towards red's goal until someone scores --------------------
    FootBallManager* pitch = game->GetComponentInChildren<FootBallManager>();
    ASSERT_TRUE(pitch && pitch->player);
    FootBallerAI* me = pitch->player.get();
    const std::string before = pitch->scoreTxt->text();
    // The computers stand still, so the scripted kicks decide the goal: who wins a chase
    // changes with every body anywhere else in the world (solver order), which made the run
    // depend on what else the city holds.
    for (FootBallerAI* f : game->GetComponentsInChildren<FootBallerAI>()) {
        if (f->IsPlayer) continue;
        f->speed = 0.f;
        if (f->agent) f->agent->speed = 0.f;
    }
    Transform* ball = pitch->ball->transform();
    const Vector3 spot = ball->position();
    int frames = 0, kicks = 0;
    for (; frames < 4000 && pitch->IsPlaying; ++frames) {
        const Vector3 goal = me->myGoal->position();
        Vector3 aim = goal - ball->position();
        aim.y = 0.f;
        aim = aim.normalized();
        // Behind the ball on the line to the goal, then through it.
        const Vector3 behind = ball->position() - aim * 0.9f;
        Vector3 to = behind - me->transform()->position();
        to.y = 0.f;
        const bool lined = to.magnitude() < 0.8f;
        // Mid-kick he keeps facing the goal and slows down, so the contact still finds the
        // ball in front of him.
        const bool kicking = !me->canKick;
        const Vector3 face = lined || kicking ? aim : to.normalized();
        me->yaw = std::atan2(face.x, face.z) * Mathf::Rad2Deg;
        VirtualInput::SetAxis("Vertical", kicking ? 0.3f : 1.f);
        // He runs through the ball (a running footballer's parts have no colliders), so only
        // kicks move it: kick whenever he stands behind it facing the goal.
        const bool atBall = Vector3::Distance(me->transform()->position(), ball->position()) < 1.6f &&
                            Vector3::Angle(me->transform()->forward(), aim) < 35.f;
        if (atBall && me->canKick && me->canRun) {
            pitch->PlayerKick();
            ++kicks;
        }
        Run(1);
    }
    VirtualInput::SetAxis("Vertical", 0.f);
    ASSERT_FALSE(pitch->IsPlaying) << "a goal within " << frames * kDt << " s, " << kicks << " kicks";
    EXPECT_GT(kicks, 0);
    EXPECT_NE(pitch->scoreTxt->text(), before);
    EXPECT_EQ(pitch->redScore + pitch->blueScore, 1);
    EXPECT_EQ(pitch->redScore, 1) << "the player's side scored";
    std::printf("goal after %.1f s and %d kicks: %s\n", frames * kDt, kicks, pitch->scoreTxt->text().c_str());

    // --- The pitch comes back 3 s later ----------------------------------------------------
    Run(static_cast<int>(2.9f / kDt));
    EXPECT_FALSE(pitch->IsPlaying);
    Run(static_cast<int>(0.2f / kDt));
    EXPECT_TRUE(pitch->IsPlaying);
    EXPECT_LT(Vector3::Distance(ball->position(), spot), 0.2f);

    // --- And out again by the pitch's own exit ------------------------------------------------
    Button* exit = canvas->transform()->Find("Exit Button")->GetComponent<Button>();
    exit->onClick.Invoke();
    Run(2);
    EXPECT_FALSE(game->activeSelf());
    EXPECT_FALSE(canvas->activeSelf()) << "and goes with the match";
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(ui->GetComponent<CanvasGroup>()->alpha, 1.f);
    // The boot scene's own hand-over to the menu finds no menu in this test; nothing else may err.
    for (const std::string& e : errors) EXPECT_NE(e.find("no scene with build index 1"), std::string::npos) << e;
}

}  // namespace
