/*
 * Checks the drive line from the engine's torque through a gearbox or continuous transmission to
 * the outputs, and the speed reported back the other way. The parts meet in DriveForce components:
 * rpm and torque are passed forward through them and feedbackRPM comes back. Tests of a
 * transmission alone have no engine, so they take a first step, write its targetDrive by hand and
 * step again before reading the result. Tests that need no ground put the car 50 m up. Torque
 * curves and maxRPM count in thousands of rpm, while drives and gear ranges use plain rpm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "director/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/ContinuousTransmission.h"
#include "vehicles/GasMotor.h"
#include "vehicles/GearboxTransmission.h"

namespace {

// The test car with an engine under its root, feeding either the four suspensions directly or
// a gearbox that feeds them.
struct DriveTrain {
    TestCar car;
    GasMotor* engine = nullptr;
    GearboxTransmission* gearbox = nullptr;
};

// Builds the parts of the drive line as children of the car's root. Engine and Box add a
// DriveForce before the component that works through it, and apply the caller's settings after
// their own defaults, so a test can override those.
class DriveTrainFixture : public VehicleFixture {
protected:
    GasMotor* Engine(TestCar& car, const std::function<void(GasMotor&)>& set = {}) {
        GameObject* go = GameObject::Create("Engine");
        go->transform()->SetParent(car.root->transform(), false);
        go->AddComponent<DriveForce>();
        GasMotor* m = go->AddComponent<GasMotor>([&](GasMotor& e) {
            // No inertia, so the torque follows the throttle without a slow blend; a test that
            // wants the blend sets its own value in the call below.
            e.inertia = 0.f;
            if (set) set(e);
        });
        car.vp->engine = m;
        return m;
    }

    template <class T>
    T* Box(TestCar& car, const std::function<void(T&)>& set = {}) {
        GameObject* go = GameObject::Create("Transmission");
        go->transform()->SetParent(car.root->transform(), false);
        go->AddComponent<DriveForce>();
        return go->AddComponent<T>([&](T& t) {
            // The four suspensions are the default outputs. A test with outputs of its own must
            // replace this list, not add to it, or the wheels would take a share of the torque
            // too.
            for (Suspension* s : car.sus) t.outputDrives.push_back(s->gameObject()->GetComponent<DriveForce>());
            if (set) set(t);
        });
    }

    // Five forward gears, automatic, short shifts.
    DriveTrain Saloonish(Vector3 pos = {0, 0.6f, 0}) {
        DriveTrain d;
        d.car = Car({.pos = pos});
        // The gearbox comes first because the engine's output is the gearbox's DriveForce. The
        // ratios run from reverse at index 0 through neutral at 1 to first gear at 2, so startGear
        // 1 begins in neutral.
        d.gearbox = Box<GearboxTransmission>(d.car, [](GearboxTransmission& g) {
            g.gears = {{-4.f}, {0.f}, {4.f}, {2.6f}, {1.8f}, {1.3f}, {1.f}};
            g.startGear = 1;
            g.automatic = true;
            g.shiftDelay = 10.f;
            g.shiftThreshold = 0.5f;
        });
        d.engine = Engine(d.car, [&](GasMotor& e) {
            e.torqueCurve = AnimationCurve::Linear(0, 1, 7, 0.6f);
            e.outputDrives = {d.gearbox->gameObject()->GetComponent<DriveForce>()};
            e.transmission = d.gearbox;
        });
        return d;
    }
};

// ---- boost -------------------------------------------------------------------------------

struct BoostCase {
    const char* name;
    bool hover;
    float throttle;
    float forwardSpeed;
    float reserve;         // at the first press
    bool unlimited;
    bool expectBoosting;   // after holding the button for a while
    bool expectReserveKept;
};

const BoostCase kBoost[] = {
    {"standingStillWithoutThrottleGivesNoBoost", false, 0.f, 0.f, 1.f, false, false, true},
    {"throttleBoostsFromRest", false, 1.f, 0.f, 1.f, false, true, false},
    {"rollingOnBoostsWithoutThrottle", false, 0.f, 5.f, 1.f, false, true, false},
    {"reversingIsNoBoostForACar", false, -1.f, 0.f, 1.f, false, false, true},
    {"aHoverRootBoostsWithNegativeThrottle", true, -1.f, 0.f, 1.f, false, true, false},
    {"anEmptyReserveGivesNoBoost", false, 1.f, 0.f, 0.f, false, false, true},
    {"unlimitedBoostKeepsTheReserve", false, 1.f, 0.f, 0.6f, true, true, true},
};

class BoostTest : public DriveTrainFixture, public testing::WithParamInterface<BoostCase> {};

// Each row holds the button for 20 steps. A car needs some reserve and either forward speed or
// positive throttle; for a hovering root, negative throttle counts as well. With unlimited boost
// the engine boosts but the reserve stays as it was.
TEST_P(BoostTest, boostsOnlyWhenTheVehicleMovesOrIsAskedTo) {
    const BoostCase& c = GetParam();
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->UnlimitedNos = c.unlimited;
    TestCar car = Car({.pos = {0, 50, 0}});
    GasMotor* engine = Engine(car, [&](GasMotor& e) {
        e.boost = c.reserve;
        e.boostBurnRate = 0.2f;
    });
    car.rb->SetUseGravity(false);
    car.vp->hover = c.hover;
    StepFixed();  // the button starts released
    car.vp->SetAccel(c.throttle);
    car.vp->SetBoost(true);
    bool boosted = false;
    for (int i = 0; i < 20; ++i) {
        // The speed is set again before each step, so the throttle cannot build up motion and a
        // row tests just the speed it names. In throttleBoostsFromRest the throttle alone has to
        // be enough.
        car.rb->SetVelocity({0, 0, c.forwardSpeed});
        StepFixed();
        boosted = boosted || engine->boosting;
    }
    EXPECT_EQ(boosted, c.expectBoosting);
    // The exact comparison is intended: a kept reserve is one from which nothing at all was taken,
    // not one that is nearly full.
    EXPECT_EQ(engine->boost == c.reserve, c.expectReserveKept) << engine->boost;
}

INSTANTIATE_TEST_SUITE_P(Table, BoostTest, testing::ValuesIn(kBoost),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveTrainFixture, aBoostStoppedByAnEmptyReserveResumesOnlyAfterANewPress) {
    TestCar car = Car({.pos = {0, 50, 0}});
    car.rb->SetUseGravity(false);
    GasMotor* engine = Engine(car, [](GasMotor& e) {
        e.boost = 0.05f;
        e.boostBurnRate = 0.5f;  // 0.05 per step at the 0.02 s step
    });
    car.vp->SetAccel(1.f);
    StepFixed();
    car.vp->SetBoost(true);
    StepFixed();
    EXPECT_TRUE(engine->boosting);
    StepFixed(5);
    EXPECT_FALSE(engine->boosting);
    EXPECT_EQ(engine->boost, 0.f);

    engine->boost = 1.f;  // refilled (a stunt, entering with unlimited boost) with the button still held
    StepFixed(5);
    EXPECT_FALSE(engine->boosting);
    car.vp->SetBoost(false);
    // This step lets the engine see the button released. Without it the button would be down at
    // both neighbouring steps and the next press would look like the old one still held.
    StepFixed();
    car.vp->SetBoost(true);
    StepFixed();
    EXPECT_TRUE(engine->boosting);
}

// ---- engine torque and health ------------------------------------------------------------

TEST_F(DriveTrainFixture, halfHealthHalvesTheTorqueAndTheSmokeAndWobblesThePitch) {
    struct Sample { float torque, smokeRate, pitchSwing; };
    // Builds a fresh car for each health value and copies the readings out before destroying it,
    // so the second run starts without the first car in the scene.
    auto run = [&](float health) {
        TestCar car = Car({.pos = {0, 50, 0}});
        car.rb->SetUseGravity(false);
        GasMotor* engine = Engine(car, [&](GasMotor& e) {
            // Flat and below the ceiling (power × health), so health shapes the torque itself.
            e.torqueCurve = AnimationCurve::Linear(0, 0.4f, 8, 0.4f);
            e.health = health;
            e.damagePitchWiggle = 1.f;
        });
        engine->gameObject()->AddComponent<AudioSource>();
        GameObject* smoke = GameObject::Create("Smoke");
        smoke->transform()->SetParent(engine->transform(), false);
        engine->smoke = smoke->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.rateOverTime = 10.f; });
        car.vp->SetAccel(1.f);
        StepFixed(30);
        float swing = 0.f;
        for (int i = 0; i < 30; ++i) {
            StepFixed();
            // The largest distance from the resting pitch over 30 steps, since a wobble may be
            // passing through its middle at any single step.
            swing = std::max(swing, std::fabs(engine->snd->pitch - engine->minPitch));
        }
        Sample s{engine->targetDrive->torque, engine->smoke->rateOverTime, swing};
        Object::DestroyImmediate(car.root);
        return s;
    };
    const Sample whole = run(1.f);
    const Sample half = run(0.5f);
    EXPECT_NEAR(whole.torque, 0.4f, 1e-4f);
    // Torque scales with health, 0.4 × 0.5 = 0.2, and the smoke with the damage: 10 × (1 - 0.5) =
    // 5 at half health and 10 × 0 = 0 when whole.
    EXPECT_NEAR(half.torque, 0.2f, 1e-4f);
    EXPECT_EQ(whole.smokeRate, 0.f);
    EXPECT_NEAR(half.smokeRate, 5.f, 1e-4f);
    EXPECT_LT(whole.pitchSwing, 1e-3f);
    EXPECT_GT(half.pitchSwing, 0.005f);
}

TEST_F(DriveTrainFixture, boostedTorqueOnASlowEngineStaysWithinPowerTimesBoostTimesHealth) {
    // With a slow blend the last boosted torque, boosted again, would grow without end.
    TestCar car = Car({.pos = {0, 50, 0}});
    car.rb->SetUseGravity(false);
    GasMotor* engine = Engine(car, [](GasMotor& e) {
        e.torqueCurve = AnimationCurve::Linear(0, 1, 8, 1);
        e.boostPowerCurve = AnimationCurve::Linear(0, 0.5f, 50, 0.5f);
        e.inertia = 0.9f;
        // Burning nothing keeps the boost on through all 300 steps, long enough for any growth
        // from step to step to show.
        e.boostBurnRate = 0.f;
        e.health = 0.8f;
    });
    car.vp->SetAccel(1.f);
    StepFixed();
    car.vp->SetBoost(true);
    StepFixed(300);
    ASSERT_TRUE(engine->boosting);
    // The ceiling is power 1 × boost (1 + 0.5) × health 0.8 = 1.2. The lower bound that follows
    // keeps an engine that gives almost no torque from passing.
    EXPECT_LE(engine->targetDrive->torque, 1.f * 1.5f * 0.8f + 1e-4f);
    EXPECT_GT(engine->targetDrive->torque, 0.5f);
}

// ---- gearbox -----------------------------------------------------------------------------

TEST_F(DriveTrainFixture, skippingNeutralShiftsFromReverseStraightToFirstAndBack) {
    TestCar car = Car({.pos = {0, 50, 0}});
    GearboxTransmission* box = Box<GearboxTransmission>(car, [](GearboxTransmission& g) {
        g.gears = {{-3.f}, {0.f}, {3.f}, {2.f}, {1.5f}};
        g.skipNeutral = true;
        g.automatic = false;
    });
    StepFixed();
    // First gear is the one after neutral: index 0 is reverse and 1 is neutral, so one upshift
    // from 0 has to land on 2, and one downshift from 2 on 0.
    EXPECT_EQ(box->firstGear, 2);
    EXPECT_EQ(box->currentGear, 0);
    car.vp->PressUpshift();  // the root's one-frame press
    StepFixed();
    EXPECT_EQ(box->currentGear, 2);
    StepFixed(3);
    EXPECT_EQ(box->currentGear, 2) << "a press shifts once";
    car.vp->PressDownshift();
    StepFixed();
    EXPECT_EQ(box->currentGear, 0);

    // A box with neutral at its bottom, asked below it, stays in it.
    box->gears = {{0.f}, {3.f}, {2.f}};
    // The gears are swapped in place and Shift is called directly, with no step between. Going
    // down from index 0 there is no gear to skip to, so the box has to stay where it is instead of
    // leaving the list.
    box->currentGear = 0;
    box->Shift(-1);
    EXPECT_EQ(box->currentGear, 0);
    box->gears = {{3.f}, {0.f}};
    // The same at the other end: neutral is the last entry here, and an upshift must not run past
    // it.
    box->currentGear = 1;
    box->Shift(1);
    EXPECT_EQ(box->currentGear, 1);
}

TEST_F(DriveTrainFixture, automaticRangesGiveNeutralNothingAndFirstGearAWindowFromZero) {
    TestCar car = Car({.pos = {0, 50, 0}});
    GearboxTransmission* box = Box<GearboxTransmission>(car, [](GearboxTransmission& g) {
        g.gears = {{-3.f}, {0.f}, {3.f}, {2.f}, {1.5f}};
    });
    box->maxRPM = 6.f;
    box->CalculateRpmRanges();
    EXPECT_EQ(box->gears[1].minRPM, 0.f);
    EXPECT_EQ(box->gears[1].maxRPM, 0.f);
    EXPECT_EQ(box->gears[2].minRPM, 0.f);
    // The top of 6 means 6000 rpm, so first gear ends at 6000 / 3 × 0.55 = 1100. Second starts at
    // (2000 - 500) × 0.55 = 825, which leaves 825 to 1100 covered by both gears.
    EXPECT_NEAR(box->gears[2].maxRPM, 6000.f / 3.f * 0.55f, 1e-2f);
    // Second gear overlaps first: from half a window below first's top.
    EXPECT_NEAR(box->gears[3].minRPM, (2000.f - (3000.f - 2000.f) * 0.5f) * 0.55f, 1e-2f);
    // Reverse gets its window on the negative side, ending at zero where first gear's window
    // begins.
    EXPECT_LT(box->gears[0].minRPM, 0.f);
    EXPECT_EQ(box->gears[0].maxRPM, 0.f);

    // From an editing tool without an engine in the vehicle: the error, ranges untouched.
    EXPECT_EQ(box->CalculateRpmRangesFromVehicle(), "There is no <GasMotor> in the vehicle to get RPM info from.");
    // With an engine in the vehicle the top is read from the end of its torque curve: 9 gives 9000
    // / 3 × 0.55 = 1650 for first gear. An empty string is the sign of success.
    Engine(car, [](GasMotor& e) { e.torqueCurve = AnimationCurve::Linear(0, 1, 9, 1); });
    EXPECT_EQ(box->CalculateRpmRangesFromVehicle(), "");
    EXPECT_NEAR(box->gears[2].maxRPM, 9000.f / 3.f * 0.55f, 1e-2f);
}

TEST_F(DriveTrainFixture, neutralPassesNoDriveAndReportsNoWheelSpeed) {
    TestCar car = Car({.pos = {0, 50, 0}});
    GearboxTransmission* box = Box<GearboxTransmission>(car, [](GearboxTransmission& g) {
        g.gears = {{-3.f}, {0.f}, {3.f}};
        g.startGear = 1;
        g.automatic = false;
    });
    StepFixed();
    // Non-zero values on the input side, so the zeros expected below have to come from neutral and
    // not from a drive that was idle anyway.
    box->targetDrive->rpm = 3000.f;
    box->targetDrive->torque = 1.f;
    box->targetDrive->feedbackRPM = 500.f;
    StepFixed();
    EXPECT_EQ(box->wheelFeedback(), 0.f);
    EXPECT_EQ(box->newDrive->rpm, 0.f);
    EXPECT_EQ(box->newDrive->torque, 0.f);
}

// ---- output sharing ----------------------------------------------------------------------

struct ShareCase {
    const char* name;
    std::vector<bool> active;
    // Each active output gets (1 / active outputs) to this power: two outputs cubed give 0.5³ =
    // 0.125 each, four with 0.5 give √0.25 = 0.5. A power of 0 gives each the full torque, so the
    // shares need not add up to 1.
    float dividePower;
    float expectShare;  // of the transmitted torque, per active output
};

const ShareCase kShare[] = {
    {"oneOutputTakesAll", {true}, 3.f, 1.f},
    {"twoOutputsCubed", {true, true}, 3.f, 0.125f},
    {"fourOutputsSquareRoot", {true, true, true, true}, 0.5f, 0.5f},
    {"anInactiveOutputLeavesTheDivision", {true, false, true}, 1.f, 0.5f},
    {"noDividePowerSharesNothing", {true, true, true}, 0.f, 1.f},
};

class ShareTest : public DriveTrainFixture, public testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, dividesTheTorqueOverTheActiveOutputs) {
    const ShareCase& c = GetParam();
    TestCar car = Car({.pos = {0, 50, 0}});
    std::vector<DriveForce*> outs;
    for (size_t i = 0; i < c.active.size(); ++i) {
        GameObject* go = GameObject::Create("Output");
        go->transform()->SetParent(car.root->transform(), false);
        outs.push_back(go->AddComponent<DriveForce>([&](DriveForce& d) {
            d.active = c.active[i];
            // Each output reports a different speed, 100, 200, 300 and so on, so a mean that
            // counted an inactive one could be told apart.
            d.feedbackRPM = 100.f * static_cast<float>(i + 1);
        }));
    }
    GearboxTransmission* box = Box<GearboxTransmission>(car, [&](GearboxTransmission& g) {
        // Replaces the suspensions that Box has already listed.
        g.outputDrives.assign(outs.begin(), outs.end());
        g.gears = {{2.f}};
        g.automatic = false;
        g.driveDividePower = c.dividePower;
    });
    StepFixed();
    box->targetDrive->rpm = 1000.f;
    box->targetDrive->torque = 1.f;
    StepFixed();
    float sum = 0.f;
    int n = 0;
    for (size_t i = 0; i < outs.size(); ++i) {
        if (!c.active[i]) {
            EXPECT_EQ(outs[i]->torque, 0.f) << i;
            continue;
        }
        // The single gear of ratio 2 doubles the torque before it is shared and halves the speed,
        // 1000 / 2 = 500. The speed is not divided among the outputs.
        EXPECT_NEAR(outs[i]->torque, 2.f * c.expectShare, 1e-5f) << i;
        EXPECT_NEAR(outs[i]->rpm, 500.f, 1e-3f) << i;
        sum += outs[i]->feedbackRPM;
        ++n;
    }
    // Back towards the engine the mean speed of the active outputs is multiplied by the ratio.
    // With the second of three outputs inactive that is (100 + 300) / 2 × 2 = 400.
    EXPECT_NEAR(box->targetDrive->feedbackRPM, sum / n * 2.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, ShareTest, testing::ValuesIn(kShare),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveTrainFixture, anEngineWithoutGearboxSharesItsTorqueOverItsOutputsAndHearsTheirMeanSpeed) {
    struct Row { int outputs; float dividePower; float expectShare; };
    // The same sharing rule as for the gearbox, now in the engine itself. Each row gets its own
    // car, which is destroyed at the end of the loop so that the rows do not mix.
    for (const Row& row : {Row{2, 3.f, 0.125f}, Row{4, 0.5f, 0.5f}, Row{1, 3.f, 1.f}}) {
        TestCar car = Car({.pos = {0, 50, 0}});
        car.rb->SetUseGravity(false);
        std::vector<DriveForce*> outs;
        for (int i = 0; i < row.outputs; ++i) {
            GameObject* go = GameObject::Create("Output");
            go->transform()->SetParent(car.root->transform(), false);
            outs.push_back(go->AddComponent<DriveForce>());
        }
        GasMotor* engine = Engine(car, [&](GasMotor& e) {
            e.torqueCurve = AnimationCurve::Linear(0, 0.8f, 8, 0.8f);
            e.driveDividePower = row.dividePower;
            e.outputDrives.assign(outs.begin(), outs.end());
        });
        car.vp->SetAccel(1.f);
        StepFixed(5);
        float mean = 0.f;
        // The reported speeds are written just before the last step, which has to carry their mean
        // back to the engine: 40 and 80 give 60, and four outputs give 100.
        for (int i = 0; i < row.outputs; ++i) {
            outs[static_cast<size_t>(i)]->feedbackRPM = 40.f * static_cast<float>(i + 1);  // slower than the engine
            mean += 40.f * static_cast<float>(i + 1) / static_cast<float>(row.outputs);
        }
        StepFixed();
        for (const DriveForce* out : outs) {
            EXPECT_NEAR(out->torque, engine->targetDrive->torque * row.expectShare, 1e-5f) << row.outputs;
            EXPECT_NEAR(out->rpm, engine->targetDrive->rpm, 1e-3f);
        }
        // Without this, an engine giving no torque would pass the sharing checks above with zero
        // equal to zero.
        EXPECT_GT(engine->targetDrive->torque, 0.1f);
        EXPECT_NEAR(engine->targetDrive->feedbackRPM, mean, 1e-3f);
        Object::DestroyImmediate(car.root);
    }
}

TEST_F(DriveTrainFixture, aSuspensionWithDriveOffLeavesTheDivisionAndAllOffDrivesNothing) {
    TestCar car = Car({.pos = {0, 50, 0}});
    GearboxTransmission* box = Box<GearboxTransmission>(car, [](GearboxTransmission& g) {
        g.gears = {{1.f}};
        g.automatic = false;
        g.driveDividePower = 1.f;
    });
    // A suspension with its drive off counts as an inactive output, so the torque is divided by
    // three and not by four.
    car.sus[3]->driveEnabled = false;
    StepFixed();
    box->targetDrive->rpm = 1000.f;
    box->targetDrive->torque = 1.f;
    StepFixed(2);
    EXPECT_NEAR(car.sus[0]->targetDrive->torque, 1.f / 3.f, 1e-5f);

    for (Suspension* s : car.sus) s->driveEnabled = false;
    StepFixed(2);
    // With no active output there is no mean to take; the feedback has to be a plain 0 rather than
    // the result of dividing by a count of zero.
    EXPECT_EQ(box->targetDrive->feedbackRPM, 0.f);
    for (Suspension* s : car.sus) EXPECT_EQ(s->targetDrive->torque, 0.f);
}

// ---- continuous transmission -------------------------------------------------------------

struct RatioCase {
    const char* name;
    float targetRatio;
    float throttle;
    bool canReverse;
    float expectRatio;
};

const RatioCase kRatio[] = {
    {"bottomOfTheRange", 0.f, 1.f, true, 0.5f},
    {"middleOfTheRange", 0.5f, 1.f, true, 1.25f},
    {"reversingTurnsTheRatioNegative", 0.5f, -1.f, true, -1.25f},
    {"noReverseKeepsItPositive", 0.5f, -1.f, false, 1.25f},
};

class RatioTest : public DriveTrainFixture, public testing::WithParamInterface<RatioCase> {};

// The ratio is minRatio + (maxRatio - minRatio) × targetRatio, so the middle is 0.5 + 1.5 × 0.5 =
// 1.25. Negative throttle flips its sign when canReverse is set.
TEST_P(RatioTest, slidesBetweenTheEndsAndTurnsRoundWhenReversing) {
    const RatioCase& c = GetParam();
    TestCar car = Car({.pos = {0, 50, 0}});
    ContinuousTransmission* ct = Box<ContinuousTransmission>(car, [&](ContinuousTransmission& t) {
        t.automatic = false;
        t.minRatio = 0.5f;
        t.maxRatio = 2.f;
        t.targetRatio = c.targetRatio;
        t.canReverse = c.canReverse;
        // No division, so each output gets the full torque and the ratio's effect stands alone.
        t.driveDividePower = 0.f;
    });
    car.vp->SetAccel(c.throttle);
    StepFixed();
    ct->targetDrive->rpm = 1000.f;
    ct->targetDrive->torque = 1.f;
    StepFixed();
    EXPECT_NEAR(ct->currentRatio, c.expectRatio, 1e-5f);
    EXPECT_NEAR(ct->newDrive->rpm, 1000.f / c.expectRatio, 1e-2f);
    // The sign goes into the speed and not the torque: at -1.25 the speed is 1000 / -1.25 = -800
    // while the torque stays at +1.25. Were both negative, reversing would be counted twice.
    EXPECT_NEAR(ct->newDrive->torque, std::fabs(c.expectRatio), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, RatioTest, testing::ValuesIn(kRatio),
                         [](const auto& info) { return std::string(info.param.name); });

// The car stands on the ground here, and the assertion on groundedWheels makes sure of it before
// the ratio is judged. The one output is a plain DriveForce whose speed the test sets, so real
// wheel speed plays no part.
TEST_F(DriveTrainFixture, anAutomaticRatioFollowsTheReportedSpeedAgainstTheTopRpm) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    GameObject* go = GameObject::Create("Output");
    go->transform()->SetParent(car.root->transform(), false);
    DriveForce* out = go->AddComponent<DriveForce>([](DriveForce& d) { d.feedbackRPM = 2000.f; });
    ContinuousTransmission* ct = Box<ContinuousTransmission>(car, [&](ContinuousTransmission& t) {
        t.automatic = true;
        t.minRatio = 0.5f;
        t.maxRatio = 2.f;
        t.targetRatio = 1.f;
        t.outputDrives = {out};
    });
    // There is no engine to supply a torque curve, so the transmission's own DriveForce is given
    // one; its end sets the top speed.
    ct->gameObject()->GetComponent<DriveForce>()->curve = AnimationCurve::Linear(0, 1, 8, 1);  // top 8000 rpm
    StepFixed(20);
    ASSERT_GT(car.vp->groundedWheels, 0);
    EXPECT_NEAR(ct->maxRPM, 8000.f, 1e-3f);
    // The wheel side turns at 2000: a quarter of the top, whatever ratio reported it.
    EXPECT_NEAR(ct->targetRatio, 0.25f, 1e-4f);
    // 2000 / 8000 = 0.25 of the range gives 0.5 + 1.5 × 0.25 = 0.875. Were the target worked out
    // from a speed already multiplied by the ratio, it would feed on itself and drift.
    EXPECT_NEAR(ct->currentRatio, 0.875f, 1e-4f);
    out->feedbackRPM = 6000.f;
    StepFixed(3);
    EXPECT_NEAR(ct->targetRatio, 0.75f, 1e-4f);
}

TEST_F(DriveTrainFixture, aNewTorqueCurveResetsTheGearboxRangesThroughTheEngine) {
    DriveTrain d = Saloonish({0, 50, 0});
    StepFixed(2);
    EXPECT_NEAR(d.engine->maxRPM, 7.f, 1e-5f);
    EXPECT_NEAR(d.gearbox->maxRPM, 7.f, 1e-5f);
    EXPECT_NEAR(d.gearbox->gears[2].maxRPM, 7000.f / 4.f * 0.55f, 1e-2f);
    d.engine->torqueCurve = AnimationCurve::Linear(0, 1, 10, 0.6f);
    // Called after the curve is replaced, to take the new top from it and mark the gearbox's own
    // value as out of date.
    d.engine->GetMaxRPM();
    EXPECT_NEAR(d.engine->maxRPM, 10.f, 1e-5f);
    EXPECT_EQ(d.gearbox->maxRPM, -1.f) << "to be worked out again";
    // The -1 lasts until the gearbox's next step, which fetches the new top and rebuilds the
    // ranges: first gear goes from 7000 / 4 × 0.55 = 962.5 to 10000 / 4 × 0.55 = 1375.
    StepFixed();
    EXPECT_NEAR(d.gearbox->maxRPM, 10.f, 1e-5f);
    EXPECT_NEAR(d.gearbox->gears[2].maxRPM, 10000.f / 4.f * 0.55f, 1e-2f);
}

TEST_F(DriveTrainFixture, aRatioOfZeroPassesNoDrive) {
    TestCar car = Car({.pos = {0, 50, 0}});
    ContinuousTransmission* ct = Box<ContinuousTransmission>(car, [](ContinuousTransmission& t) {
        t.automatic = false;
        t.minRatio = 0.f;
        t.maxRatio = 2.f;
    });
    StepFixed();
    ct->targetDrive->rpm = 1000.f;
    ct->targetDrive->torque = 1.f;
    StepFixed();
    // The output speed is the input divided by the ratio, so a ratio of 0 needs a case of its own.
    // Dividing 1000 by it would send an infinite speed on to the suspensions, which the last check
    // would catch.
    EXPECT_EQ(ct->currentRatio, 0.f);
    EXPECT_EQ(ct->newDrive->rpm, 0.f);
    EXPECT_EQ(ct->newDrive->torque, 0.f);
    for (Suspension* s : car.sus) EXPECT_TRUE(std::isfinite(s->targetDrive->rpm));
}

// ---- the chain on the ground -------------------------------------------------------------

TEST_F(DriveTrainFixture, automaticShiftsUpWhileAcceleratingAndDownWhileBraking) {
    Ground();
    DriveTrain d = Saloonish();
    // Lets the car settle on its suspension before the throttle opens.
    StepFixed(30);
    d.car.vp->SetAccel(1.f);
    std::vector<int> seen;
    for (int i = 0; i < 400; ++i) {
        StepFixed();
        // Records a gear when it differs from the last one, so the list holds changes and not
        // steps. A shift down while accelerating would leave a smaller number after a larger one
        // and fail the order check.
        if (seen.empty() || seen.back() != d.gearbox->currentGear) seen.push_back(d.gearbox->currentGear);
    }
    EXPECT_GT(d.car.vp->localVelocity.z, 5.f);
    // Three entries mean at least two shifts; without this a box that never changed gear would
    // pass as sorted.
    ASSERT_GE(seen.size(), 3u) << "speed " << d.car.vp->localVelocity.z;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "shifts up in order";
    const int top = d.gearbox->currentGear;
    d.car.vp->SetAccel(0.f);
    d.car.vp->SetBrake(1.f);
    // Stops at 0.5 m/s or after 400 steps, so the gear is read while the car is nearly at rest and
    // a car that will not slow down cannot hang the test.
    for (int i = 0; i < 400 && d.car.vp->localVelocity.z > 0.5f; ++i) StepFixed();
    EXPECT_LT(d.gearbox->currentGear, top);

}

}  // namespace
