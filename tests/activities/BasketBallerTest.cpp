// The basketball game on a small court: the clock and its baskets, the pay at the end and the
// counted reward, the exit through the HUD, swipes read from real touches, and the throw.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "activities/BasketBaller.h"
#include "director/AudioManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "interface/HudFixture.h"

namespace {

// Both the physics step and the frame step take this value, so one-step force formulas multiply by
// it and timing tolerances count in it: 50 frames make one second.
constexpr float kDt = 0.02f;

// The court: the game's object is the scoring trigger, with the arms' animator (a throw whose
// release calls ShootBall), the camera with the hand and the ball, the trail and the texts.
class Court : public HudFixture {
protected:
    // The HUD comes first because the labels, ui and bank used below belong to it. The court is
    // then built, switched off and entered through StartMiniGame, as a player would enter it.
    // StartGame is left to each test, so a test can also look at the time before the clock starts.
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        // A fixed seed repeats the same random draws on each run.
        Random::InitState(48);
        Time::SetFixedDeltaTime(kDt);
        BuildHud();
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bankObj->AddComponent<AudioManager>();

        root = GameObject::Create("Basketball");
        root->transform()->SetPosition({0.f, 3.f, 6.f});
        root->AddComponent<BoxCollider>([](BoxCollider& c) {
            c.SetIsTrigger(true);
            // The opening is 0.4 wide and the ball 0.24 across, so a ball dropped on the centre
            // fits through.
            c.SetSize({0.4f, 0.2f, 0.4f});
        });
        auto ctl = std::make_shared<AnimatorController>("Arms");
        ctl->AddTrigger("Throw").AddTrigger("GameEnd");
        auto release = AnimationClip::Create("Throw", 0.5f);
        release->AddEvent(0.6f, "ShootBall");
        auto& base = ctl->AddLayer("Base");
        // Transitions of zero duration switch states without a blend, so the hold gives way to the
        // throw as soon as the trigger is taken.
        base.AddState("Hold").AddTransition("Throw").If("Throw").Duration(0);
        base.AddState("Throw", release).AddTransition("Hold").ExitTime(1.f).Duration(0);
        ctl->AddLayer("Waiting").AddState("Idle");
        root->AddComponent<Animator>()->SetRuntimeAnimatorController(ctl);

