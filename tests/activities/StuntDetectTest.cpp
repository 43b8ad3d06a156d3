#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "activities/Stunt.h"
#include "activities/StuntDetect.h"
#include "activities/StuntManager.h"
#include "director/Bank.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "support/EngineFixture.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleParent.h"

// The stunt scorer on a car body whose motion the test sets each physics step: the car's root
// is switched off, so the wheels-down count, slide, speed and spin are exactly what the test
// writes, and the body only spins as told.

namespace {

constexpr float kStep = 0.02f;
constexpr float kK = 2.f;  // the step factor at a 0.02 s step
constexpr float kDriftRate = 0.2f, kGrace = 80.f, kDriftBoost = 1.f, kJumpRate = 25.f, kJumpBoost = 0.1f;
constexpr float kRollRate = 2.f;

Stunt Flip(const char* name, Vector3 axis, float rate, float precision = 0.8f, float boostAdd = 0.03f) {
    Stunt s;
    s.name = name;
    s.rotationAxis = axis.normalized();
    s.precision = precision;
    s.scoreRate = rate;
    s.angleThreshold = 360.f;
    s.boostAdd = boostAdd;
    return s;
}

// What the car does in one physics step.
struct Motion {
    int grounded = 4;
    float side = 0.f;   // sideways m/s
    float speed = 0.f;  // m/s
    Vector3 spin{};     // rad/s, car axes (and the body's spin, since the body is not turned)
    bool crashing = false;
};

class StuntDetectTest : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        Rates({Flip("Left Roll", {0, 0, 1}, kRollRate), Flip("Front Flip", {1, 0, 0}, 2.5f)});
        car = GameObject::Create("Car");
        body = car->AddComponent<Rigidbody>([](Rigidbody& r) {
            r.SetUseGravity(false);
            r.SetDrag(0.f);
            r.SetAngularDrag(0.f);
            r.SetMaxAngularVelocity(100.f);
        });
        vp = car->AddComponent<VehicleParent>();
        vp->SetEnabled(false);
        vp->groundedWheels = 4;  // standing, until a test says otherwise
        GameObject* e = GameObject::Create("Engine");
        e->transform()->SetParent(car->transform(), false);
        engine = e->AddComponent<Motor>();
        engine->SetEnabled(false);
        engine->boost = 0.f;
        stunt = car->AddComponent<StuntDetect>([&](StuntDetect& s) { s.engine = engine; });
    }

    void Rates(std::vector<Stunt> flips) {
        GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([&](StuntManager& m) {
            m.driftScoreRate = kDriftRate;
            m.driftConnectDelay = kGrace;
            m.driftBoostAdd = kDriftBoost;
            m.jumpScoreRate = kJumpRate;
            m.jumpBoostAdd = kJumpBoost;
            m.stunts = std::move(flips);
        });
    }

    void Hud() {
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        bank->MyMoney = 0;
        GameObject* hud = GameObject::Create("HUD");
        auto widget = [&](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(hud->transform(), false);
            go->AddComponent<RectTransform>();
            return go;
        };
        Text* score = widget("Stunt Score")->AddComponent<Text>();
        Text* name = widget("Stunt Name")->AddComponent<Text>();
        Slider* nos = widget("Nitro")->AddComponent<Slider>();
        ui = hud->AddComponent<UIManager>([&](UIManager& u) {
            u.stuntScoreText = score;
            u.stuntTxt = name;
            u.nosSlider = nos;
        });
        Step(1, kStep);
        ui->lastScore = -1.f;  // "nothing paid yet"
    }

    // n physics steps of the same motion; the car moves along z at `speed`.
    void Drive(int n, Motion m) {
        for (int i = 0; i < n; ++i) {
            vp->groundedWheels = m.grounded;
            vp->localVelocity = {m.side, 0.f, m.speed};
            vp->velMag = std::sqrt(m.side * m.side + m.speed * m.speed);
            vp->localAngularVel = m.spin;
            vp->crashing = m.crashing;
            body->SetAngularVelocity(m.spin);
            body->SetVelocity(Vector3::zero);
            car->transform()->SetPosition(car->transform()->position() + Vector3(0, 0, m.speed * kStep));
            Step(1, kStep);
        }
    }
    // Turns `degrees` about `axis` in the air over 150 steps (5 s at most a second's error).
    void Turn(Vector3 axis, float degrees, int steps = 150) {
        Drive(steps, {.grounded = 0, .speed = 10.f, .spin = axis.normalized() * (degrees * Mathf::Deg2Rad / (steps * kStep))});
    }
    std::string ScoreText() const { return ui->stuntScoreText->text(); }

    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    VehicleParent* vp = nullptr;
    Motor* engine = nullptr;
    StuntDetect* stunt = nullptr;
    UIManager* ui = nullptr;
    Bank* bank = nullptr;
};

