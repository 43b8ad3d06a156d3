// The bowling lane on a small alley: the two timed taps, the release and its comment, spin,
// the first pin contact, the result and its pay, quitting, and the lane's lights.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "activities/BowlingMGR.h"
#include "activities/BowlingVrel.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Screen.h"
#include "interface/HudFixture.h"

namespace {

// One step serves both as the frame time and as the fixed physics time, so a frame count converts
// straight into seconds: 50 frames are one second.
constexpr float kDt = 0.02f;
constexpr float kPi = std::numbers::pi_v<float>;

// The alley: a lane running along the manager's forward (+z here), ten pins in their triangle
// 16 m down it, a bowler whose throw releases the ball half way through, a ball that reports
// its first pin, the interface and camera animators, the hint, the lights and the idle look.
class Alley : public HudFixture {
protected:
    // Builds the whole scene in code and leaves the lane switched off, so that a test's first Open
    // is a real activation. The interface is built first because later steps use its ui and bank.
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        // A fixed seed makes the coin flipped at the release repeatable from run to run.
        Random::InitState(48);
        Time::SetFixedDeltaTime(kDt);
        BuildHud();
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bankObj->AddComponent<AudioManager>();
        fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
        // Log lines are collected because some tests read the manager's hit reports, such as "H1",
        // from them.
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.push_back(text); });

        lane = GameObject::Create("Bowling");
        // With the lane at the origin and unturned, local positions of its children equal world
        // positions. Tests rely on this when they expect the bowler at {0, 0, -1}.
        lane->transform()->SetPosition({0.f, 0.f, 0.f});
        GameObject* floor = Child("Lane");
        floor->transform()->SetLocalPosition({0.f, -0.1f, 9.f});
        // The box is 0.2 thick and centred at y = -0.1, so its top is at y = 0. Centred at z = 9
        // and 24 long, it runs from z = -3 to 21, under both the bowler and the last pin row.
        floor->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({2.f, 0.2f, 24.f}); });

        std::vector<Ref<Transform>> pinRefs;
        // Rows hold 1, 2, 3 and 4 pins, filled from the front, so index 0 is the head pin and
        // index 4 is the middle of the third row.
        for (int row = 0, n = 0; row < 4; ++row) {
            for (int k = 0; k <= row; ++k, ++n) {
                GameObject* pin = Child("Pin");
                // A row is centred by shifting it half its width: row 2 gives x = -0.3, 0 and 0.3
                // at z = 16.52. The height 0.19 is half of the 0.38 capsule, which puts its foot
                // on the floor.
                pin->transform()->SetLocalPosition({(k - row * 0.5f) * 0.3f, 0.19f, 16.f + row * 0.26f});
                pin->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                    c.SetRadius(0.06f);
                    c.SetHeight(0.38f);
                });
                pin->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetMass(1.5f); });
                pinRefs.push_back(pin->transform());
            }
        }
        GameObject* ballObj = Child("Ball");
        ballObj->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.11f); });
        // A rolling ball spins fast: 13 m/s on a 0.11 m ball is over 100 rad/s.
        ball = ballObj->AddComponent<Rigidbody>([](Rigidbody& b) {
            b.SetMass(6.f);
            b.SetMaxAngularVelocity(200.f);
        });
        // The same component type sits on the ball and on the bowler. This one is kept because its
        // canHit flag tells whether a pin contact has been taken.
        ballRelay = ballObj->AddComponent<BowlingVrel>();

        GameObject* bowlerObj = Child("Bowler");
        bowlerObj->transform()->SetLocalPosition({0.f, 0.f, -1.f});
        auto ctl = std::make_shared<AnimatorController>("Bowler");
        ctl->AddTrigger("Throw").AddInt("React");
        auto throwClip = AnimationClip::Create("Throw", 1.f);
        // The event comes 0.5 s into a 1 s clip, so the release follows the throw by about 25
        // frames. Tests that quit before or after the release count on this gap.
        throwClip->AddEvent(0.5f, "SpawnBall");
        auto& base = ctl->AddLayer("Base");
        // Zero-length transitions avoid blending, so a state's name can be checked as soon as the
        // change happens.
        base.AddState("Idle").AddTransition("Throw").If("Throw").Duration(0);
        base.AddState("Throw", throwClip).AddTransition("Idle").ExitTime(1.f).Duration(0);
        bowler = bowlerObj->AddComponent<Animator>();
        bowler->SetRuntimeAnimatorController(ctl);
        bowlerObj->AddComponent<BowlingVrel>();
        GameObject* hand = Child("Hand Ball");
        // Child has already put the hand ball under the lane. It is moved under the bowler before
        // its local position is set, so that the offset is relative to the bowler.
        hand->transform()->SetParent(bowlerObj->transform(), false);
        hand->transform()->SetLocalPosition({0.2f, 0.3f, 0.6f});

        auto uiCtl = std::make_shared<AnimatorController>("Lane UI");
        // This controller has no transitions. It only stores the number that the manager sets, for
        // tests to read back.
        uiCtl->AddInt("state");
        uiCtl->AddLayer("Base").AddState("Hidden");
        uiAnim = Rect("Lane Interface")->AddComponent<Animator>();
        uiAnim->SetRuntimeAnimatorController(uiCtl);
        auto camCtl = std::make_shared<AnimatorController>("Lane Camera");
        // No transition consumes these triggers, so once set they stay set and GetBool can still
        // see them many frames later.
        camCtl->AddTrigger("throw").AddTrigger("Cheer");
        camCtl->AddLayer("Base").AddState("Behind");
        camAnim = Child("Lane Camera")->AddComponent<Animator>();
        camAnim->SetRuntimeAnimatorController(camCtl);

        showStuff = GameObject::Create("Idle Lane");
        spin = Rect("Spin Hint");
        spin->SetActive(false);
        banner = Rect("Strike");
        banner->SetActive(false);
        // The loop variable is a reference to the pointer, so the assignment fills the array
        // itself.
        for (GameObject*& l : lamps) {
            l = Child("Lane Light");
        }
        mgr = lane->AddComponent<BowlingMGR>([&](BowlingMGR& m) {
            m.player = bowler;
            m.uiAnim = uiAnim;
            m.cam = camAnim;
            m.ball = ball;
            m.pins = pinRefs;
            m.fakeBall = hand->transform();
            m.showStuff = showStuff;
            m.spinTxts = spin;
            m.lights = {lamps[0], lamps[1]};
            m.strikeBanner = banner;
            m.angleSelector = Rect("Aim Marker")->GetComponent<RectTransform>();
            m.powSelector = Rect("Power Bar")->GetComponent<RectTransform>();
            m.scoreTxt = Label("Lane Text");
        });
        // Done last, once the manager and its children are in place; opening the mini game then
        // switches the lane on.
        lane->SetActive(false);
        ui->currentMiniGame = lane;
        // Pay is checked as a difference from this starting balance, so the tests don't depend on
        // what the bank begins with.
        money = bank->MyMoney;
    }

    GameObject* Child(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(lane->transform(), false);
        return go;
    }
    // Opens through the interface as the game does, then runs one frame so that the activation can
    // take effect. That frame counts towards the delays measured afterwards.
    void Open() {
        ui->StartMiniGame(true);
        Run(1);
    }
    void Run(int frames) { Step(frames, kDt); }
    // Rounds to the nearest frame, since truncating a quotient that falls just under a whole
    // number would lose one.
    void RunSeconds(float s) { Run(static_cast<int>(std::lround(s / kDt))); }
    // A tap costs two frames, one with the pointer down and one after it is lifted, which matters
    // when adding up times.
    void Tap(float x, float y = 300.f) {
        InputFeed::PointerDown(1, {x, y});
        Run(1);
        InputFeed::PointerUp(1, {x, y});
        Run(1);
    }
    // A tap in the frame where the swing's phase reaches `phase`.
    void TapAtPhase(float phase) {
        // The phase is set one frame's advance short, so the update in the frame of the press
        // brings it to the wanted value. Each call overwrites the phase, which makes two taps in a
        // row independent of each other.
        mgr->t = phase - kDt * mgr->difficulty;
        Tap(200.f);
    }
    // Lays the first n pins flat; n must not exceed the ten pins of the alley.
    void KnockDown(int n) {
        for (int i = 0; i < n; ++i) {
            mgr->pins[static_cast<std::size_t>(i)]->SetRotation(Quaternion::Euler(90.f, 0.f, 0.f));
            // A kinematic body ignores gravity and pushes, so the pin keeps the pose given here
            // until the manager moves it.
            mgr->pins[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>()->SetIsKinematic(true);
        }
    }
    const std::string& LaneText() const { return mgr->scoreTxt->text(); }

    GameObject* lane = nullptr;
    BowlingMGR* mgr = nullptr;
    Rigidbody* ball = nullptr;
    BowlingVrel* ballRelay = nullptr;
    Animator* bowler = nullptr;
    Animator* uiAnim = nullptr;
    Animator* camAnim = nullptr;
    FxManager* fx = nullptr;
    GameObject* showStuff = nullptr;
    GameObject* spin = nullptr;
    GameObject* banner = nullptr;
    GameObject* lamps[2] = {};
    std::vector<std::string> logs;
    int money = 0;
};