        GameObject* camObj = GameObject::Create("Game Camera");
        camObj->transform()->SetParent(root->transform(), false);
        // This sets the world position after parenting, so the camera stands at height 1.6 and 6
        // units in front of the hoop. The same numbers set as a local position would put it above
        // the hoop, at height 4.6.
        camObj->transform()->SetPosition({0.f, 1.6f, 0.f});
        Camera* camera = camObj->AddComponent<Camera>();
        GameObject* hand = GameObject::Create("Hand");
        hand->transform()->SetParent(camObj->transform(), false);
        hand->transform()->SetLocalPosition({0.2f, -0.3f, 0.5f});
        GameObject* ballObj = GameObject::Create("Ball");
        ballObj->SetTag("Phzx");
        ballObj->transform()->SetParent(hand->transform(), false);
        // Adding up the offsets from the camera, the ball rests at about (0.2, 1.35, 0.6) in the
        // world.
        ballObj->transform()->SetLocalPosition({0.f, 0.05f, 0.1f});
        ballObj->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.12f); });
        Rigidbody* body = ballObj->AddComponent<Rigidbody>([](Rigidbody& b) {
            b.SetMass(0.6f);
            // The ball stays kinematic while it is held. Tests wait for this flag to clear as the
            // sign that the release has happened.
            b.SetIsKinematic(true);
        });
        GameObject* trailObj = GameObject::Create("Finger Trail");
        trailObj->transform()->SetParent(root->transform(), false);
        TrailRenderer* trail = trailObj->AddComponent<TrailRenderer>();
        // Hidden at first, so the trail test can tell that a touch switched it on.
        trailObj->SetActive(false);
        GameObject* clock = Rect("Clock Holder");
        Text* count = Label("Clock");
        // The clock text needs this parent: the pop after a basket scales the holder, not the text
        // itself.
        count->transform()->SetParent(clock->transform(), false);

        game = root->AddComponent<BasketBaller>([&](BasketBaller& b) {
            b.ball = body;
            b.dir = root->transform();
            b.Arm = hand->transform();
            // The whole-screen row of the swipe table has this 300 written into its expected
            // ratio, so change both together.
            b.power = 300.f;
            b.powX = 2.f;
            b.cam = camera;
            b.line = trail;
            b.countTxt = count;
            b.scoreTxt = Label("Score");
            b.rewardTxt = Label("Reward");
            b.myCanvas = Rect("Game Canvas")->GetComponent<RectTransform>();
        });
        root->SetActive(false);
        ui->currentMiniGame = root;
        ui->StartMiniGame(true);
        Run(1);
        // Read after the game has been entered, so tests compare only what the game itself pays.
        money = bank->MyMoney;
    }

    void Run(int frames) { Step(frames, kDt); }
    // Rounding matters because a quotient such as 1.96 / 0.02 may fall just under 98, and plain
    // truncation would lose a frame.
    void RunSeconds(float s) { Run(static_cast<int>(std::lround(s / kDt))); }
    // Runs until the clock reads `left` seconds.
    void RunToClock(int left) {
        // The cap is 80 s of game time, more than the 71 s clock of the seven-basket test, so a
        // stuck clock fails the check below instead of hanging. That check returns only from this
        // helper; the calling test carries on.
        for (int i = 0; i < 4000 && game->timer > left; ++i) Run(1);
        ASSERT_EQ(game->timer, left);
    }
    // Scores without physics by handing the ball's collider straight to Dunk. Several calls in one
    // frame count as separate baskets.
    void Basket() {
        BoxCollider* c = root->GetComponent<BoxCollider>();
        (void)c;
        game->Dunk(*game->ball->GetComponent<Collider>());
    }
    // In the controller built by SetUp no transition uses GameEnd, so no state change takes the
    // trigger before a test reads it.
    bool Fired(const char* trigger) const { return root->GetComponent<Animator>()->GetBool(trigger); }

    // A swipe with one finger from `from` to `to` taking `seconds` (0: the next frame, with
    // the game's clock standing still, so no time passes between down and up).
    void Swipe(Vector2 from, Vector2 to, float seconds) {
        if (seconds <= 0.f) {
            // Down and up are then read at the same game time. The recorded interval must come out
            // as one frame, not zero, because the side force divides by it.
            Time::SetTimeScale(0.f);
            InputFeed::PointerDown(0, from);
            Run(1);
            InputFeed::PointerUp(0, to);
            Run(1);
            // Without this the clock, the delayed calls and the arms would stand still for the
            // rest of the test.
            Time::SetTimeScale(1.f);
            return;
        }
        InputFeed::PointerDown(0, from);
        Run(1);
        // The frame that reads the down and the one that reads the up lie exactly this many frames
        // apart. For 0.3 s that is 15: the down, 14 moves, then the up, which alone reaches the
        // end point.
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 1; i < frames; ++i) {
            InputFeed::PointerMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / frames));
            Run(1);
        }
        InputFeed::PointerUp(0, to);
        Run(1);
    }

    GameObject* root = nullptr;
    BasketBaller* game = nullptr;
    int money = 0;
};

// --- The clock, the pay and the exit --------------------------------------------------------

TEST_F(Court, noBasketInFiftySecondsPaysNothingThenEndsAndLeaves) {
    game->StartGame();
    // Stops half a second short of the 50 s clock, where the game must still be running.
    RunSeconds(49.5f);
    EXPECT_TRUE(game->gameOn);
    RunToClock(0);
    EXPECT_FALSE(game->gameOn);
    EXPECT_FALSE(game->CanThrow);
    EXPECT_EQ(game->countTxt->text(), "0s");
    EXPECT_EQ(bank->MyMoney, money);
    // 98 frames reach 1.96 s and 4 more reach 2.04 s, which brackets the 2 s delay of the arms'
    // ending. The two waits after that bracket the exit in the same way, at 4.94 s and 5.08 s.
    RunSeconds(1.96f);
    EXPECT_FALSE(Fired("GameEnd")) << "not before 2 s";
    RunSeconds(0.08f);
    EXPECT_TRUE(Fired("GameEnd"));
    RunSeconds(2.9f);
    EXPECT_TRUE(root->activeSelf()) << "the exit comes 5 s after the end";
    RunSeconds(0.14f);  // each of the three delayed calls on the way may land a frame late
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 1.f) << "the HUD is back";
    EXPECT_TRUE(player->gameObject()->activeSelf());
    // Leaving has wound the clock back to its full 50 s for the next game.
    EXPECT_EQ(game->timer, 50);
    EXPECT_EQ(bank->MyMoney, money);
}

