// The story race on the small story world: a course of three checkpoints on open ground, the
// race car from the garage (a test car with its input bridge), the gate with its hoop, the
// countdown object and the HUD's on-foot controls and jump-out button. Attempts are started
// as the giver starts them and run on the race's own clock.
//
//   start (100, 0.6, -20) facing +z   checkpoints (100, 0, 20), (100, 0, 60), (100, 0, 100)

#include <gtest/gtest.h>

#include <string>

#include "StoryFixture.h"
#include "activities/RaceManager.h"
#include "interface/MobileInputGet.h"

namespace {

// Adds the race to the story world and gives the tests the moves to run it with. SetUp builds the
// gate, the countdown object and the course and hands them to one RaceManager, which the giver
// starts by index. Launch takes an attempt through the countdown, CarTo puts the race car where a
// test wants it, and LoseAttempt lets the clock run out. The tests then read the race's fields,
// the HUD and the objects the race switches on and off. Waits are counted in steps of kDt, 50 to
// the second.
class RaceTest : public StoryFixture {
protected:
    static inline const Vector3 kStart{100.f, 0.6f, -20.f};
    // Turned 12 degrees from +z, so a car that ignored the start's rotation would fail the
    // one-degree tolerance in the launch test.
    static inline const Quaternion kStartFacing = Quaternion::Euler(0.f, 12.f, 0.f);
    static constexpr int kPoints = 3;
    // Checkpoints stand 40 m apart along z, far enough that a car at one gate is out of reach of
    // the next.
    static Vector3 PointAt(int i) { return {100.f, 0.f, 20.f + 40.f * static_cast<float>(i)}; }
    static constexpr float kCountDown = 6.f;  // "StartRace" comes 6 s after the countdown starts

    void SetUp() override {
        StoryFixture::SetUp();
        BuildStory(1, 0, 100);
        // Must follow BuildStory, which refills garageCars with null entries and would wipe a car
        // put in earlier.
        gm->garageCars[RaceManager::kRaceCar] = RaceCarTemplate();
        sounds->Dun = AudioClip::Create("dun", 44100, 1, 44100);
        GameObject* onFoot = Rect("On-foot Controls");
        ui->FPSControls = onFoot;
        jumpOut = Rect("Jump Out");
        ui->jumpOutCarBtn = jumpOut;
        GameObject* arrow = GameObject::Create("World Arrow");
        // Starts hidden, so that an arrow seen active later was switched on by the race.
        arrow->SetActive(false);
        gm->worldArrow = arrow->transform();

        gate = GameObject::Create("Gate");
        gate->SetActive(false);
        spinner = GameObject::Create("Hoop");
        // The hoop hangs under the gate, so it moves and is hidden together with it.
        spinner->transform()->SetParent(gate->transform(), false);
        story->checkPointGate = gate->transform();
        story->spinner = spinner->transform();

        countDown = GameObject::Create("Countdown");
        countDown->SetActive(false);
        GameObject* raceObj = GameObject::Create("Race");
        // Held inactive until the giver starts the race; the unknown-race test relies on it still
        // being inactive.
        raceObj->SetActive(false);
        music = raceObj->AddComponent<AudioSource>([](AudioSource& s) {
            s.playOnAwake = false;
            // 88200 samples at 44100 Hz make 2 s, shorter than the 6 s countdown, so the music
            // needs its loop flag to last.
            s.clip = AudioClip::Create("race music", 88200, 1, 44100);
        });
        GameObject* start = GameObject::Create("Race Start");
        start->transform()->SetPositionAndRotation(kStart, kStartFacing);
        // The lambda fills in the course, the start and the giver by reference, so everything it
        // names has to be built before this call.
        race = raceObj->AddComponent<RaceManager>([&](RaceManager& r) {
            for (int i = 0; i < kPoints; ++i) {
                GameObject* p = GameObject::Create("Checkpoint " + std::to_string(i));
                // Each checkpoint has its own heading (0, 10 and 20 degrees), which lets a test
                // see that the gate takes over the rotation as well as the position.
                p->transform()->SetPositionAndRotation(PointAt(i), Quaternion::Euler(0.f, 10.f * i, 0.f));
                r.checkPoints.push_back(p->transform());
            }
            r.startCarPos = start->transform();
            r.myMission = giver;
            r.CDAnim = countDown;
            r.gogogo = AudioClip::Create("gogogo", 44100, 1, 44100);
            r.JumpOutBtn = jumpOut;
        });
        // Index 0 is the one valid race; the tests use 3 and -1 as unknown ones.
        giver->races = {race};
        // The goal at which the end of the giver's talk starts the race. Tests that call StartRace
        // directly begin from here.
        story->currGoal = 2;
        Step(1, kDt);
    }