// ---- drifts ----------------------------------------------------------------------------------

// 8 m/s sideways at 10 m/s: 0.2 m and 0.2 × 8 × 2 = 3.2 points a step.
TEST_F(StuntDetectTest, aDriftPast30MetresSetsDejaVuAndPaysWhenTheGraceRunsOut) {
    Hud();
    const Motion slide{.side = 8.f, .speed = 6.f};  // speed 10
    Drive(149, slide);                              // 29.8 m
    EXPECT_TRUE(stunt->drifting);
    EXPECT_NEAR(stunt->driftDist, 29.8f, 0.01f);
    EXPECT_FALSE(stunt->dejaVu) << "not past 30 m yet";
    EXPECT_EQ(stunt->stuntString, "Drift: 30 m");
    Drive(26, slide);  // 35 m
    EXPECT_TRUE(stunt->dejaVu);
    EXPECT_EQ(stunt->stuntString, "Drift: 35 m");
    EXPECT_EQ(ui->lastScore, -1.f) << "nothing paid while sliding";
    const float expected = 175 * kDriftRate * 8.f * kK;  // 560

    // Straight on: the grace (80, less 2 a step) keeps the drift 39 more steps.
    const Motion straight{.speed = 10.f};
    Drive(39, straight);
    EXPECT_TRUE(stunt->drifting);
    EXPECT_TRUE(stunt->dejaVu);
    EXPECT_EQ(ui->lastScore, -1.f);
    Drive(1, straight);
    EXPECT_FALSE(stunt->drifting);
    EXPECT_FALSE(stunt->dejaVu);
    EXPECT_NEAR(ui->lastScore, expected, 0.5f);
    EXPECT_EQ(ScoreText(), "Score: 560");
    EXPECT_EQ(bank->MyMoney, 56);
    EXPECT_EQ(stunt->score, 0.f);
    EXPECT_EQ(stunt->stuntString, "");
    // Nitro: 1 × 8 × 0.0002 × 2 per sliding step, and the bar follows.
    EXPECT_NEAR(engine->boost, 175 * kDriftBoost * 8.f * 0.0002f * kK, 1e-4f);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), engine->boost);
}

TEST_F(StuntDetectTest, leavingTheGroundPaysTheDriftAtOnce) {
    Hud();
    Drive(20, {.side = 8.f, .speed = 6.f});
    Drive(1, {.grounded = 0, .side = 8.f, .speed = 6.f});
    EXPECT_FALSE(stunt->drifting);
    EXPECT_NEAR(ui->lastScore, 20 * kDriftRate * 8.f * kK, 0.01f);
    EXPECT_EQ(stunt->driftString, "");
}

// Sliding, a straight moment shorter than the grace, sliding again: one drift, one payment.
TEST_F(StuntDetectTest, aShortStraightMomentInsideTheGraceKeepsOneDrift) {
    Hud();
    Drive(30, {.side = 6.f, .speed = 8.f});
    Drive(30, {.speed = 10.f});
    EXPECT_TRUE(stunt->drifting);
    Drive(30, {.side = 6.f, .speed = 8.f});
    EXPECT_EQ(ui->lastScore, -1.f);
    Drive(41, {.speed = 10.f});
    EXPECT_FALSE(stunt->drifting);
    // Both slides in one score: 60 steps × 0.2 × 6 × 2, and 0.2 m × 131 steps of drift.
    EXPECT_NEAR(ui->lastScore, 60 * kDriftRate * 6.f * kK, 0.01f);
    EXPECT_EQ(bank->MyMoney, 14);
}