TEST_F(Court, aBasketWithOneSecondLeftGivesFourAndPopsTheClock) {
    game->StartGame();
    // The last second is the tightest moment for a basket: 1 + 3 gives 4, and the game goes on.
    RunToClock(1);
    Basket();
    EXPECT_EQ(game->timer, 4);
    EXPECT_EQ(game->countTxt->text(), "4s");
    EXPECT_EQ(game->scoreTxt->text(), "1");
    Transform* holder = game->countTxt->transform()->parent();
    // The pop is immediate, a quarter larger, and is gone again within 0.22 s.
    EXPECT_FLOAT_EQ(holder->localScale().x, 1.25f);
    RunSeconds(0.22f);
    EXPECT_FLOAT_EQ(holder->localScale().x, 1.f);
    RunToClock(0);
    // One basket is worth 15.
    EXPECT_EQ(bank->MyMoney, money + 15);
}

TEST_F(Court, sevenBasketsPayAtOnceAndTheCountShowsEachStep) {
    game->StartGame();
    Run(5);
    for (int i = 0; i < 7; ++i) Basket();
    const int clock = game->timer;
    // Five frames are only 0.1 s, so no second has been taken off yet and the clock reads 71.
    EXPECT_EQ(clock, 50 + 21) << "each basket adds 3 s";
    // From here single frames are run until the game ends, so the end time taken below is right to
    // the frame.
    RunToClock(1);
    Run(1);
    while (game->gameOn) Run(1);
    EXPECT_EQ(bank->MyMoney, money + 105) << "paid in one go at the end";
    const float end = Time::time();
    std::vector<std::pair<float, std::string>> shown;
    // 300 frames are 6 s. The seventh step is due at 3 + 6 x 0.2 = 4.2 s, so the window also
    // covers the exit at 5 s, which must not change the text.
    for (int i = 0; i < 300; ++i) {
        const std::string before = game->rewardTxt->text();
        Run(1);
        // Only changes of the text are kept, each with its time since the end, so the list holds
        // one entry for each counted step.
        if (game->rewardTxt->text() != before) shown.push_back({Time::time() - end, game->rewardTxt->text()});
    }
    ASSERT_EQ(shown.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shown[i].second, std::to_string(15 * (i + 1)));
        // Each delayed call may land a frame late on the stepped clock.
        if (i == 0) { EXPECT_NEAR(shown[i].first, 3.f, 2.5f * kDt) << "the first basket 3 s after the end"; }
        if (i > 0) { EXPECT_NEAR(shown[i].first - shown[i - 1].first, 0.2f, 1.1f * kDt) << "then one every 0.2 s"; }
    }
    EXPECT_EQ(bank->MyMoney, money + 105) << "the count pays nothing more";
}

TEST_F(Court, aBasketAfterTheEndScoresNothing) {
    game->StartGame();
    Run(5);
    Basket();
    RunToClock(0);
    EXPECT_EQ(bank->MyMoney, money + 15);
    // The ball can still fall through the hoop once time is up; score, clock and pay must all stay
    // as they were.
    Basket();
    EXPECT_EQ(game->score, 1);
    EXPECT_EQ(game->timer, 0);
    EXPECT_EQ(game->scoreTxt->text(), "1");
    // Long enough for the count and the exit to pass, after which the counted reward is back at 0.
    RunSeconds(6.f);
    EXPECT_EQ(game->reward, 0) << "counted and reset";
    EXPECT_EQ(bank->MyMoney, money + 15);
}

TEST_F(Court, aRealBallDroppedThroughTheHoopScores) {
    game->StartGame();
    Run(2);
    // Taken off the hand with its world position kept, then made dynamic, so gravity alone moves
    // it.
    game->ball->transform()->SetParent(nullptr, true);
    game->ball->SetIsKinematic(false);
    // A fall of 1 m takes about 0.45 s, well inside the second that is run.
    game->ball->transform()->SetPosition(root->transform()->position() + Vector3(0.f, 1.f, 0.f));
    RunSeconds(1.f);
    EXPECT_EQ(game->score, 1);
    // One second has ticked away and the basket added three: 50 - 1 + 3 = 52.
    EXPECT_EQ(game->timer, 52);
}