    static const Prefab* RaceCarTemplate() {
        // The static local registers the template once per process, however many tests run SetUp.
        static const Prefab* p = Prefab::Register("Test Race Car", [] {
            TestCar car = BuildTestCar();
            car.root->SetName("Test Race Car");
            car.vp->Cull = false;
            GameObject* seat = GameObject::Create("Driver");
            seat->transform()->SetParent(car.root->transform(), false);
            seat->SetActive(false);
            car.root->AddComponent<MobileInputGet>([&](MobileInputGet& m) {
                m.useAccelerometer = false;
                m.man = seat;
            })->SetEnabled(false);
            return car.root;
        });
        return p;
    }

    // The giver starts the race (his talk's end at goal 2) and the countdown runs out.
    void Launch() {
        giver->StartRace(0);
        // 6 / 0.02 gives 300 steps; the extra one carries the run past the launch before Racing()
        // is checked.
        Step(static_cast<int>(kCountDown / kDt) + 1, kDt);
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(race->Racing());
    }
    // Runs the clock out: the attempt fails.
    void LoseAttempt() {
        Launch();
        // The longest clock in these tests opens at 80 s, so 90 s is enough to lose any attempt
        // and still ends the loop if the race never stops. The car stays at the start, 40 m short
        // of the first gate, and passes nothing.
        for (int i = 0; i < static_cast<int>(90.f / kDt) && race->Racing(); ++i) Step(1, kDt);
        ASSERT_FALSE(race->Racing());
    }
    // Puts the car (a dynamic body, so this teleports it) at `at` and lets a physics step see it.
    void CarTo(Vector3 at) {
        Transform* car = race->car.get();
        ASSERT_NE(car, nullptr);
        // Callers give a ground point; the 0.6 m lift matches the height of kStart, so the car
        // isn't placed inside the ground.
        car->SetPosition(at + Vector3(0.f, 0.6f, 0.f));
        Step(1, kDt);
    }
    std::string Counter() const { return ui->timerTxt->text(); }
    // Spawned cars carry the "(Clone)" suffix, so the count takes in instances and not an object
    // with the template's plain name.
    int RaceCars() const { return static_cast<int>(Named("Test Race Car(Clone)").size()); }