// A grace just too short: the same driving makes two drifts.
TEST_F(StuntDetectTest, aStraightLongerThanTheGraceEndsTheDrift) {
    Hud();
    Drive(30, {.side = 6.f, .speed = 8.f});
    Drive(41, {.speed = 10.f});
    EXPECT_NEAR(ui->lastScore, 30 * kDriftRate * 6.f * kK, 0.01f);
    EXPECT_FALSE(stunt->drifting);
}

// A crash while sliding drops the drift: nothing of it is paid once the car drives on.
TEST_F(StuntDetectTest, aCrashMidDriftDropsTheDriftUnpaid) {
    Hud();
    Drive(30, {.side = 8.f, .speed = 6.f});
    Drive(5, {.side = 8.f, .speed = 6.f, .crashing = true});
    EXPECT_FALSE(stunt->drifting);
    EXPECT_EQ(stunt->driftScore, 0.f);
    EXPECT_EQ(stunt->stuntString, "Crashed");
    Drive(60, {.speed = 10.f});
    EXPECT_FALSE(stunt->drifting);
    EXPECT_EQ(ui->lastScore, -1.f) << "nothing of the crashed drift paid";
    EXPECT_EQ(bank->MyMoney, 0);
    EXPECT_EQ(stunt->stuntString, "");
}

// Slow motion: the physics step shrinks with the time scale, and a drift's score, its grace
// and the nitro of the air all count per step times the time scale.
TEST_F(StuntDetectTest, slowMotionScalesTheDriftGraceAndAirNitroPerStep) {
    Hud();
    Time::SetTimeScale(0.5f);
    Time::SetFixedDeltaTime(kStep * 0.5f);  // as the time master sets it
    const float scale = 0.5f, step = kStep * 0.5f;
    Drive(50, {.side = 8.f, .speed = 6.f});
    EXPECT_NEAR(stunt->driftScore, 50 * kDriftRate * 8.f * scale * kK, 0.01f);
    EXPECT_NEAR(stunt->driftDist, 50 * 10.f * step, 1e-3f);
    EXPECT_NEAR(engine->boost, 50 * kDriftBoost * 8.f * scale * 0.0002f * kK, 1e-5f);
    // 80 of grace less 0.5 × 2 a step: 79 straight steps keep the drift, the 80th ends it.
    Drive(79, {.speed = 10.f});
    EXPECT_TRUE(stunt->drifting);
    EXPECT_EQ(ui->lastScore, -1.f);
    Drive(1, {.speed = 10.f});
    EXPECT_FALSE(stunt->drifting);
    EXPECT_NEAR(ui->lastScore, 50 * kDriftRate * 8.f * scale * kK, 0.01f);

    const float before = engine->boost;
    Drive(20, {.grounded = 0});
    EXPECT_NEAR(stunt->jumpTime, 20 * step, 1e-4f);
    const float air = 20 * kJumpBoost * scale * 0.01f * kK;
    EXPECT_NEAR(engine->boost - before, air, 1e-5f);
    Drive(1, {});
    // The landing's nitro: (distance 0 + time) × rate × scale × 0.01 × k.
    EXPECT_NEAR(engine->boost - before, air + 20 * step * kJumpBoost * scale * 0.01f * kK, 1e-5f);
    Time::SetTimeScale(1.f);
}

// ---- jumps -----------------------------------------------------------------------------------