// --- Swipes ---------------------------------------------------------------------------------

struct SwipeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    float fromY, toY;    // fractions of the screen height
    float dx;            // pixels to the right
    float seconds;
    float upOverPower;   // the expected upward force over power; NAN: only bounded
};
// With a power of 300, half the screen in 0.3 s gives an upward force of 300, the same swipe in
// 0.6 s about 273, and the whole screen 400. The rows with NAN have no upward travel to compute a
// force from, so they are only held between limits.
const SwipeCase kSwipes[] = {
    {"halfTheScreenInPointThreeThrowsAtPower", 0.2f, 0.7f, 0.f, 0.3f, 1.f},
    {"halfTheScreenInPointSixIsSoftened", 0.2f, 0.7f, 0.f, 0.6f, 1.f / 1.1f},
    {"theWholeScreenThrowsHigher", 0.f, 1.f, 0.f, 0.3f, 1.f + 100.f / 300.f},
    {"downwardIsNoHarderThanAFlick", 0.8f, 0.2f, 0.f, 0.3f, NAN},
    {"flatIsNoHarderThanAFlick", 0.5f, 0.5f, 200.f, 0.3f, NAN},
    {"zeroDurationCountsAsOneFrame", 0.2f, 0.7f, 50.f, 0.f, 1.f},
};

class Swipes : public Court, public testing::WithParamInterface<SwipeCase> {};

TEST_P(Swipes, setTheThrowsForces) {
    const SwipeCase& c = GetParam();
    game->StartGame();
    Run(2);
    const float h = static_cast<float>(Screen::height());
    Swipe({400.f, c.fromY * h}, {400.f + c.dx, c.toY * h}, c.seconds);
    ASSERT_FALSE(game->CanThrow) << "the swipe threw";
    // A swipe that took no time is recorded as lasting one frame.
    EXPECT_NEAR(game->timeInterval, c.seconds > 0.f ? c.seconds : kDt, 1e-3f);
    // Worked out again from the values the game recorded, so this ties ThrowForce to the swipe;
    // the table's ratio below checks the size itself.
    const float up = BasketBaller::UpwardForce(game->power, game->forwardPower, game->timeInterval);
    const Vector3 force = game->ThrowForce();
    EXPECT_TRUE(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z));
    EXPECT_FLOAT_EQ(force.y, up);
    // The direction runs against the finger: a swipe to the right gives a negative x here and a
    // positive side force.
    EXPECT_NEAR(game->currentForce.x, -game->direction.x / game->timeInterval, 1e-3f);
    if (!std::isnan(c.upOverPower)) {
        EXPECT_NEAR(up / game->power, c.upOverPower, 1e-3f);
    } else {
        // A flick: the shortest upward swipe there is.
        const float flick = BasketBaller::UpwardForce(game->power, h, c.seconds > 0.f ? c.seconds : kDt);
        // Flat and downward swipes must stay within the force of the smallest upward one, and the
        // lower limit still lifts the ball.
        EXPECT_LE(up, flick + 1e-3f);
        EXPECT_GE(up, BasketBaller::kLowestUp);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Swipes, testing::ValuesIn(kSwipes),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Court, theReleaseThrowsTheBallFromTheHandWithOneStepsForce) {
    game->StartGame();
    Run(2);
    const float h = static_cast<float>(Screen::height());
    Swipe({600.f, 0.2f * h}, {640.f, 0.7f * h}, 0.3f);
    // The force acts for one physics step, so the speed it gives is force x 0.02 / 0.6: a force of
    // 300 becomes 10 m/s.
    const Vector3 expected = game->ThrowForce() * (kDt / game->ball->mass());
    // Waits up to 1.2 s for the animation event, since the swipe only starts the arms and the ball
    // leaves later.
    for (int i = 0; i < 60 && game->ball->isKinematic(); ++i) Run(1);
    ASSERT_FALSE(game->ball->isKinematic()) << "the release event came";
    EXPECT_EQ(game->ball->transform()->parent(), nullptr) << "off the hand";
    Run(1);
    const Vector3 v = game->ball->velocity();
    EXPECT_NEAR(v.z, expected.z, 0.15f * std::abs(expected.z) + 0.05f);
    // Leaves room for three steps of gravity, about 0.59 m/s, and 0.5 more.
    EXPECT_GT(v.y, expected.y - 9.81f * 3 * kDt - 0.5f);
    EXPECT_GT(v.x, 0.f) << "a swipe to the right throws to the right";
}