// --- Opening the lane and the two taps ---------------------------------------------------------

TEST_F(Alley, eachActivationHidesTheIdleLaneAndStartsAThrow) {
    Open();
    EXPECT_FALSE(showStuff->activeSelf());
    EXPECT_EQ(mgr->gameState, BowlingMGR::kIdle);
    EXPECT_EQ(uiAnim->GetInteger("state"), 0);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_TRUE(mgr->fakeBall->gameObject()->activeSelf());
    // With the frame from Open this stops at about 2.92 s, and the next run at about 3.08 s, so
    // the two checks bracket the 3 s wait before aiming.
    RunSeconds(2.9f);
    EXPECT_EQ(mgr->gameState, BowlingMGR::kIdle);
    RunSeconds(0.15f);
    EXPECT_EQ(mgr->gameState, BowlingMGR::kAiming);
    EXPECT_EQ(uiAnim->GetInteger("state"), 1);
    EXPECT_EQ(LaneText(), "Tap to Aim");
    // Quitting while the text reads "Tap to Aim" leaves something to clear, so the second opening
    // proves that the reset runs on every activation and not just once.
    mgr->QuitMiniGame();
    Run(1);
    EXPECT_TRUE(showStuff->activeSelf());
    Open();
    EXPECT_EQ(LaneText(), "") << "cleared again";
    EXPECT_EQ(mgr->gameState, BowlingMGR::kIdle);
}