TEST_F(StuntDetectTest, aJumpPaysStraightLineDistanceAndAirTimeOnceAtLanding) {
    Hud();
    Drive(20, {.speed = 10.f});
    // While on the ground the take-off point follows the car.
    EXPECT_NEAR(Vector3::Distance(stunt->jumpStart, car->transform()->position()), 0.f, 1e-4f);
    const Vector3 takeOff = car->transform()->position();
    // 50 steps in the air up and along: 10 m along, 3 m up at the end.
    for (int i = 0; i < 50; ++i) {
        car->transform()->SetPosition(takeOff + Vector3(0, 0.06f * (i + 1), -0.2f * (i + 1)));
        Drive(1, {.grounded = 0});
    }
    const float dist = Vector3(0, 3.f, 10.f).magnitude();
    EXPECT_NEAR(stunt->jumpDist, dist, 1e-3f);
    EXPECT_NEAR(stunt->jumpTime, 1.f, 1e-4f);
    EXPECT_EQ(stunt->stuntString, "Jump: 10 m");
    EXPECT_EQ(ui->lastScore, -1.f);
    // In the air: 0.1 × 0.01 × 2 a step, the bar following.
    const float airBoost = 50 * kJumpBoost * 0.01f * kK;
    EXPECT_NEAR(engine->boost, airBoost, 1e-5f);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), engine->boost);

    Drive(1, {.speed = 10.f});
    EXPECT_NEAR(ui->lastScore, (dist + 1.f) * kJumpRate, 0.01f);
    EXPECT_EQ(bank->MyMoney, static_cast<int>((dist + 1.f) * kJumpRate / 10.f));
    EXPECT_NEAR(engine->boost, airBoost + (dist + 1.f) * kJumpBoost * 0.01f * kK, 1e-5f);
    EXPECT_NEAR(ui->nosSlider->value(), airBoost, 1e-5f) << "the landing's nitro is not shown yet";
    EXPECT_EQ(stunt->jumpString, "");
    const int paid = bank->MyMoney;
    ui->lastScore = -1.f;
    Drive(30, {.speed = 10.f});
    EXPECT_EQ(ui->lastScore, -1.f) << "paid once";
    EXPECT_EQ(bank->MyMoney, paid);
}

// Switched on in the air (stunt mode mid-jump, a car dropped in), the jump is measured from
// where the detector came on, not from where it last saw the ground or the world's origin.
TEST_F(StuntDetectTest, switchedOnInTheAirAJumpIsMeasuredFromThere) {
    Hud();
    Drive(10, {.speed = 10.f});
    stunt->SetEnabled(false);
    car->transform()->SetPosition({500.f, 30.f, 800.f});
    Drive(10, {.grounded = 0});
    stunt->SetEnabled(true);
    Drive(10, {.grounded = 0, .speed = 10.f});
    EXPECT_NEAR(stunt->jumpDist, 2.f, 1e-3f);
    EXPECT_EQ(stunt->stuntString, "Jump: 2 m");
    Drive(1, {.speed = 10.f});
    EXPECT_NEAR(ui->lastScore, (2.f + 0.2f) * kJumpRate, 0.01f);
}

// ---- flips -----------------------------------------------------------------------------------

struct FlipCase {
    const char* name;
    float degrees;
    const char* textInTheAir;
    int turnsPaid;
};

const FlipCase kFlipCases[] = {
    {"underOneTurnShowsNothingAndPaysNothing", 350.f, "", 0},
    {"oneTurnShowsTheName", 370.f, "Left Roll", 1},
    {"sevenHundredShowsTheNameAlonePaysOnce", 700.f, "Left Roll", 1},
    {"sevenThirtyShowsTimesTwoPaysTwice", 730.f, "Left Roll x2", 2},
    {"threeTurns", 1090.f, "Left Roll x3", 3},
};

void PrintTo(const FlipCase& c, std::ostream* os) { *os << c.name; }

class FlipTurns : public StuntDetectTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTurns, theTextCountsTurnsAndTheLandingPaysDegreesTimesRateTimesTurns) {
    Hud();
    const FlipCase& c = GetParam();
    stunt->detectJump = false;  // the flip's text and money alone
    Drive(5, {.speed = 10.f});
    Turn({0, 0, 1}, c.degrees);
    EXPECT_EQ(stunt->flipString, c.textInTheAir);
    EXPECT_EQ(stunt->stuntString, c.textInTheAir);
    ASSERT_EQ(stunt->stunts.size(), 1u);
    EXPECT_NEAR(stunt->stunts[0].Degrees(), c.degrees, 0.05f);
    Drive(1, {.speed = 10.f});
    const float score = c.degrees * kRollRate * static_cast<float>(c.turnsPaid);
    EXPECT_NEAR(ui->lastScore, score, 0.5f) << "one payment even when no turn is complete";
    // A tenth of the score as money; above 150 the HUD's bonus band draws it.
    if (score < 1500.f) {
        EXPECT_EQ(bank->MyMoney, static_cast<int>(ui->lastScore / 10.f));
    } else {
        EXPECT_GE(bank->MyMoney, 150);
        EXPECT_LT(bank->MyMoney, 350);
    }
    EXPECT_TRUE(stunt->stunts.empty());
    EXPECT_TRUE(stunt->doneStunts.empty());
    EXPECT_EQ(stunt->flipString, "");
    // Nitro: multiplier × boostAdd × degrees × 0.01, shown.
    EXPECT_NEAR(engine->boost, 0.03f * c.degrees * 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), engine->boost);
}