TEST_F(Court, noThrowWithinTwoSecondsOfTheLast) {
    game->StartGame();
    Run(2);
    const float h = static_cast<float>(Screen::height());
    Swipe({600.f, 0.2f * h}, {600.f, 0.7f * h}, 0.2f);
    // This time changes only when a swipe is accepted, so the test uses it to tell an ignored
    // swipe from a throw.
    const float first = game->touchTimeFinish;
    // The second swipe ends about 1.7 s after the first and is refused. The third begins after
    // about 2.1 s and is accepted.
    RunSeconds(1.5f);
    Swipe({600.f, 0.2f * h}, {600.f, 0.6f * h}, 0.2f);
    EXPECT_FLOAT_EQ(game->touchTimeFinish, first) << "ignored";
    RunSeconds(0.4f);
    Swipe({600.f, 0.2f * h}, {600.f, 0.6f * h}, 0.2f);
    EXPECT_GT(game->touchTimeFinish, first + 2.f);
}

TEST_F(Court, noSwipeBeforeTheStartNorAfterTheEnd) {
    const float h = static_cast<float>(Screen::height());
    Swipe({600.f, 0.2f * h}, {600.f, 0.7f * h}, 0.2f);
    // CanThrow is already true before the start, so it cannot be what holds this swipe back.
    EXPECT_TRUE(game->CanThrow) << "nothing thrown before the start";
    EXPECT_FALSE(Fired("Throw"));
    game->StartGame();
    RunToClock(0);
    // Past the ending of the arms at 2 s but before the exit at 5 s, so the court is still active
    // when the finger comes down.
    RunSeconds(2.5f);
    Swipe({600.f, 0.2f * h}, {600.f, 0.7f * h}, 0.2f);
    EXPECT_FALSE(game->CanThrow);
    // Still at its initial value: neither of the two swipes was recorded.
    EXPECT_FLOAT_EQ(game->touchTimeFinish, 0.f);
}

TEST_F(Court, theTrailFollowsTheFingerAndClearsASecondAfter) {
    game->StartGame();
    Run(2);
    Camera* camera = game->cam.get();
    InputFeed::PointerDown(0, {300.f, 100.f});
    Run(1);
    EXPECT_TRUE(game->line->gameObject()->activeSelf());
    InputFeed::PointerMove(0, {320.f, 300.f});
    Run(1);
    // The trail sits under the finger at a fixed depth in front of the camera.
    const Vector3 want = camera->ScreenToWorldPoint({320.f, 300.f, BasketBaller::kTrailDepth});
    EXPECT_LT(Vector3::Distance(game->line->transform()->position(), want), 1e-3f);
    InputFeed::PointerUp(0, {320.f, 400.f});
    Run(1);
    // 0.9 s and then 1.1 s after the release bracket the one second that the trail stays.
    RunSeconds(0.9f);
    EXPECT_TRUE(game->line->gameObject()->activeSelf());
    RunSeconds(0.2f);
    EXPECT_FALSE(game->line->gameObject()->activeSelf());
}

TEST_F(Court, theCanvasFitsTheScreensShape) {
    const float aspect = static_cast<float>(Screen::width()) / Screen::height();
    const Vector2 size = game->myCanvas->sizeDelta();
    // The width follows the screen and the height is fixed: a screen twice as wide as high gives
    // 17 by 8.285.
    EXPECT_NEAR(size.x, aspect * 10.f - 3.f, 1e-4f);
    EXPECT_NEAR(size.y, 8.285f, 1e-4f);
}

// --- The throw's force, the end of the game and a second game ------------------------------------

