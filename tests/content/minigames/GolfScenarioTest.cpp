// One round at the golf tee in the world scene through the screen's own controls: the player
// walks up the hill to the tee until the HUD offers the mini-game, taps play, turns the aim
// with the tee's stick, taps swing, watches the camera follow the ball down the fairway,
// leaves with the exit button and, coming back, finds the ball on its tee again.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "activities/GolfManager.h"
#include "content/boot/BootScene.h"
#include "content/minigames/Golf.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

// Plays a full visit to the golf tee in simulated frames of 0.02 s. Walking, taps and stick drags
// go in through VirtualInput and InputFeed, while the start position, the heading and the final
// re-entry are set directly. The fixture brings up the world and keeps raw pointers to the
// manager, HUD, player and tee. The one test then runs its stages in order on that shared state,
// so each leans on the one before: the struck ball is measured against the aim, and the returned
// ball against the position noted before the swing.
constexpr float kDt = 0.02f;

class GolfRound : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-golf-round");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Screen::ReportSize(1280, 720);
        Time::SetFixedDeltaTime(kDt);
        // A fixed seed makes the engine's random draws repeat from run to run.
        Random::InitState(49);
        BootScene::Register();
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, 1);  // no first-launch tutorial
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);  // past the intro, which holds the body on a new game
        SceneManager::LoadScene(BootScene::kBuildIndex);
        // A frame after each load lets the boot scene come up before the world is asked for.
        Step(1, kDt);
        SceneManager::LoadScene(WorldScene::kName);
        Step(1, kDt);
        if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
        Run(5);
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        // A fatal assertion ends SetUp, and googletest then skips the test body, so the test can
        // use these pointers unchecked.
        ASSERT_TRUE(gm && ui);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        for (const Ref<GameObject>& g : ui->MiniGames) {
            if (g && g->name() == Golf::kTeeName) tee = g.get();
        }
        ASSERT_NE(tee, nullptr) << "the tee is among the HUD's mini-games";
        golf = tee->GetComponent<GolfManager>();
        ASSERT_NE(golf, nullptr);
    }
    void TearDown() override {
        // The base tear-down goes first, so anything it still writes to the directory is deleted
        // as well.
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    void Run(int frames) { Step(frames, kDt); }
    // Averages two opposite corners: (100, 50) and (300, 90) give (200, 70).
    static Vector2 Centre(const Transform* t) {
        const auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Press and release each get a frame of their own, so the UI sees two separate events. The
    // point is measured once, before the press, and both events land on it even if the control
    // moves.
    void Tap(const Transform* t) {
        const Vector2 at = Centre(t);
        InputFeed::PointerDown(0, at);
        Run(1);
        InputFeed::PointerUp(0, at);
        Run(1);
    }
    // Null both when the canvas is not found and when it has no such child.
    Transform* Control(const char* name) const {
        GameObject* screen = GameObject::Find("Golf Canvas");
        return screen ? screen->transform()->Find(name) : nullptr;
    }
    float HudAlpha() const { return ui->GetComponent<CanvasGroup>()->alpha; }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    PlayerController* player = nullptr;
    GameObject* tee = nullptr;
    GolfManager* golf = nullptr;
};

TEST_F(GolfRound, walkUpPlayAStrokeFollowTheBallLeaveAndComeBack) {
    // --- Up the hill to the tee ------------------------------------------------------------------
    const Vector3 teeAt = tee->transform()->position();
    Vector3 start = teeAt + Vector3(0.f, 0.f, -40.f);
    // Starts 1.5 above the ground, so the body settles onto the slope and does not begin inside
    // it.
    start.y = WorldScene::LandHeight(start.x, start.z) + 1.5f;
    player->transform()->SetPositionAndRotation(start, Quaternion::identity);
    VirtualInput::SetAxis("Vertical", 1.f);
    int frames = 0;
    // Gives up after 2000 frames, 40 s of game time. The heading is corrected every frame, because
    // the slope may push the player off a straight line.
    for (; frames < 2000 && !ui->PlayMG_Btn->activeSelf(); ++frames) {
        Vector3 to = teeAt - player->transform()->position();
        to.y = 0.f;
        // Yaw is measured from +z, hence x before z: an offset of (0, 0, 40) gives 0 degrees and
        // (40, 0, 0) gives 90.
        player->transform()->SetEulerAngles({0.f, std::atan2(to.x, to.z) * Mathf::Rad2Deg, 0.f});
        Run(1);
    }
    VirtualInput::SetAxis("Vertical", 0.f);
    ASSERT_TRUE(ui->PlayMG_Btn->activeSelf()) << "the play prompt near the tee";
    EXPECT_EQ(ui->currentMiniGame.get(), tee);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), teeAt), 15.f);
    EXPECT_GT(player->transform()->position().y, start.y + 4.f) << "walked up the slope";

    // --- Start the tee from the HUD ----------------------------------------------------------------
    Tap(ui->PlayMG_Btn->transform());
    ASSERT_TRUE(tee->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(HudAlpha(), 0.f);
    ASSERT_NE(Control("Swing"), nullptr) << "the tee's own controls are up";
    int arrows = 0;
    for (const Transform* part : Control("Aim Stick")->Find("Background")->children()) {
        if (part->name() == "Arrow" && part->gameObject()->activeSelf()) ++arrows;
    }
    EXPECT_EQ(arrows, 2) << "the aim stick shows left and right only";
    Run(150);  // the camera settles behind the golfer
    const Transform* cam = golf->golfCam.get();
    EXPECT_LT(Vector3::Distance(cam->position(), golf->camTargetPos->position()), 1.f);

    // --- Aim with the stick: a drag to the right turns the golfer clockwise -----------------------
    const float yawBefore = golf->golfer->eulerAngles().y;
    const Vector2 stick = Centre(Control("Aim Stick"));
    InputFeed::PointerDown(1, stick);
    Run(1);
    InputFeed::PointerMove(1, stick + Vector2(120.f, 0.f));
    // Holds the drag for 50 frames, one second, so a limit of 20 degrees a second allows about 20;
    // the bound of 21 leaves a little slack.
    Run(50);
    InputFeed::PointerUp(1, stick + Vector2(120.f, 0.f));
    Run(2);
    // DeltaAngle copes with the wrap at 360: from 350 to 8 is 18, not -342.
    const float turned = Mathf::DeltaAngle(yawBefore, golf->golfer->eulerAngles().y);
    EXPECT_GT(turned, 5.f);
    EXPECT_LT(turned, 21.f) << "at most 20 degrees a second";

    // --- Swing: the ball flies off along the aim and the camera keeps its offset -------------------
    Rigidbody* ball = golf->golfBall->GetComponent<Rigidbody>();
    const Vector3 ballStart = golf->golfBall->position();
    Tap(Control("Swing"));
    // Contact comes some way into the swing, so this waits up to 3 s for it.
    for (int i = 0; i < 150 && !golf->followBall; ++i) Run(1);
    ASSERT_TRUE(golf->followBall) << "the swing's contact struck the ball";
    Run(1);
    Vector3 flat = ball->velocity();
    // Height is dropped so that the loft does not count against the aim; a dot product above 0.99
    // means within about 8 degrees.
    flat.y = 0.f;
    const Vector3 aim = golf->golfer->forward();
    EXPECT_GT(Vector3::Dot(flat.normalized(), aim), 0.99f) << "off along the aim";
    EXPECT_GT(ball->velocity().magnitude(), 25.f);
    EXPECT_GT(ball->velocity().y, 5.f) << "lofted up off the tee, not driven into the turf";
    for (int i = 0; i < 100; ++i) {
        Run(1);
        const Vector3 b = golf->golfBall->position();
        ASSERT_LT(Vector3::Distance(cam->position(), b - golf->camOffset), 1e-3f) << "frame " << i;
    }
    EXPECT_GT(Vector3::Distance(golf->golfBall->position(), ballStart), 40.f) << "down the fairway";

    // --- Leave, and come back to a ball on its tee ---------------------------------------------------
    Tap(Control("Leave"));
    EXPECT_FALSE(tee->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(HudAlpha(), 1.f);
    EXPECT_FALSE(GameObject::Find("Golf Canvas")) << "the tee's controls went with it";
    Run(60);
    // Comes back through the HUD's own call, without the walk and the tap.
    ui->StartMiniGame(true);
    Run(1);
    EXPECT_FALSE(golf->followBall);
    EXPECT_LT(Vector3::Distance(golf->golfBall->position(), ballStart), 0.05f);
    // The old flight's speed must be gone too, or the ball would roll off its tee again.
    EXPECT_LT(ball->velocity().magnitude(), 0.5f);
}

}  // namespace