// Phases are in radians; angle and power are the values that the two taps should freeze.
struct TapCase {
    const char* name;
    float aimPhase, powerPhase;
    float angle, power;
};
// The rows fit angle = 10 sin(phase) and power = 20 + 20 sin(phase). At 3π/2 the sine is -1,
// giving -10 and 0; at 2π it is 0, giving a power of 20.
const TapCase kTaps[] = {
    {"farRightAndTopOfTheBar", kPi / 2, kPi / 2, 10.f, 40.f},
    {"farLeftAndBottomOfTheBar", 3 * kPi / 2, 3 * kPi / 2, -10.f, 0.f},
    {"middleAndHalfTheBar", kPi, 2 * kPi, 0.f, 20.f},
};

class TimedTaps : public Alley, public testing::WithParamInterface<TapCase> {};

TEST_P(TimedTaps, stopTheMarkerAndTheBar) {
    const TapCase& c = GetParam();
    Open();
    RunSeconds(3.1f);
    ASSERT_EQ(mgr->gameState, BowlingMGR::kAiming);
    TapAtPhase(c.aimPhase);
    EXPECT_NEAR(mgr->angle, c.angle, 0.05f);
    // The marker moves ten units per unit of angle, so 10 puts it at x = 100. The tolerance is
    // scaled up by the same ten.
    EXPECT_NEAR(mgr->angleSelector->transform()->localPosition().x, c.angle * 10.f, 0.5f);
    EXPECT_FLOAT_EQ(mgr->angleSelector->transform()->localPosition().y, 2.5f);
    EXPECT_EQ(mgr->gameState, BowlingMGR::kChoosingPower);
    EXPECT_EQ(uiAnim->GetInteger("state"), 2);
    EXPECT_EQ(LaneText(), "Select Power");
    TapAtPhase(c.powerPhase);
    EXPECT_NEAR(mgr->power, c.power, 0.05f);
    // The bar grows five units per unit of power, so full power, 40, is 200 high.
    EXPECT_NEAR(mgr->powSelector->sizeDelta().y, c.power * 5.f, 0.3f);
    EXPECT_EQ(mgr->gameState, BowlingMGR::kThrown);
    EXPECT_EQ(uiAnim->GetInteger("state"), 0);
    EXPECT_TRUE(spin->activeSelf());
}