INSTANTIATE_TEST_SUITE_P(Table, FlipTurns, testing::ValuesIn(kFlipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A spin that passes two definitions' axis tests turns both, and each is paid on its own.
TEST_F(StuntDetectTest, twoDefinitionsPassingTogetherGiveTwoFlipsAndTwoPayments) {
    Rates({Flip("Left Roll", {0, 0, 1}, kRollRate, 0.7f), Flip("Corkscrew", {0, 0.6f, 0.8f}, 3.f, 0.7f)});
    Hud();
    stunt->detectJump = false;
    Drive(5, {.speed = 10.f});
    Turn({0, 0.3f, 0.95f}, 400.f);
    ASSERT_EQ(stunt->stunts.size(), 2u);
    EXPECT_EQ(stunt->flipString, "Left Roll + Corkscrew");
    Drive(1, {.speed = 10.f});
    // The last payment is the corkscrew's alone (paid together it would be the sum).
    EXPECT_NEAR(ui->lastScore, 400.f * 3.f, 0.5f);
    EXPECT_EQ(bank->MyMoney, static_cast<int>(400.f * kRollRate / 10.f) + static_cast<int>(400.f * 3.f / 10.f));
}

// A flip's multiplier scales both its score and its nitro.
TEST_F(StuntDetectTest, aFlipsMultiplierScalesItsScoreAndNitro) {
    Stunt corkscrew = Flip("Corkscrew", {0, 0, 1}, 2.5f);
    corkscrew.multiplier = 1.5f;
    Rates({corkscrew});
    Hud();
    stunt->detectJump = false;
    Drive(5, {.speed = 10.f});
    Turn({0, 0, 1}, 380.f);
    Drive(1, {.speed = 10.f});
    EXPECT_NEAR(ui->lastScore, 380.f * 2.5f * 1.f * 1.5f, 0.5f);
    EXPECT_EQ(bank->MyMoney, 142);
    EXPECT_NEAR(engine->boost, 1.5f * 0.03f * 380.f * 0.01f, 1e-4f);
}

// The text lists flips in the order they completed a turn, not the order they started.
TEST_F(StuntDetectTest, theFlipTextFollowsTheOrderTurnsCompleted) {
    Hud();
    stunt->detectJump = false;
    Turn({1, 0, 0}, 200.f, 50);  // a front flip starts first...
    Turn({0, 0, 1}, 370.f);      // ...but the roll completes first
    EXPECT_EQ(stunt->flipString, "Left Roll");
    Turn({1, 0, 0}, 200.f, 50);
    EXPECT_EQ(stunt->flipString, "Left Roll + Front Flip");
}

// Spin off the axis (below the precision) neither starts nor turns a flip, and a roll the
// other way is not this roll.
TEST_F(StuntDetectTest, aSpinOffEveryAxisStartsNoFlip) {
    Hud();
    Turn({0, 1, 0.5f}, 720.f);  // 0.45 along the roll axis
    EXPECT_TRUE(stunt->stunts.empty());
    EXPECT_EQ(stunt->stuntString, "Jump: 30 m");
    Turn({0, 0, -1}, 720.f);
    EXPECT_TRUE(stunt->stunts.empty());
}

// The axis test at its edge: a spin 0.81 along the roll axis starts the roll (precision 0.8),
// one 0.79 along it does not.
struct PrecisionCase {
    const char* name;
    float along;
    bool starts;
};
const PrecisionCase kPrecision[] = {{"justInside", 0.81f, true}, {"justOutside", 0.79f, false}};
void PrintTo(const PrecisionCase& c, std::ostream* os) { *os << c.name; }
class FlipPrecision : public StuntDetectTest, public testing::WithParamInterface<PrecisionCase> {};

TEST_P(FlipPrecision, decidesWhetherASpinStartsTheFlip) {
    const PrecisionCase& c = GetParam();
    Rates({Flip("Left Roll", {0, 0, 1}, kRollRate)});
    Turn({0, std::sqrt(1.f - c.along * c.along), c.along}, 400.f);
    EXPECT_EQ(stunt->stunts.size(), c.starts ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, FlipPrecision, testing::ValuesIn(kPrecision),
                         [](const auto& info) { return std::string(info.param.name); });

// A roll, then the car pitches instead: the roll stops counting but is still paid at landing.
TEST_F(StuntDetectTest, aFlipOnlyTurnsWhileItsAxisPasses) {
    Hud();
    stunt->detectJump = false;
    Turn({0, 0, 1}, 370.f);
    Turn({1, 0, 0}, 200.f, 50);
    ASSERT_EQ(stunt->stunts.size(), 2u);
    EXPECT_NEAR(stunt->stunts[0].Degrees(), 370.f, 0.05f);
    EXPECT_NEAR(stunt->stunts[1].Degrees(), 200.f, 0.05f);
    EXPECT_EQ(stunt->flipString, "Left Roll");
}

// ---- crashes, engines, the HUD ---------------------------------------------------------------

TEST_F(StuntDetectTest, aCrashMidAirCancelsEverythingShowsCrashedAndPaysNothing) {
    Hud();
    Drive(20, {.side = 8.f, .speed = 6.f});
    ui->lastScore = -1.f;
    Turn({0, 0, 1}, 300.f, 60);  // the drift is paid on take-off; the jump and the roll go on
    ui->lastScore = -1.f;
    const int money = bank->MyMoney;
    Turn({0, 0, 1}, 200.f, 40);
    ASSERT_FALSE(stunt->stunts.empty());
    Drive(5, {.grounded = 0, .speed = 10.f, .spin = {0, 0, 3}, .crashing = true});
    EXPECT_EQ(stunt->stuntString, "Crashed");
    EXPECT_TRUE(stunt->stunts.empty());
    EXPECT_EQ(stunt->jumpDist, 0.f);
    Drive(10, {.speed = 10.f});
    EXPECT_EQ(ui->lastScore, -1.f) << "nothing paid";
    EXPECT_EQ(bank->MyMoney, money);
    EXPECT_EQ(stunt->stuntString, "");
}

TEST_F(StuntDetectTest, aCarWithoutAnEngineScoresButGainsNoNitro) {
    Hud();
    stunt->engine = {};
    ui->nosSlider->SetValue(0.25f);
    Drive(30, {.side = 8.f, .speed = 6.f});
    Turn({0, 0, 1}, 380.f);
    Drive(1, {.speed = 10.f});
    EXPECT_NEAR(ui->lastScore, 380.f * kRollRate, 0.5f);
    EXPECT_GT(bank->MyMoney, 100);
    EXPECT_EQ(engine->boost, 0.f);
    EXPECT_FLOAT_EQ(ui->nosSlider->value(), 0.25f) << "the bar is left alone";
}

TEST_F(StuntDetectTest, nitroNeverPassesTheTank) {
    Hud();
    engine->maxBoost = 1.f;
    engine->boost = 0.99f;
    Turn({0, 0, 1}, 380.f);
    Drive(1, {.speed = 10.f});
    EXPECT_FLOAT_EQ(engine->boost, 1.f);
}

// In a match there is no single-player HUD: no payment, no bar, but the text, drifting and the
// drift music mode go on for the match's HUD and camera.
TEST_F(StuntDetectTest, withoutTheHudNothingIsPaidAndTheTextGoesOn) {
    Drive(175, {.side = 8.f, .speed = 6.f});
    EXPECT_TRUE(stunt->drifting);
    EXPECT_TRUE(stunt->dejaVu);
    EXPECT_EQ(stunt->stuntString, "Drift: 35 m");
    Drive(60, {.speed = 10.f});
    EXPECT_FALSE(stunt->drifting);
    EXPECT_EQ(stunt->score, 0.f) << "dropped, not kept for later";
    Turn({0, 0, 1}, 380.f);
    EXPECT_EQ(stunt->stuntString, "Jump: 30 m + Left Roll");
    Drive(1, {.speed = 10.f});
    EXPECT_EQ(stunt->score, 0.f);
    EXPECT_GT(engine->boost, 0.f) << "nitro still earned";
    EXPECT_TRUE(errors.empty());
}

TEST_F(StuntDetectTest, resetScoreDropsWhatIsNotPaid) {
    Hud();
    stunt->detectJump = false;
    Drive(20, {.side = 8.f, .speed = 6.f});
    Turn({0, 0, 1}, 380.f);
    stunt->score = 12.f;
    stunt->driftScore = 30.f;
    stunt->ResetScore();
    EXPECT_EQ(stunt->score, 0.f);
    EXPECT_EQ(stunt->driftScore, 0.f);
    EXPECT_TRUE(stunt->stunts.empty());
    EXPECT_TRUE(stunt->doneStunts.empty());
    // The same flip in the next flight shows again.
    Drive(1, {.speed = 10.f});
    Turn({0, 0, 1}, 380.f);
    EXPECT_EQ(stunt->flipString, "Left Roll");
}

// ---- the stunt text --------------------------------------------------------------------------

struct TextCase {
    const char* name;
    bool drift, jump, flips;
    Motion lead;    // 20 steps before the turn
    float degrees;  // rolled in the air after the lead (0: stay on the lead)
    const char* expected;
};

const TextCase kTexts[] = {
    {"driftAlone", true, true, true, {.side = 8.f, .speed = 6.f}, 0.f, "Drift: 4 m"},
    {"jumpAlone", true, true, true, {.speed = 10.f}, 200.f, "Jump: 30 m"},
    {"jumpAndFlip", true, true, true, {.speed = 10.f}, 380.f, "Jump: 30 m + Left Roll"},
    {"flipWithoutJumpHasNoJoiner", true, false, true, {.speed = 10.f}, 380.f, "Left Roll"},
    {"jumpWithoutFlipsHasNoJoiner", true, true, false, {.speed = 10.f}, 380.f, "Jump: 30 m"},
    {"nothingDetected", false, false, false, {.side = 8.f, .speed = 6.f}, 380.f, ""},
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StuntText : public StuntDetectTest, public testing::WithParamInterface<TextCase> {};

TEST_P(StuntText, joinsItsPartsWithAPlusOnlyBetweenJumpAndFlips) {
    const TextCase& c = GetParam();
    stunt->detectDrift = c.drift;
    stunt->detectJump = c.jump;
    stunt->detectFlips = c.flips;
    Drive(20, c.lead);
    if (c.degrees > 0.f) Turn({0, 0, 1}, c.degrees);
    EXPECT_EQ(stunt->stuntString, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StuntText, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    float value;
    const char* text;
};

const NumberCase kNumbers[] = {
    {"zero", 0.f, "0"},
    {"roundsDown", 12.49f, "12"},
    {"roundsHalfUp", 12.5f, "13"},
    {"justUnderAThousand", 999.4f, "999"},
    {"roundsUpToAThousand", 999.5f, "1,000"},
    {"millions", 1234567.f, "1,234,567"},
    {"negative", -1234.f, "-1,234"},
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class WholeNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, areRoundedWithThousandsSeparators) {
    EXPECT_EQ(StuntDetect::WholeNumber(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, WholeNumbers, testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the HUD's stunt name --------------------------------------------------------------------

TEST_F(StuntDetectTest, theHudShowsTheStuntNameAndKeepsItTwoSecondsAfter) {
    Hud();
    ui->stunter = stunt;
    stunt->detectJump = false;
    Turn({0, 0, 1}, 380.f);
    EXPECT_EQ(ui->stuntTxt->text(), "Left Roll");
    Drive(1, {.speed = 10.f});
    Drive(95, {.speed = 10.f});  // 1.92 s
    EXPECT_EQ(ui->stuntTxt->text(), "Left Roll");
    Drive(6, {.speed = 10.f});
    EXPECT_EQ(ui->stuntTxt->text(), "");
}

// In a match the match HUD shows the stunt name the same way, 2 s after the stunt, and
// with no single-player HUD nothing is paid.
TEST_F(StuntDetectTest, theMatchHudShowsTheStuntNameAndKeepsItTwoSecondsAfter) {
    GameObject* hud = GameObject::Create("Match HUD");
    GameObject* label = GameObject::Create("Stunt Name");
    label->transform()->SetParent(hud->transform(), false);
    label->AddComponent<RectTransform>();
    Text* name = label->AddComponent<Text>();
    MPUIManager* match = hud->AddComponent<MPUIManager>([&](MPUIManager& m) { m.stuntTxt = name; });
    match->stunter = stunt;
    stunt->detectJump = false;
    Turn({0, 0, 1}, 380.f);
    EXPECT_EQ(name->text(), "Left Roll");
    Drive(1, {.speed = 10.f});
    EXPECT_EQ(stunt->score, 0.f);
    Drive(95, {.speed = 10.f});
    EXPECT_EQ(name->text(), "Left Roll");
    Drive(6, {.speed = 10.f});
    EXPECT_EQ(name->text(), "");
}

// ---- the shared rates --------------------------------------------------------------------------

TEST(StuntManagerRates, eachGameClientKeepsItsOwn) {
    Engine a;
    Engine b;
    {
        Engine::Scope in(a);
        GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([](StuntManager& m) {
            m.jumpScoreRate = 25.f;
            m.stunts.push_back(Flip("Left Roll", {0, 0, 1}, 2.f));
        });
    }
    {
        Engine::Scope in(b);
        EXPECT_EQ(StuntManager::jumpScoreRateStatic(), 0.f);
        EXPECT_TRUE(StuntManager::stuntsStatic().empty());
        GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([](StuntManager& m) { m.jumpScoreRate = 5.f; });
    }
    Engine::Scope in(a);
    EXPECT_EQ(StuntManager::jumpScoreRateStatic(), 25.f);
    ASSERT_EQ(StuntManager::stuntsStatic().size(), 1u);
    EXPECT_EQ(StuntManager::stuntsStatic()[0].name, "Left Roll");
    a.DestroyAllObjects();
}

TEST(StuntManagerRates, aFlipThatCanNeverCompleteIsLeftOut) {
    Engine e;
    Engine::Scope in(e);
    GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([](StuntManager& m) {
        Stunt noTurn = Flip("No Turn", {0, 0, 1}, 2.f);
        noTurn.angleThreshold = 0.f;
        m.stunts = {noTurn, Flip("No Axis", {}, 2.f), Flip("Left Roll", {0, 0, 1}, 2.f)};
    });
    ASSERT_EQ(StuntManager::stuntsStatic().size(), 1u);
    EXPECT_EQ(StuntManager::stuntsStatic()[0].name, "Left Roll");
    e.DestroyAllObjects();
}

// A scene loaded again brings its own manager: its flips replace the last one's.
TEST(StuntManagerRates, aNewManagerReplacesTheLastOnesFlips) {
    Engine e;
    Engine::Scope in(e);
    auto manager = [](std::vector<Stunt> flips) {
        GameObject::Create("Stunt Manager")->AddComponent<StuntManager>([&](StuntManager& m) { m.stunts = flips; });
    };
    manager({Flip("Left Roll", {0, 0, 1}, 2.f), Flip("Front Flip", {1, 0, 0}, 2.f)});
    manager({Flip("Back Flip", {-1, 0, 0}, 3.f)});
    ASSERT_EQ(StuntManager::stuntsStatic().size(), 1u);
    EXPECT_EQ(StuntManager::stuntsStatic()[0].name, "Back Flip");
    e.DestroyAllObjects();
}

TEST(StuntRecord, aNewFlipTakesEverythingButProgressAndCopiesKeepProgress) {
    Stunt def = Flip("Back Flip", {-1, 0, 0}, 3.f, 0.85f, 0.04f);
    def.multiplier = 1.5f;
    def.progress = 2.f;
    const Stunt s = Stunt::StartFrom(def);
    EXPECT_EQ(s.name, "Back Flip");
    EXPECT_EQ(s.rotationAxis, def.rotationAxis);
    EXPECT_EQ(s.precision, 0.85f);
    EXPECT_EQ(s.scoreRate, 3.f);
    EXPECT_EQ(s.multiplier, 1.5f);
    EXPECT_EQ(s.angleThreshold, 360.f);
    EXPECT_EQ(s.boostAdd, 0.04f);
    EXPECT_EQ(s.progress, 0.f);
    // A growing list of flips in progress keeps how far each has turned.
    std::vector<Stunt> turning;
    for (int i = 0; i < 20; ++i) {
        turning.push_back(def);
        EXPECT_EQ(turning.front().progress, 2.f);
    }
}

}  // namespace