TEST_F(Court, theThrowForceFollowsTheAimAndTheSideSpeed) {
    // Turning the aim shows that the force follows its axes, not the world's. Forward is now +x
    // and right is -z, so the expected force is (200, 300, -3). The y of currentForce plays no
    // part in it.
    root->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));  // aim along +x
    game->forwardPower = 2.f;
    game->timeInterval = 0.3f;
    game->currentForce = {1.5f, 3.f};
    const Vector3 f = game->ThrowForce();
    const Transform* aim = game->dir.get();
    const Vector3 expected = Vector3::up * game->power + aim->forward() * (game->power / 1.5f) +
                             aim->right() * (1.5f * game->powX);
    EXPECT_LT(Vector3::Distance(f, expected), 1e-3f) << f.x << " " << f.y << " " << f.z;
}

TEST_F(Court, theReleaseStartsFromRestAndTheWindPushesTheFlyingBall) {
    game->wind = 2.f;
    Rigidbody* b = game->ball.get();
    // The body is made dynamic just long enough to take a speed, then held again as in the hand.
    b->SetIsKinematic(false);
    b->SetVelocity({5.f, 5.f, 5.f});  // left over from the last throw
    b->SetIsKinematic(true);
    game->forwardPower = 2.f;
    game->timeInterval = 0.3f;
    game->currentForce = Vector2::zero;
    const Vector3 push = game->ThrowForce();
    // Called directly with the swipe values set by hand, so neither touches nor arms affect the
    // result.
    game->ShootBall();
    Run(1);
    // The push (0, 300, 200) plus a wind of 2 along the aim, over one step, gives (0, 10, 6.73);
    // gravity takes about 0.2 off the height. Any of the old speed of 5 left over would miss this
    // by far.
    const Vector3 expected = (push + root->transform()->forward() * game->wind) * (kDt / b->mass()) +
                             Vector3::up * (-9.81f * kDt);
    const Vector3 v = b->velocity();
    EXPECT_LT(Vector3::Distance(v, expected), 0.05f) << v.x << " " << v.y << " " << v.z << " / " << expected.x << " " << expected.y << " " << expected.z;
    game->wind = 0.f;
}

TEST_F(Court, aThrowAsTheClockRunsOutLeavesThrowsOff) {
    game->StartGame();
    RunToClock(1);
    const float h = static_cast<float>(Screen::height());
    Swipe({600.f, 0.2f * h}, {600.f, 0.7f * h}, 0.2f);
    ASSERT_FALSE(game->CanThrow);
    // Runs past both the end of the clock and the 2 s pause after the throw, whose end must not
    // allow throwing in a finished game.
    RunSeconds(2.5f);
    EXPECT_FALSE(game->gameOn);
    EXPECT_FALSE(game->CanThrow) << "the pause after the last throw does not open throws again";
}

// The arms end the game in a pose with no way out; the next game must start from the hold.
TEST_F(Court, aSecondGameThrowsAgain) {
    auto ctl = std::make_shared<AnimatorController>("Arms With Done");
    ctl->AddTrigger("Throw").AddTrigger("GameEnd");
    auto release = AnimationClip::Create("Throw", 0.5f);
    release->AddEvent(0.6f, "ShootBall");
    auto& base = ctl->AddLayer("Base");
    base.AddState("Hold").AddTransition("Throw").If("Throw").Duration(0);
    base.AddState("Throw", release).AddTransition("Hold").ExitTime(1.f).Duration(0);
    // Reached from any state and with no transition out, so arms that were not reset would stay
    // here and never play the throw in the second game.
    base.AddAnyStateTransition("Done").If("GameEnd").Duration(0);
    base.AddState("Done");
    ctl->AddLayer("Waiting").AddState("Idle");
    root->GetComponent<Animator>()->SetRuntimeAnimatorController(ctl);
    game->StartGame();
    RunToClock(0);
    // Passes the exit at 5 s, which switches the court off.
    RunSeconds(5.5f);
    ASSERT_FALSE(root->activeSelf()) << "left";
    ui->StartMiniGame(true);
    Run(1);
    // Puts the ball in its held state, so the wait below can only end through the second game's
    // release.
    game->ball->SetIsKinematic(true);
    game->StartGame();
    Run(2);
    const float h = static_cast<float>(Screen::height());
    Swipe({600.f, 0.2f * h}, {600.f, 0.7f * h}, 0.2f);
    for (int i = 0; i < 60 && game->ball->isKinematic(); ++i) Run(1);
    EXPECT_FALSE(game->ball->isKinematic()) << "the second game's throw released the ball";
}

}  // namespace