// The row's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TimedTaps, testing::ValuesIn(kTaps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Alley, theFarRightReleaseRollsOutWithAFirstRowComment) {
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi / 2);
    TapAtPhase(kPi / 2);
    // The wait is capped at 100 frames, or 2 s, so a release that never comes fails the assertion
    // below instead of hanging.
    for (int i = 0; i < 100 && !ball->gameObject()->activeSelf(); ++i) Run(1);
    ASSERT_TRUE(ball->gameObject()->activeSelf()) << "the throw's release";
    EXPECT_FALSE(mgr->fakeBall->gameObject()->activeSelf());
    // Either text is accepted because the coin depends on how many random numbers were drawn
    // before the release. An angle of 10 is wide whichever way it falls.
    EXPECT_TRUE(LaneText() == "LOL Can You even see Vrel" || LaneText() == "Lolololol") << LaneText();
    // Off along the lane's axes: forward power / 3, right angle / 4, down 3 (then physics).
    const Vector3 v = ball->velocity();
    // The ball appears within a frame that may also have simulated it, so the launch values, about
    // 13.33 and 2.5, are checked loosely.
    EXPECT_NEAR(v.z, 40.f / 3.f, 0.5f);
    EXPECT_NEAR(v.x, 10.f / 4.f, 0.3f);
}

struct CommentCase {
    const char* name;
    float angle, power;
    int coin;
    const char* comment;
};
// The rows sit close to the limits. An angle of -5.5 is wide but -5 is only off centre, and 1
// still counts as straight. Power 30.5 is strong, 30 is middling and 20 is weak. A wide angle wins
// over weak power, as the second row shows. Coins up to 5 are heads and 6 upwards are tails.
const CommentCase kComments[] = {
    {"wideHeads", 6.f, 35.f, 5, "LOL Can You even see Vrel"},
    {"wideLeftTails", -5.5f, 10.f, 6, "Lolololol"},
    {"offCentreStrongHeads", 3.f, 31.f, 1, "Goal..!!"},
    {"offCentreStrongTails", -5.f, 40.f, 9, "Easy there vrel!!"},
    {"offCentreMiddling", 2.f, 30.f, 3, "Noice"},
    {"straightStrong", 1.f, 30.5f, 7, "That's the Power!"},
    {"straightMiddling", -0.5f, 20.5f, 2, "Nice Aiming!!!"},
    {"weakHeads", 4.f, 20.f, 4, "You weak bruh!"},
    {"weakStraightTails", 0.f, 0.f, 8, "Eat Much Vrel?"},
};

// Comment is called without a manager object, so these cases need no scene and skip the alley
// fixture.
class Comments : public testing::TestWithParam<CommentCase> {};

TEST_P(Comments, followTheTable) {
    const CommentCase& c = GetParam();
    EXPECT_EQ(BowlingMGR::Comment(c.angle, c.power, c.coin), c.comment);
}

INSTANTIATE_TEST_SUITE_P(Table, Comments, testing::ValuesIn(kComments),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Alley, theReleaseFlipsASeededCoin) {
    Open();
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        mgr->angle = 8.f;
        mgr->power = 30.f;
        // The generator is seeded twice with the same number: first to learn the coin, then so
        // that SpawnBall draws the same one. This holds only while the coin is the first number
        // SpawnBall draws, with the same range.
        Random::InitState(seed);
        const int coin = Random::Range(1, 10);
        Random::InitState(seed);
        mgr->SpawnBall();
        EXPECT_EQ(LaneText(), BowlingMGR::Comment(8.f, 30.f, coin)) << seed;
    }
}

// --- Spin --------------------------------------------------------------------------------------

TEST_F(Alley, tapsSpinTheRollingBallByScreenHalf) {
    Open();
    Tap(100.f);
    EXPECT_FLOAT_EQ(mgr->spin, 0.f) << "no spin before the ball rolls";
    mgr->power = 20.f;
    mgr->SpawnBall();
    // SpawnBall is called directly here, without the power tap that would normally move the state
    // on, so the state is set by hand.
    mgr->gameState = BowlingMGR::kThrown;
    // Positions are taken as fractions of the real width, so the halves are right for any screen
    // size.
    const float w = static_cast<float>(Screen::width());
    Tap(w * 0.75f);
    EXPECT_FLOAT_EQ(mgr->spin, 0.5f);
    Tap(w * 0.75f);
    // Spin goes 0.5, then 1.0 after the second right tap, 0.5 after this left one and 0 after the
    // tap at exactly half the width, which counts as left.
    Tap(w * 0.25f);
    Tap(w * 0.5f);  // the middle is not the right half
    EXPECT_FLOAT_EQ(mgr->spin, 0.f);
    // This leaves the spin at -0.5, and the sideways speed is then compared over half a second to
    // show that the push continues as the ball rolls.
    Tap(w * 0.1f);
    const float x0 = ball->velocity().x;
    RunSeconds(0.5f);
    EXPECT_LT(ball->velocity().x, x0 - 0.1f) << "pushed to the lane's left";
}