    GameObject* jumpOut = nullptr;
    GameObject* gate = nullptr;
    GameObject* spinner = nullptr;
    GameObject* countDown = nullptr;
    AudioSource* music = nullptr;
    RaceManager* race = nullptr;
};

// ---- the countdown and the launch ----------------------------------------------------------------

TEST_F(RaceTest, theCountdownHoldsTheBodyForSixSecondsThenSeatsThePlayerAtTheStart) {
    giver->StartRace(0);
    EXPECT_TRUE(race->gameObject()->activeSelf());
    EXPECT_TRUE(countDown->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(ui->FPSControls->activeSelf());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);

    // Stops 0.1 s before the launch; the next 0.2 s then crosses it, which pins the launch to
    // between 5.9 and 6.1 s.
    Step(static_cast<int>((kCountDown - 0.1f) / kDt), kDt);
    EXPECT_EQ(race->car.get(), nullptr) << "no car before the launch";
    EXPECT_FALSE(gate->activeSelf());
    // Taken just before the launch, so that a rise can only come from those last 0.2 s.
    const int shotsBefore = OneShots();
    Step(static_cast<int>(0.2f / kDt), kDt);

    ASSERT_TRUE(race->Racing());
    EXPECT_FALSE(countDown->activeSelf());
    EXPECT_GT(OneShots(), shotsBefore) << "gogogo";
    Transform* car = race->car.get();
    ASSERT_NE(car, nullptr);
    EXPECT_LT(Vector3::Distance(car->position(), kStart), 0.5f);
    EXPECT_LT(Quaternion::Angle(car->rotation(), kStartFacing), 1.f) << "facing the start's way";
    EXPECT_LT(car->gameObject()->GetComponent<Rigidbody>()->velocity().magnitude(), 1.f);
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_EQ(gate->transform()->position(), PointAt(0));
    EXPECT_EQ(gm->worldMarker->position(), PointAt(0));
    EXPECT_TRUE(gm->worldArrow->gameObject()->activeSelf());
    EXPECT_TRUE(gm->InTheCar);
    // The car the player drives must be the spawned one's own input bridge, not merely some car.
    EXPECT_EQ(gm->carToDrive.get(), car->gameObject()->GetComponent<MobileInputGet>());
    EXPECT_FALSE(jumpOut->activeSelf());
    EXPECT_EQ(race->timer, 59);
    EXPECT_EQ(Counter(), "59 sec left");
}

TEST_F(RaceTest, theClockOpensAtFiftyNineAndFailsWhenItWouldReadNought) {
    Launch();
    EXPECT_EQ(Counter(), "59 sec left");
    // The clock drops by one each second after opening at 59: 57 whole seconds have passed here,
    // so it reads 59 - 57 = 2.
    Step(static_cast<int>(57.5f / kDt), kDt);
    EXPECT_EQ(Counter(), "2 sec left");
    Step(static_cast<int>(1.f / kDt), kDt);
    EXPECT_EQ(Counter(), "1 sec left");
    ASSERT_TRUE(race->Racing()) << "58.5 s in";
    Step(static_cast<int>(1.f / kDt), kDt);  // 59.5 s: the tick that would read 0

    EXPECT_FALSE(race->Racing());
    EXPECT_EQ(ui->taskCompleteTxt->text(), RaceManager::kMissionFailed);
    EXPECT_EQ(Counter(), "");
    EXPECT_FALSE(animator->GetBool("MS"));
    EXPECT_EQ(race->tarPoint, 0);
    EXPECT_EQ(race->extraTime, 3);
    // The giver's talk stays where it was, since a loss doesn't complete the step.
    EXPECT_EQ(giver->currDlg, 1);
    EXPECT_FALSE(gate->activeSelf());
    // A finished race parks the gate 100 m above the origin, well away from the course.
    EXPECT_EQ(gate->transform()->position(), Vector3(0.f, 100.f, 0.f));
    EXPECT_FALSE(gm->worldArrow->gameObject()->activeSelf());
    // Loss clears the loop flag and the test asks no more than that; whether the clip is still
    // sounding isn't checked.
    EXPECT_FALSE(music->loop);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    EXPECT_TRUE(jumpOut->activeSelf());
    EXPECT_TRUE(gm->InTheCar) << "the player stays in the race car";
    // Three more seconds would bring further ticks, and any of them would write to the empty
    // counter.
    Step(static_cast<int>(3.f / kDt), kDt);
    EXPECT_EQ(Counter(), "") << "the clock was stopped";
}

TEST_F(RaceTest, aLossAfterSomeGatesStartsTheNextAttemptAtTheFirstGate) {
    Launch();
    CarTo(PointAt(0));
    CarTo(PointAt(1));
    ASSERT_EQ(race->tarPoint, 2);
    // 40 m to the side is about 57 m from the third gate, so the car can't pass it while the clock
    // runs out.
    CarTo(PointAt(1) + Vector3(40.f, 0.f, 0.f));  // parked off the course
    for (int i = 0; i < static_cast<int>(62.f / kDt) && race->Racing(); ++i) Step(1, kDt);
    ASSERT_FALSE(race->Racing());
    EXPECT_EQ(race->tarPoint, 0);
    // The player is still in the car after a loss and has to leave it before the next countdown.
    ui->EnterExitCar();
    Step(2, kDt);
    Launch();
    EXPECT_EQ(gate->transform()->position(), PointAt(0));
    EXPECT_EQ(gm->worldMarker->position(), PointAt(0));
    // The third gate is 80 m beyond the first. Reaching it must not count while the first is the
    // current target.
    CarTo(PointAt(2));
    EXPECT_EQ(race->tarPoint, 0) << "the last gate is not the one standing";
}

TEST_F(RaceTest, anAttemptWithNoTimeEndsAtTheLaunchWithNothingLeftSwitchedOn) {
    race->raceTime = 1;  // the first tick reads 0
    giver->StartRace(0);
    Step(static_cast<int>(kCountDown / kDt) + 1, kDt);
    // The car has already been spawned when the first tick ends the attempt, so the launch runs
    // through before the loss is settled.
    ASSERT_NE(race->car.get(), nullptr);
    ASSERT_FALSE(race->Racing());
    EXPECT_EQ(ui->taskCompleteTxt->text(), RaceManager::kMissionFailed);
    EXPECT_FALSE(gm->worldArrow->gameObject()->activeSelf());
    EXPECT_TRUE(jumpOut->activeSelf());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_EQ(race->extraTime, 3);
    // Long enough for two more ticks. A second failure would raise extraTime from 3 to 6.
    Step(static_cast<int>(2.5f / kDt), kDt);
    EXPECT_EQ(race->extraTime, 3) << "the clock stopped";
    EXPECT_EQ(race->timer, 0);
}

TEST_F(RaceTest, aRaceWithNoCourseGivesThePlayerBackHisBody) {
    // With no checkpoints there is nothing to launch, but the countdown has already hidden the
    // body and the controls, so the race has to undo that itself.
    race->checkPoints.clear();
    giver->StartRace(0);
    Step(static_cast<int>((kCountDown + 0.1f) / kDt), kDt);
    EXPECT_FALSE(race->Racing());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(ui->FPSControls->activeSelf());
    EXPECT_FALSE(countDown->activeSelf());
    // Here the music is stopped outright, unlike a finished attempt, where the tests look for the
    // loop flag being cleared.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(gm->InTheCar);
}

// ---- lost attempts add time ------------------------------------------------------------------------

struct LossCase {
    const char* name;
    int losses;
    int extraTime;    // after those losses
    int nextCounter;  // what the next attempt's counter opens with
};

// Each loss adds 3 s to an opening count of 59: one gives 59 + 3 = 62, seven give 59 + 21 = 80. An
// eighth would make 24 but is held at 21, so the counter opens at 80 again.
const LossCase kLosses[] = {
    {"oneLossAddsThree", 1, 3, 62},
    {"sevenLossesReachTwentyOne", 7, 21, 80},
    {"anEighthLossAddsNoMore", 8, 21, 80},
};

class RaceLosses : public RaceTest, public testing::WithParamInterface<LossCase> {};

TEST_P(RaceLosses, addThreeSecondsUpToTwentyOne) {
    for (int i = 0; i < GetParam().losses; ++i) {
        LoseAttempt();
        // The ASSERTs in LoseAttempt leave only that helper, so the loop has to look for a fatal
        // failure itself or it would carry on with a broken race.
        if (HasFatalFailure()) return;
        // Out of the car and back to the giver for another go.
        ui->EnterExitCar();
        Step(2, kDt);
    }
    EXPECT_EQ(race->extraTime, GetParam().extraTime);
    EXPECT_EQ(race->tarPoint, 0);
    // The extra time shows up when the next attempt opens, so one more launch is needed to read
    // it.
    Launch();
    EXPECT_EQ(race->timer, GetParam().nextCounter);
    EXPECT_EQ(Counter(), std::to_string(GetParam().nextCounter) + RaceManager::kSecLeft);
    EXPECT_EQ(gate->transform()->position(), PointAt(0)) << "the course starts again at the first gate";
}

// The case names become part of the test names, so they must be unique and use letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, RaceLosses, testing::ValuesIn(kLosses), [](const auto& info) { return std::string(info.param.name); });

// ---- the gates and the win -------------------------------------------------------------------------

TEST_F(RaceTest, eachGateMovesOnAndTheLastCompletesTheStepAtOnce) {
    Launch();
    const int moneyAtStart = bank->MyMoney;
    for (int i = 0; i < kPoints; ++i) {
        // With the car at 16.5 m and then 15.5 m, the two checks place the gate's reach between
        // those distances. For the gate at z = 20 that is z = 3.5 and z = 4.5.
        CarTo(PointAt(i) + Vector3(0.f, 0.f, -16.5f));
        EXPECT_EQ(race->tarPoint, i) << "16.5 m short of gate " << i << " counts nothing";
        // Counted again after the near miss, so the sound must come from the step that passes the
        // gate.
        const int shots = OneShots();
        CarTo(PointAt(i) + Vector3(0.f, 0.f, -15.5f));
        EXPECT_EQ(race->tarPoint, i + 1) << "15.5 m short of gate " << i;
        EXPECT_GT(OneShots(), shots) << "Dun at gate " << i;
        EXPECT_EQ(Logged(RaceManager::kReached), i + 1);
        // The last gate has no successor, so the move to the next checkpoint is checked for the
        // first two only.
        if (i + 1 < kPoints) {
            EXPECT_EQ(gate->transform()->position(), PointAt(i + 1));
            EXPECT_LT(Quaternion::Angle(gate->transform()->rotation(), Quaternion::Euler(0.f, 10.f * (i + 1), 0.f)), 0.01f);
            EXPECT_EQ(gm->worldMarker->position(), PointAt(i + 1));
            EXPECT_EQ(giver->currDlg, 1);
        }
    }
    // No wait comes before these checks: the single step inside CarTo both passes the last gate
    // and completes the mission.
    EXPECT_FALSE(race->Racing());
    EXPECT_EQ(giver->currDlg, 2);
    EXPECT_EQ(ui->taskCompleteTxt->text(), Mission::kMissionComplete);
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_EQ(gate->transform()->position(), Vector3(0.f, 100.f, 0.f));
    EXPECT_EQ(race->extraTime, 0);
    EXPECT_FALSE(gm->worldArrow->gameObject()->activeSelf());
    EXPECT_TRUE(jumpOut->activeSelf());
    EXPECT_TRUE(ui->driveButton->activeSelf());
    EXPECT_FALSE(music->loop) << "the race music stops looping with a win too";
    EXPECT_TRUE(gm->InTheCar) << "the player stays in the race car";

    // 2.9 s is short of the 3 s delay and the further 0.2 s crosses it, so the 500 must arrive
    // within that window.
    Step(static_cast<int>(2.9f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, moneyAtStart) << "the reward comes 3 s after the win";
    Step(static_cast<int>(0.2f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, moneyAtStart + 500);
    const std::string counter = Counter();
    Step(static_cast<int>(2.f / kDt), kDt);
    EXPECT_EQ(Counter(), counter) << "the clock stopped with the win";
}

TEST_F(RaceTest, aCarAtTheParkedGateAfterAWinCompletesNothingMore) {
    Launch();
    for (int i = 0; i < kPoints; ++i) CarTo(PointAt(i));
    ASSERT_EQ(giver->currDlg, 2);
    // Waits past the 3 s reward delay, so that the amount noted next already includes the payment.
    Step(static_cast<int>(3.5f / kDt), kDt);
    const int paid = bank->MyMoney;

    // Driven (here: dropped) right through where the gate waits.
    for (int i = 0; i < 5; ++i) CarTo(Vector3(0.f, 100.f, 0.f));
    // Longer than the reward delay, so a second completion would have had time to show up as
    // money.
    Step(static_cast<int>(4.f / kDt), kDt);
    EXPECT_EQ(giver->currDlg, 2);
    EXPECT_EQ(bank->MyMoney, paid);
    EXPECT_EQ(Logged(RaceManager::kReached), kPoints);
    // After a win the target stays one past the last index, 3 for checkpoints 0 to 2.
    EXPECT_EQ(race->tarPoint, kPoints);
}

TEST_F(RaceTest, aLostRaceCarCountsNoGateAndTheClockStillRuns) {
    Launch();
    // Destroys the car in mid-attempt. The race must cope with an empty car reference and keep
    // ticking: after 2.1 s the clock has gone from 59 to 57.
    Object::Destroy(race->car->gameObject());
    Step(static_cast<int>(2.1f / kDt), kDt);
    EXPECT_EQ(race->tarPoint, 0);
    EXPECT_EQ(Counter(), "57 sec left");
    EXPECT_TRUE(race->Racing());
}

// ---- the jump-out button ------------------------------------------------------------------------

struct JumpOutCase {
    const char* name;
    bool win;
};
const JumpOutCase kJumpOut[] = {{"throughAWin", true}, {"throughATimeOut", false}};

class RaceJumpOut : public RaceTest, public testing::WithParamInterface<JumpOutCase> {};

TEST_P(RaceJumpOut, isHiddenForExactlyTheAttempt) {
    giver->StartRace(0);
    int hiddenDuringCountdown = 0;
    // 5.95 s of countdown, looked at on every step, so a button hidden for a single step would be
    // counted.
    for (int i = 0; i < static_cast<int>((kCountDown - 0.05f) / kDt); ++i) {
        Step(1, kDt);
        hiddenDuringCountdown += !jumpOut->activeSelf();
    }
    EXPECT_EQ(hiddenDuringCountdown, 0) << "the attempt starts at the launch";
    int shownDuringAttempt = 0, frames = 0;
    // Racing() is still false for the last steps of the countdown, so the loop also goes on while
    // no attempt frame has been seen. After that it ends with the attempt, or at 90 s.
    for (int i = 0; i < static_cast<int>(90.f / kDt) && (frames == 0 || race->Racing()); ++i) {
        // Waits about a second of the attempt before winning, so there are over 50 frames in which
        // the button must be hidden. Each later step drops the car on the gate's current position
        // until the last one is passed.
        if (GetParam().win && race->Racing() && frames > 50) {
            race->car->SetPosition(gate->transform()->position() + Vector3(0.f, 0.6f, 0.f));
        }
        Step(1, kDt);
        // Checked after the step, so the one that ends the attempt, where the button comes back,
        // isn't counted.
        if (race->Racing()) {
            ++frames;
            shownDuringAttempt += jumpOut->activeSelf();
        }
    }
    EXPECT_GT(frames, 50);
    EXPECT_EQ(shownDuringAttempt, 0);
    EXPECT_FALSE(race->Racing());
    EXPECT_EQ(giver->currDlg, GetParam().win ? 2 : 1);
    EXPECT_TRUE(jumpOut->activeSelf()) << "shown again at the end";
}

INSTANTIATE_TEST_SUITE_P(Table, RaceJumpOut, testing::ValuesIn(kJumpOut), [](const auto& info) { return std::string(info.param.name); });

// ---- the next attempt's car ------------------------------------------------------------------------

TEST_F(RaceTest, theNextAttemptDestroysTheOldCarAndStartsAFreshOneAtTheStart) {
    LoseAttempt();
    // Held as a Ref, which turns empty when the object is destroyed; a raw pointer couldn't show
    // that.
    const Ref<Transform> old = race->car;
    ASSERT_TRUE(old);
    ui->EnterExitCar();
    Step(2, kDt);
    // Far from the start, so a car found there after the launch can't be the old one left where it
    // was.
    old->SetPosition({150.f, 1.f, 80.f});  // driven off somewhere
    Step(5, kDt);
    giver->StartRace(0);
    Step(static_cast<int>((kCountDown - 0.1f) / kDt), kDt);
    EXPECT_EQ(race->car.get(), old.get()) << "the old car stays through the countdown";
    Step(static_cast<int>(0.2f / kDt), kDt);
    // One more step lets the old car's destruction take effect before the reference is tested.
    Step(1, kDt);
    EXPECT_FALSE(old) << "destroyed at the launch";
    ASSERT_NE(race->car.get(), nullptr);
    EXPECT_LT(Vector3::Distance(race->car->position(), kStart), 0.5f);
    EXPECT_EQ(RaceCars(), 1);
    EXPECT_TRUE(gm->InTheCar);
}

TEST_F(RaceTest, aLaunchWithThePlayerStillInTheOldCarGetsHimOutFirst) {
    LoseAttempt();
    ASSERT_TRUE(gm->InTheCar);
    race->StartRace();  // the countdown's end, with the player never having left the car
    Step(2, kDt);
    EXPECT_TRUE(gm->InTheCar);
    // One car left and the player in it shows that the old one was removed without taking the
    // player along.
    EXPECT_EQ(RaceCars(), 1);
    EXPECT_EQ(gm->carToDrive.get(), race->car->gameObject()->GetComponent<MobileInputGet>());
}

// ---- the spinner and bad content -------------------------------------------------------------------

TEST_F(RaceTest, theHoopSpinsThirtyDegreesASecondAboutItsOwnForward) {
    // Turning the hoop first separates its own forward from the world's, so a spin about world z
    // would be caught.
    spinner->transform()->SetLocalRotation(Quaternion::Euler(0.f, 90.f, 0.f));  // forward is world +x
    const Quaternion was = spinner->transform()->rotation();
    giver->StartRace(0);
    // One second lies within the countdown, while the gate is still inactive, so the hoop must
    // turn without being shown.
    Step(static_cast<int>(1.f / kDt), kDt);
    const Quaternion now = spinner->transform()->rotation();
    EXPECT_NEAR(Quaternion::Angle(was, now), 30.f, 1.5f);
    // A turn about its own forward leaves that axis pointing along world +x.
    EXPECT_LT(Vector3::Distance(now * Vector3::forward, Vector3::right), 1e-3f) << "turned about its own forward";
    // A 30 degree turn moves the tip of the up vector by 2 sin 15°, about 0.52, so 0.3 proves it
    // moved.
    EXPECT_GT(Vector3::Distance(now * Vector3::up, Vector3::up), 0.3f);
}

TEST_F(RaceTest, anUnknownRaceLogsAndStartsNothing) {
    giver->StartRace(3);
    giver->StartRace(-1);
    // Longer than the 6 s countdown, so a race started by mistake would have spawned its car by
    // now.
    Step(static_cast<int>(7.f / kDt), kDt);
    EXPECT_FALSE(race->gameObject()->activeSelf());
    EXPECT_EQ(race->car.get(), nullptr);
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(RaceTest, theEndOfGoalTwosTalkStartsTheCountdown) {
    // Put back to 0, so that the 2 expected below has to come from the conversation and not from
    // SetUp.
    story->currGoal = 0;
    Visit();
    ReadTalk();
    ASSERT_EQ(story->currGoal, 2);
    EXPECT_TRUE(countDown->activeSelf());
    EXPECT_TRUE(race->gameObject()->activeSelf());
    Step(static_cast<int>((kCountDown + 0.1f) / kDt), kDt);
    EXPECT_TRUE(race->Racing());
    EXPECT_TRUE(gm->InTheCar);
}

}  // namespace