// --- Pins: first contact, tilt and down -----------------------------------------------------------

struct TiltCase {
    const char* name;
    float degrees;
    bool hit, down;
};
// The rows bracket the two limits without naming them: a hit begins somewhere between 10 and 20
// degrees, down somewhere between 20 and 45.
const TiltCase kTilts[] = {
    {"tenDegreesIsStanding", 10.f, false, false},
    {"twentyDegreesIsAHitNotDown", 20.f, true, false},
    {"fortyFiveDegreesIsDown", 45.f, true, true},
};

class Tilts : public Alley, public testing::WithParamInterface<TiltCase> {};

TEST_P(Tilts, countAgainstTheTwoThresholds) {
    const TiltCase& c = GetParam();
    Open();
    Transform* pin = mgr->pins[4].get();
    // Made kinematic before it is tilted, so that a pin leaning at 20 degrees neither falls nor
    // rights itself before the count.
    pin->GetComponent<Rigidbody>()->SetIsKinematic(true);
    pin->SetRotation(Quaternion::Euler(c.degrees, 0.f, 0.f));
    // Cleared just before the check, so the last message must come from CheckHits.
    logs.clear();
    mgr->CheckHits();
    EXPECT_EQ(mgr->CountPins(BowlingMGR::kTiltedBelow), c.hit ? 1 : 0);
    EXPECT_EQ(logs.back(), c.hit ? "H1" : "H0");
    EXPECT_EQ(mgr->CountPins(BowlingMGR::kDownBelow), c.down ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Tilts, testing::ValuesIn(kTilts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Alley, theFirstPinContactChecksHitsOnceAndRearmsAfterFourSeconds) {
    Open();
    mgr->power = 40.f;
    mgr->angle = 0.f;
    mgr->SpawnBall();
    logs.clear();
    // At 40 / 3, about 13.3 m/s, the ball needs a little over a second to cover the 16 m or so;
    // 200 frames allow 4 s.
    for (int i = 0; i < 200 && ballRelay->canHit; ++i) Run(1);
    ASSERT_FALSE(ballRelay->canHit) << "the ball met a pin";
    const float met = Time::time();
    // Fifteen frames are 0.3 s, enough for the check due at 0.2 s and for a wrongly repeated one
    // from the same burst of contacts to show up.
    for (int i = 0; i < 15; ++i) Run(1);
    int checks = 0;
    // Only messages of an H followed by a digit count as hit reports. The cast is needed because
    // isdigit is undefined for negative char values.
    for (const std::string& l : logs) checks += l.size() >= 2 && l[0] == 'H' && std::isdigit(static_cast<unsigned char>(l[1]));
    EXPECT_EQ(checks, 1) << "once, 0.2 s after the contact";
    while (!ballRelay->canHit && Time::time() - met < 5.f) Run(1);
    EXPECT_NEAR(Time::time() - met, 4.f, 0.05f);
}

struct ResultCase {
    const char* name;
    int down;
    int react;
    bool strike;
};
// Eight and seven pins sit on either side of the limit between the happy reaction, 1, and the sad
// one, 2. Ten pins pay 50 and also raise the strike banner.
const ResultCase kResults[] = {
    {"tenIsAStrike", 10, 1, true},
    {"eightIsHappy", 8, 1, false},
    {"sevenIsSad", 7, 2, false},
    {"noneIsSadAndUnpaid", 0, 2, false},
};

class Results : public Alley, public testing::WithParamInterface<ResultCase> {};

TEST_P(Results, payFivePerPinAndReact) {
    const ResultCase& c = GetParam();
    Open();
    // The bowler is moved off its spot first, otherwise the later check that it was put back would
    // pass without anything happening.
    bowler->transform()->SetPosition({3.f, 0.f, 4.f});
    KnockDown(c.down);
    mgr->CheckScore();
    EXPECT_EQ(LaneText(), "Pins: " + std::to_string(c.down) + "\nReward : " + std::to_string(c.down * 5) + " $");
    EXPECT_EQ(bank->MyMoney, money + 5 * c.down);
    EXPECT_EQ(bowler->GetInteger("React"), c.react);
    EXPECT_EQ(ui->actionText->text() == "STRIKE!!!", c.strike);
    EXPECT_EQ(banner->activeSelf(), c.strike);
    // The camera cheers for every result, even when no pin fell.
    EXPECT_TRUE(camAnim->GetBool("Cheer"));
    EXPECT_LT(Vector3::Distance(bowler->transform()->position(), {0.f, 0.f, -1.f}), 1e-4f) << "back on the spot";
    EXPECT_FALSE(spin->activeSelf());
    RunSeconds(3.1f);
    EXPECT_EQ(bowler->GetInteger("React"), 0) << "the next throw";
    EXPECT_EQ(mgr->CountPins(BowlingMGR::kDownBelow), 0) << "pins stood up again";
    EXPECT_FALSE(banner->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, Results, testing::ValuesIn(kResults),
                         [](const auto& i) { return std::string(i.param.name); });

// --- A whole throw, quitting and the lights -------------------------------------------------------

TEST_F(Alley, aStraightHardThrowPaysForThePinsThatReallyFell) {
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi);          // straight
    TapAtPhase(kPi / 2);      // full power
    // Times run from the power tap: the camera moves at 3 s and the result comes at 6 s. The runs
    // stop at about 2.8, 3.1, 5.9 and 6.2 s, just before and just after each.
    RunSeconds(2.8f);
    EXPECT_FALSE(camAnim->GetBool("throw"));
    RunSeconds(0.3f);
    EXPECT_TRUE(camAnim->GetBool("throw")) << "3 s after the throw";
    RunSeconds(2.8f);
    // Searching backwards from position 0 can only match at the start, so this means that the text
    // does not yet begin with "Pins: ".
    EXPECT_TRUE(LaneText().rfind("Pins: ", 0) != 0) << "not yet";
    RunSeconds(0.3f);
    // The pins are counted again shortly after the payment, so the comparison relies on them
    // having settled by the time the result was taken.
    const int fell = mgr->CountPins(BowlingMGR::kDownBelow);
    EXPECT_GT(fell, 0) << "a straight hard ball knocks some down";
    EXPECT_EQ(LaneText(), "Pins: " + std::to_string(fell) + "\nReward : " + std::to_string(fell * 5) + " $");
    EXPECT_EQ(bank->MyMoney, money + 5 * fell);
}

TEST_F(Alley, quittingCancelsEveryPendingCall) {
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi);
    TapAtPhase(kPi / 2);
    // The ball has rolled for about half a second by now, some 6.7 m at full power, so it has not
    // reached the pins.
    RunSeconds(1.f);  // released; the camera move and the result are pending
    bowler->transform()->SetPosition({2.f, 0.f, 3.f});
    mgr->QuitMiniGame();
    EXPECT_EQ(mgr->gameState, BowlingMGR::kIdle);
    EXPECT_LT(Vector3::Distance(bowler->transform()->position(), {0.f, 0.f, -1.f}), 1e-4f);
    EXPECT_FALSE(lane->activeSelf());
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 1.f);
    // A copy, not a reference: LaneText returns the label's own string, which would follow any
    // later change and make the comparison below meaningless.
    const std::string text = LaneText();
    // Twelve seconds outlast the start, camera, result and rearming delays, so a call that
    // survived the quit would have shown its effect.
    RunSeconds(12.f);
    EXPECT_FALSE(camAnim->GetBool("throw"));
    EXPECT_EQ(LaneText(), text);
    EXPECT_EQ(bank->MyMoney, money);
    EXPECT_TRUE(ballRelay->canHit);
    EXPECT_FALSE(mgr->IsInvoking("StartGame") || mgr->IsInvoking("ShowGameUI") || mgr->IsInvoking("CheckScore"));
}

TEST_F(Alley, theLightsAreOnAtNightOnly) {
    fx->IsDay = false;
    Open();
    EXPECT_TRUE(lamps[0]->activeSelf());
    EXPECT_TRUE(lamps[1]->activeSelf());
    // The lane is closed and a frame run before the flag changes, so that the second Open is a new
    // activation under daylight.
    mgr->QuitMiniGame();
    Run(1);
    fx->IsDay = true;
    Open();
    EXPECT_FALSE(lamps[0]->activeSelf());
    EXPECT_FALSE(lamps[1]->activeSelf());
}

// Quitting while the bowler is winding up: coming back must not roll the old throw.
TEST_F(Alley, quittingMidThrowComesBackToARestingLane) {
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi);
    TapAtPhase(kPi / 2);
    ASSERT_EQ(mgr->gameState, BowlingMGR::kThrown);
    ASSERT_TRUE(spin->activeSelf());
    // Five frames are 0.1 s, well short of the release at 0.5 s.
    Run(5);  // the bowler is in the throw, the release still to come
    mgr->QuitMiniGame();
    Run(2);
    Open();
    // One second is long enough for a resumed throw to reach its release, yet short of the 3 s
    // after which aiming would begin and set the text.
    RunSeconds(1.f);
    EXPECT_FALSE(ball->gameObject()->activeSelf()) << "no ball rolls before the aim";
    EXPECT_TRUE(mgr->fakeBall->gameObject()->activeSelf());
    EXPECT_FALSE(spin->activeSelf()) << "the spin hint is for a rolling ball";
    EXPECT_EQ(LaneText(), "");
    EXPECT_TRUE(bowler->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(Alley, quittingWithTheCameraDownTheLaneBringsItBackBehind) {
    // The fixture's camera has a single state and could not show a move, so this controller adds a
    // real transition driven by the trigger.
    auto ctl = std::make_shared<AnimatorController>("Moving Camera");
    ctl->AddTrigger("throw").AddTrigger("Cheer");
    auto& base = ctl->AddLayer("Base");
    base.AddState("Behind").AddTransition("Down The Lane").If("throw").Duration(0);
    base.AddState("Down The Lane");
    camAnim->SetRuntimeAnimatorController(ctl);
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi);
    TapAtPhase(kPi / 2);
    // Past the camera move at 3 s but well before the result at 6 s, so the quit happens while the
    // camera is down the lane.
    RunSeconds(3.3f);
    ASSERT_TRUE(camAnim->GetCurrentAnimatorStateInfo(0).IsName("Down The Lane"));
    mgr->QuitMiniGame();
    Run(2);
    Open();
    Run(2);
    EXPECT_TRUE(camAnim->GetCurrentAnimatorStateInfo(0).IsName("Behind"));
}

// The release on a lane turned a quarter round: forward power / 3, right angle / 4, down 3.
TEST_F(Alley, theReleaseUsesTheLanesOwnAxes) {
    // After a quarter turn the lane's axes no longer match the world's, so a release computed
    // along world axes would fail here.
    lane->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    Open();
    mgr->angle = 8.f;
    mgr->power = 30.f;
    mgr->SpawnBall();
    // Read straight after the release with no frame in between, so neither gravity nor contact has
    // changed it and the tolerance can be tight. Power 30 gives 10 forward and angle 8 gives 2 to
    // the right.
    const Vector3 v = ball->velocity();
    const Transform* l = lane->transform();
    const Vector3 expected = l->forward() * 10.f + l->right() * 2.f - l->up() * 3.f;
    EXPECT_LT(Vector3::Distance(v, expected), 1e-3f) << v.x << " " << v.y << " " << v.z;
}

TEST_F(Alley, theSpinHintPulsesGentlyWhileTheBallRolls) {
    Open();
    RunSeconds(3.1f);
    TapAtPhase(kPi);
    TapAtPhase(kPi / 2);
    // These ten frames, 0.2 s, fall before the release at 0.5 s: the hint is shown from the power
    // tap on and pulses already during the wind-up. Its scale stays between 0.98 and 1.02.
    for (int i = 0; i < 10; ++i) {
        Run(1);
        const float s = spin->transform()->localScale().x;
        EXPECT_NEAR(s, 1.f + std::sin(mgr->t) * 0.02f, 1e-4f);
    }
}

TEST_F(Alley, landingOnTheLaneIsNoPinContact) {
    Open();
    mgr->angle = 0.f;
    // With no power and no angle the ball gets only the downward speed, so it meets the floor and
    // stays far from the pins.
    mgr->power = 0.f;
    mgr->SpawnBall();
    RunSeconds(0.5f);
    EXPECT_LT(ball->velocity().y, 0.5f);
    EXPECT_TRUE(ballRelay->canHit) << "the floor is not a pin";
    EXPECT_FALSE(mgr->IsInvoking("CheckHits"));
}

}  // namespace
