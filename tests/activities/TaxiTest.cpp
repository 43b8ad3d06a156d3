/*
 * Checks the taxi job from boarding to payment, first in pieces and at the end as one driven
 * shift. Tables cover fares, boarding limits and streaks; single tests cover where riders stand,
 * the timing of a ride, looks, the waypoint, and a taxi that is left or wrecked. Many tests skip
 * the driving by calling ShowDestination to begin a ride and PlayGettingOutAnimation(true) to end
 * it as arrived, then wait out the delays that follow. Money, streak and new riders change only
 * after those delays, so a check made too early sees the old values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/TaxiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/PlaceMarker.h"

namespace {

// ---- fare, seconds and payment --------------------------------------------------------------

struct FareCase {
    // One ride. Together with the distance, arriveAfter decides the money: on time pays the fare
    // plus 2 for each second left, too late costs half the fare.
    const char* name;
    float distance;  // m from the taxi to the destination
    int fare;
    int seconds;
    float arriveAfter;  // s after the countdown starts; < 0 waits it out
    int moneyChange;
};

// Worked rows: 255 m costs 30 and allows 18 s, so arriving after 13 s leaves 5 and pays 30 + 2 x 5
// = 40. Running out of time at a fare of 120 costs 60, and at 82 it costs 41. The 667 m and 684 m
// rows stand on either side of a jump, where the longer ride gets less time, 32 s instead of 40.
const FareCase kFares[] = {
    {"twoHundredFiftyFiveMetresArrivingWithFiveLeftPaysForty", 255.f, 30, 18, 13.f, 40},
    {"tenTenMetresTimedOutFinesSixty", 1010.f, 120, 48, -1.f, -60},
    {"fortyUnitsAllowFortySeconds", 667.f, 80, 40, 0.f, 160},
    {"fortyOneUnitsAllowOnlyThirtyTwo", 684.f, 82, 32, -1.f, -41},
    {"underSixteenPointSixMetresIsFreeWithEighteenSeconds", 16.f, 0, 18, -1.f, 0},
};

class TaxiFare : public TaxiFixture, public testing::WithParamInterface<FareCase> {};

TEST_P(TaxiFare, followsTheFareTable) {
    const FareCase& c = GetParam();
    BuildTaxi();
    GetIn();
    // Added after getting in, when the list was still empty, so no rider is waiting and this one
    // point has to be the destination. It lies at the taxi's own height, which makes the straight
    // distance exactly that of the row.
    Points({TaxiAt() + Vector3(0.f, 0.f, c.distance)});
    const int before = bank->MyMoney;
    taxiFx->ShowDestination();
    EXPECT_EQ(taxiFx->currBill, c.fare);
    EXPECT_EQ(ui->riderTimer, c.seconds);
    EXPECT_EQ(timerText->text(), std::to_string(c.seconds) + "s");
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_LT(Vector3::Distance(marker->transform()->position(), job->RiderSpawnPoints[0]->position()), 1e-3f);
    EXPECT_FALSE(ui->driveButton->activeSelf()) << "no getting out during a ride";
    if (c.arriveAfter >= 0.f) {
        // The small extra carries the clock past the whole second. The ride is then ended by hand,
        // since the taxi has not moved.
        Seconds(c.arriveAfter + 0.01f);
        taxiFx->PlayGettingOutAnimation(true);
    } else {
        // Half a second past the limit, so the countdown has run out and ended the ride by itself.
        Seconds(static_cast<float>(c.seconds) + 0.5f);
        EXPECT_FALSE(taxiFx->riding()) << "the countdown ended the ride";
        EXPECT_FALSE(marker->activeSelf());
    }
    // The money moves some seconds after the ride ends, so the balance is compared just after that
    // delay.
    Seconds(TaxiFx::kExitBill + 0.1f);
    EXPECT_EQ(bank->MyMoney - before, c.moneyChange);
    EXPECT_EQ(job->streak, c.arriveAfter >= 0.f ? 1 : 0);
    EXPECT_EQ(timerText->text(), "") << "the countdown's text is cleared at the end";
}

INSTANTIATE_TEST_SUITE_P(Table, TaxiFare, testing::ValuesIn(kFares),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- boarding ----------------------------------------------------------------------------------

struct BoardCase {
    const char* name;
    float speed;  // m/s of the taxi
    float away;   // m from the rider
    bool boards;
};

// The rows stand on both sides of the two limits: 1 m/s itself is too fast while 0.9 is slow
// enough, and 5 m is inside the 7 m reach while 8 m is outside.
const BoardCase kBoarding[] = {
    {"atOneMetrePerSecondNobodyGetsIn", 1.f, 5.f, false},
    {"justBelowOneMetrePerSecondTheRiderGetsIn", 0.9f, 5.f, true},
    {"stoppedTheRiderGetsIn", 0.f, 5.f, true},
    {"stoppedEightMetresAwayNobodyGetsIn", 0.f, 8.f, false},
};

class TaxiBoarding : public TaxiFixture, public testing::WithParamInterface<BoardCase> {};

TEST_P(TaxiBoarding, takesARiderOnlyWhenSlowAndNear) {
    const BoardCase& c = GetParam();
    BuildTaxi();
    // The point is on the ground 1 m below the taxi's centre, so 5 m along z is about 5.1 m in a
    // straight line, still well within reach.
    Points({TaxiAt() + Vector3(0.f, -1.f, c.away)});
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 1u);
    // Set after getting in and directly before the one step, in which the taxi moves 0.02 m at
    // most, so distance plays no part in the speed rows.
    SetSpeed(c.speed);
    Step(1, kDt);
    EXPECT_EQ(job->currentRiders.empty(), c.boards);
    EXPECT_EQ(passengerAnim->gameObject()->activeSelf(), c.boards);
    EXPECT_EQ(job->enabled(), !c.boards) << "boarding switches the job off";
    EXPECT_TRUE(PointsMatchRiders());
    if (c.boards) {
        EXPECT_TRUE(taxiBody->isKinematic()) << "the taxi stands still for the shot";
        EXPECT_TRUE(camAnim->gameObject()->activeSelf());
        EXPECT_TRUE(driverAnim->GetBool("wave"));
        EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 0.f);
        EXPECT_FLOAT_EQ(music->volume, TaxiFx::kQuietMusic);
    } else if (c.speed > 0.f) {
        // Just the 1 m/s row comes here. It shows that a refused rider stays available and gets in
        // once the same taxi slows down.
        SetSpeed(0.5f);  // slows down next to the rider
        Step(1, kDt);
        EXPECT_TRUE(job->currentRiders.empty()) << "slower than 1 m/s within 7 m boards";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TaxiBoarding, testing::ValuesIn(kBoarding),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TaxiFixture, twoRidersInReachOnlyOneGetsIn) {
    BuildTaxi();
    // At 3 m and 4 m both riders are within the 7 m reach in the same frame.
    Points({TaxiAt() + Vector3(3.f, -1.f, 0.f), TaxiAt() + Vector3(-4.f, -1.f, 0.f)});
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 2u);
    Stop();
    // Boarding switches the job off, so in these 50 frames it does not pick up the second rider,
    // although the taxi stands right beside it.
    Seconds(1.f);
    EXPECT_EQ(job->currentRiders.size(), 1u) << "the other one keeps waiting";
    EXPECT_TRUE(PointsMatchRiders());
    EXPECT_EQ(job->activatedPoints.size(), 1u);
}

TEST_F(TaxiFixture, ridersWithinFortyMetresTurnToFaceTheTaxi) {
    BuildTaxi();
    // One rider stands inside the 40 m turning reach and one outside, so both behaviours are seen
    // in one run.
    Points({TaxiAt() + Vector3(20.f, -1.f, 0.f), TaxiAt() + Vector3(0.f, -1.f, 60.f)});
    GetIn();
    Stop();
    // Each frame closes frame time x 5 of the angle still to turn (the taxi stands still).
    auto toGo = [&](const Transform* model) {
        Vector3 toTaxi = TaxiAt() - model->position();
        // Height is removed from both directions, because the taxi's centre is above the rider and
        // the tilt would otherwise add to the angle.
        toTaxi.y = 0.f;
        Vector3 f = model->forward();
        f.y = 0.f;
        return Vector3::Angle(f, toTaxi);
    };
    // Riders are not listed in a known order, so the first one is just a starting value, and the
    // loop replaces it with the rider in reach.
    const Transform* nearest = job->currentRiders.front()->GetChild(0);
    for (const Ref<Transform>& r : job->currentRiders) {
        if (Vector3::Distance(r->position(), TaxiAt()) < CrazyTaxi::kFaceReach) nearest = r->GetChild(0);
    }
    const float before = toGo(nearest);
    ASSERT_GT(before, 5.f) << "still turning";
    Step(1, kDt);
    // With a tenth of the angle closed per frame (0.02 x 5), 90 degrees become 81. The tolerance
    // is half of that change, so a rider that did not turn at all would fail.
    EXPECT_NEAR(toGo(nearest), before * (1.f - kDt * CrazyTaxi::kFaceRate), 0.05f * before);
    // 150 frames leave 0.9 to the power 150 of the angle, practically nothing.
    Seconds(3.f);
    for (const Ref<Transform>& r : job->currentRiders) {
        const Transform* model = r->GetChild(0);
        Vector3 toTaxi = TaxiAt() - model->position();
        toTaxi.y = 0.f;
        // The dot product of two unit vectors is the cosine of the angle between them; 0.99 allows
        // about 8 degrees.
        const float facing = Vector3::Dot(model->forward(), toTaxi.normalized());
        const bool near = Vector3::Distance(r->position(), TaxiAt()) < CrazyTaxi::kFaceReach;
        if (near) EXPECT_GT(facing, 0.99f) << "a near rider looks at the taxi";
        else EXPECT_FLOAT_EQ(model->rotation().w, 1.f) << "a far one keeps its rotation";
        EXPECT_NEAR(model->forward().y, 0.f, 1e-4f) << "riders turn about the vertical only";
    }
}

// ---- the occupied points -----------------------------------------------------------------------

TEST_F(TaxiFixture, occupiedPointsFollowTheRidersThroughSpawnMoveBoardAndRemove) {
    BuildTaxi();
    // Twelve points: six near the body, six 600 m off.
    std::vector<Vector3> at;
    for (int i = 0; i < 6; ++i) at.push_back({30.f + 20.f * static_cast<float>(i), 0.f, 50.f});
    for (int i = 0; i < 6; ++i) at.push_back({30.f + 20.f * static_cast<float>(i), 0.f, 600.f});
    Points(at);
    GetIn();
    // Ten riders on twelve points leave two free. At least four riders stand among the six far
    // points, so the next call has riders to move, but room for two at the most.
    ASSERT_EQ(job->currentRiders.size(), 10u);
    EXPECT_TRUE(PointsMatchRiders()) << "after spawning";

    job->BringRidersNear();
    EXPECT_TRUE(PointsMatchRiders()) << "after moving";

    // A rider steps next to the taxi and boards.
    Transform* near = job->currentRiders[0].get();
    // Fetched before boarding, while the rider still hangs under it; afterwards the point is
    // needed to show that it was released.
    Transform* itsPoint = near->parent();
    // The nearest of the other points is more than 50 m away, so this is the one rider that can
    // board.
    itsPoint->SetPosition(TaxiAt() + Vector3(2.f, -1.f, 0.f));  // its rider goes with it
    Stop();
    Step(1, kDt);
    EXPECT_EQ(job->currentRiders.size(), 9u);
    EXPECT_TRUE(PointsMatchRiders()) << "after boarding";
    EXPECT_EQ(std::count_if(job->activatedPoints.begin(), job->activatedPoints.end(),
                            [&](const Ref<Transform>& p) { return p.get() == itsPoint; }),
              0);

    job->RemoveRiders();
    // Destroyed riders leave their points with the frame, so one frame passes before the children
    // are counted.
    Step(1, kDt);
    EXPECT_TRUE(job->currentRiders.empty());
    EXPECT_TRUE(job->activatedPoints.empty());
    for (const Ref<Transform>& p : job->RiderSpawnPoints) EXPECT_EQ(p->childCount(), 0) << "riders destroyed";
}

TEST_F(TaxiFixture, tenRidersOnTenDifferentPointsOrAsManyAsThereArePoints) {
    BuildTaxi();
    std::vector<Vector3> at;
    for (int i = 0; i < 4; ++i) at.push_back({50.f * static_cast<float>(i + 1), 0.f, 30.f});
    Points(at);
    GetIn();
    EXPECT_EQ(job->currentRiders.size(), 4u);
    EXPECT_TRUE(PointsMatchRiders());
    // Points added while the taxi is driven get no riders by themselves. Leaving and getting in
    // again fills them: 24 points now, but still ten riders.
    for (int i = 0; i < 20; ++i) Points({{-30.f * static_cast<float>(i + 1), 0.f, -40.f}});
    gm->ExitCar();
    GetIn();
    EXPECT_EQ(job->currentRiders.size(), 10u);
    EXPECT_TRUE(PointsMatchRiders());
}

// Leaves a spawn without a usable point: ten are occupied and the eleventh is beside the taxi. The
// call has to give up after a fixed number of draws and change nothing.
TEST_F(TaxiFixture, couldNotSpawnAfterSixteenFailedDraws) {
    BuildTaxi();
    std::vector<Vector3> at;
    for (int i = 0; i < 10; ++i) at.push_back({30.f * static_cast<float>(i + 1), 0.f, 40.f});
    Points(at);
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 10u);
    // This is index 10, the "Rider Point 10" looked for in the messages below.
    Points({TaxiAt() + Vector3(4.f, -1.f, 0.f)});  // too near the taxi
    logs.clear();
    job->SpawnOneRider();
    EXPECT_EQ(Logged("Could not spawn"), 1);
    int tries = 0, tooNear = 0;
    for (const std::string& l : logs) {
        // rfind with start 0 is a test for the beginning of the text, so any draw number matches.
        // The comparison adds 1 or 0.
        tries += l.rfind("Try: ", 0) == 0;
        tooNear += l == "Point was same Rider Point 10";
    }
    // A failed draw logs one line of either kind, so the two counts together give the number of
    // draws.
    EXPECT_EQ(tries + tooNear, CrazyTaxi::kSpawnDraws);
    EXPECT_EQ(Logged("Try: 16") + Logged("Point was same Rider Point 10"), tooNear + (Logged("Try: 16")));
    EXPECT_EQ(Logged("Rider Spawned"), 0);
    EXPECT_EQ(job->currentRiders.size(), 10u);
    EXPECT_TRUE(PointsMatchRiders());

    Points({{0.f, 0.f, 80.f}});  // a free point at last
    logs.clear();
    job->SpawnOneRider();
    // The draw is random and may still miss the one good point. With even draws among twelve
    // points, 16 misses in a row happen about one time in four, so the count is checked only when
    // a rider did spawn.
    if (Logged("Rider Spawned") == 1) {
        EXPECT_EQ(job->currentRiders.size(), 11u);
    }
    EXPECT_TRUE(PointsMatchRiders());
}

TEST_F(TaxiFixture, ridersFartherThanFourHundredMetresAreMovedNear) {
    BuildTaxi();
    // All three points are more than 400 m out, so each of the riders is due to be moved.
    Points({{0.f, 0.f, 500.f}, {0.f, 0.f, -450.f}, {500.f, 0.f, 0.f}});
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 3u);
    // Near points: the first lies by the taxi and is skipped, then two free ones.
    Points({TaxiAt() + Vector3(3.f, -1.f, 0.f), {0.f, 0.f, 120.f}, {0.f, 0.f, 390.f}, {0.f, 0.f, 430.f}});
    logs.clear();
    // Of the new points, the one at 3 m is too close to the car and the one at 430 m is itself too
    // far. That leaves 120 m and 390 m for three riders, so one stays where it was.
    job->BringRidersNear();
    int nearNow = 0;
    for (const Ref<Transform>& r : job->currentRiders) {
        nearNow += Vector3::Distance(r->position(), player->transform()->position()) < CrazyTaxi::kNearBody;
    }
    EXPECT_EQ(nearNow, 2) << "two free points near the body, in list order";
    EXPECT_EQ(Logged("Moved : Test Rider(Clone)"), 2);
    EXPECT_GE(Logged("Point was same Rider Point 3"), 1);
    EXPECT_TRUE(PointsMatchRiders());
    // Covers the rider that was not moved as well: no rider may end up inside the clearance around
    // the taxi.
    for (const Ref<Transform>& r : job->currentRiders) {
        EXPECT_GT(Vector3::Distance(r->position(), TaxiAt()), CrazyTaxi::kCarClearance);
    }
}

TEST_F(TaxiFixture, aNewRiderAlsoBringsFarRidersNearOntoTheFirstFreePoints) {
    BuildTaxi();
    Points({{0.f, 0.f, 500.f}, {0.f, 0.f, -450.f}});
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 2u);
    // Four near points: the new rider takes any one, the two far riders the first free ones
    // in list order, so the one left free is one of the last two.
    Points({{0.f, 0.f, 150.f}, {0.f, 0.f, -150.f}, {0.f, 0.f, 100.f}, {0.f, 0.f, 250.f}});
    logs.clear();
    // A single call spawns one rider and also moves the far ones. If the new rider draws index 3,
    // the far riders take 2 and 4 and leave 5; if it draws 5, they take 2 and 3 and leave 4.
    job->SpawnOneRider();
    EXPECT_EQ(job->currentRiders.size(), 3u);
    EXPECT_EQ(Logged("Rider Spawned"), 1);
    EXPECT_EQ(Logged("Moved : Test Rider(Clone)"), 2);
    EXPECT_TRUE(PointsMatchRiders());
    std::vector<std::size_t> freeNear;
    // Starts at 2 because the first two points are the far ones, which the moved riders have just
    // left free.
    for (std::size_t i = 2; i < job->RiderSpawnPoints.size(); ++i) {
        const Transform* p = job->RiderSpawnPoints[i].get();
        if (std::none_of(job->activatedPoints.begin(), job->activatedPoints.end(),
                         [p](const Ref<Transform>& a) { return a.get() == p; })) freeNear.push_back(i);
    }
    ASSERT_EQ(freeNear.size(), 1u);
    EXPECT_GE(freeNear[0], 4u) << "far riders fill the near points from the front of the list";
}

// ---- the ride's schedule -----------------------------------------------------------------------

TEST_F(TaxiFixture, aRideRunsItsDelayedCallsOnTime) {
    BuildTaxi();
    std::vector<Vector3> at = {TaxiAt() + Vector3(3.f, -1.f, 0.f)};
    // Thirteen points for ten riders leave free places, which the new rider at the end of the ride
    // needs.
    for (int i = 0; i < 12; ++i) at.push_back({40.f + 15.f * static_cast<float>(i), 0.f, 300.f});
    Points(at);
    GetIn();
    Stop();
    Step(1, kDt);
    ASSERT_TRUE(passengerAnim->gameObject()->activeSelf());
    CanvasGroup* group = hud->GetComponent<CanvasGroup>();
    // Switched on by hand, so that finding it off later shows that the ride hid it.
    ui->driveButton->SetActive(true);

    // Stops a little short of the 2 s shot; the 0.1 s that follow carry the clock past it.
    Seconds(TaxiFx::kBoardShot - 0.06f);
    EXPECT_TRUE(camAnim->gameObject()->activeSelf()) << "before 2 s";
    EXPECT_FALSE(taxiFx->riding());
    Seconds(0.1f);
    EXPECT_FALSE(camAnim->gameObject()->activeSelf()) << "after 2 s the car camera is back";
    EXPECT_FALSE(taxiBody->isKinematic());
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FLOAT_EQ(music->volume, 1.f);
    EXPECT_TRUE(taxiFx->riding()) << "and the destination is shown";
    EXPECT_FALSE(ui->driveButton->activeSelf()) << "no getting out during the ride";

    const int before = bank->MyMoney;
    // Counted after boarding, so the rider who is now the passenger is not included.
    const std::size_t waiting = job->currentRiders.size();
    taxiFx->PlayGettingOutAnimation(true);
    EXPECT_TRUE(passengerAnim->GetBool("Exit"));
    EXPECT_TRUE(driverAnim->GetBool("bye"));
    EXPECT_TRUE(camAnim->GetBool("Exit"));
    EXPECT_TRUE(doorAnim->isPlaying());
    EXPECT_TRUE(taxiBody->isKinematic());
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_TRUE(ui->driveButton->activeSelf());

    struct Mark {
        float at;  // s from the end of the ride
        bool cam, paid, passenger, jobOn;
    };
    // Neighbouring rows enclose one event each: the camera goes off between 6.55 and 6.65 s, the
    // money comes by 6.75, the passenger is gone by 7.15 and the job is on again by 8.05. Moving a
    // delay means moving the pair of rows around it.
    const Mark marks[] = {
        {6.55f, true, false, true, false},  {6.65f, false, false, true, false}, {6.75f, false, true, true, false},
        {7.05f, false, true, true, false},  {7.15f, false, true, false, false}, {7.95f, false, true, false, false},
        {8.05f, false, true, false, true},
    };
    float t = 0.f;
    for (const Mark& m : marks) {
        // Waits for the difference to the previous mark. After the first wait the differences are
        // whole numbers of steps (0.1 s is 5, 0.8 s is 40), so rounding does not add up.
        Seconds(m.at - t);
        t = m.at;
        SCOPED_TRACE(std::to_string(m.at) + " s after the ride");
        EXPECT_EQ(camAnim->gameObject()->activeSelf(), m.cam);
        EXPECT_EQ(bank->MyMoney != before, m.paid);
        EXPECT_EQ(passengerAnim->gameObject()->activeSelf(), m.passenger);
        EXPECT_EQ(job->enabled(), m.jobOn);
    }
    EXPECT_EQ(job->currentRiders.size(), waiting + 1) << "a new rider at 8 s";
    EXPECT_FALSE(taxiBody->isKinematic());
}

// ---- the streak and the story ------------------------------------------------------------------

struct StreakCase {
    const char* name;
    int goal;
    const char* rides;  // P paid, F timed out
    int completedAfter;  // the ride (from 1) that completes step 7; 0 none
    int streak;
};

// In "PFPPP" the streak goes 1, 0, 1, 2, 3, so the step is completed by the fifth ride. In
// "PPPFPPP" it reaches 3 twice, but the step was already completed by the third ride and the
// seventh changes nothing.
const StreakCase kStreaks[] = {
    {"threePaidAtGoalEightCompleteTheStep", 8, "PPP", 3, 3},
    {"aFourthDoesNotCompleteItAgain", 8, "PPPP", 3, 4},
    {"aTimeOutBreaksTheRun", 8, "PPFPP", 0, 2},
    {"threeAfterATimeOutComplete", 8, "PFPPP", 5, 3},
    {"atAnotherGoalNothingIsCompleted", 7, "PPP", 0, 3},
    {"aSecondRunOfThreeDoesNotCompleteItAgain", 8, "PPPFPPP", 3, 3},
};

class TaxiStreak : public TaxiFixture, public testing::WithParamInterface<StreakCase> {};

TEST_P(TaxiStreak, threePaidRidesInARowCompleteStepSevenOnce) {
    const StreakCase& c = GetParam();
    // Stored before the mission giver is created, so that it starts at step 7; the assertion on
    // currDlg confirms this.
    PlayerPrefs::SetInt("STRY", 7);
    GameObject* giverObj = GameObject::Create("Giver");
    Mission* giver = giverObj->AddComponent<Mission>();
    MissionControl* story = GameObject::Create("Story")->AddComponent<MissionControl>(
        [&](MissionControl& m) { m.missions = {giver}; });
    Step(1, kDt);
    story->currGoal = c.goal;
    ASSERT_EQ(giver->currDlg, 7);
    BuildTaxi();
    GetIn();
    // The sole point, added after getting in, so every ride of the run goes to the same
    // destination.
    Points({TaxiAt() + Vector3(0.f, 0.f, 100.f)});
    int completions = 0;
    for (int i = 0; c.rides[i]; ++i) {
        // Cleared before each ride; otherwise the message from an earlier completion would be
        // counted again.
        ui->taskCompleteTxt->SetText("");
        taxiFx->ShowDestination();
        if (c.rides[i] == 'P') taxiFx->PlayGettingOutAnimation(true);
        else Seconds(static_cast<float>(ui->riderTimer) + 0.5f);
        // Waits past the last delayed call, so the streak is settled and the taxi is free before
        // the next ride begins.
        Seconds(TaxiFx::kExitNextRider + 0.1f);
        if (c.rides[i] == 'P') {
            EXPECT_EQ(ui->actionText->text(), std::string("Fenlo Streak :  ") + std::to_string(job->streak));
        }
        if (ui->taskCompleteTxt->text() == Mission::kMissionComplete) {
            ++completions;
            EXPECT_EQ(i + 1, c.completedAfter);
        }
    }
    // The count catches a second completion that the step number alone might not show.
    EXPECT_EQ(completions, c.completedAfter ? 1 : 0);
    EXPECT_EQ(giver->currDlg, c.completedAfter ? 8 : 7);
    EXPECT_EQ(job->streak, c.streak);
}

INSTANTIATE_TEST_SUITE_P(Table, TaxiStreak, testing::ValuesIn(kStreaks),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TaxiFixture, leavingAndGettingBackInGivesTenNewRidersAndStreakZero) {
    BuildTaxi();
    std::vector<Vector3> at;
    for (int i = 0; i < 15; ++i) at.push_back({25.f * static_cast<float>(i + 1), 0.f, 60.f});
    Points(at);
    EXPECT_EQ(job->taxiRB.get(), taxiBody) << "a taxi hands the job its body when it starts";
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 10u);
    // Held weakly: the first riders must be gone (a new rider may sit at a freed one's address).
    std::vector<Ref<Transform>> first(job->currentRiders.begin(), job->currentRiders.end());
    // Set by hand, because no ride has been made and a reset from zero to zero would prove
    // nothing.
    job->streak = 2;
    gm->ExitCar();
    EXPECT_TRUE(job->currentRiders.empty());
    EXPECT_TRUE(job->activatedPoints.empty());
    EXPECT_EQ(job->streak, 0);
    // The lists are empty at once, but the riders themselves are gone from under their points
    // after a frame.
    Step(1, kDt);
    for (const Ref<Transform>& p : job->RiderSpawnPoints) EXPECT_EQ(p->childCount(), 0);
    GetIn();
    EXPECT_TRUE(job->enabled());
    EXPECT_EQ(job->taxiRB.get(), taxiBody);
    ASSERT_EQ(job->currentRiders.size(), 10u);
    EXPECT_TRUE(PointsMatchRiders());
    for (const Ref<Transform>& r : first) EXPECT_FALSE(r) << "the first riders are gone";
    for (const Ref<Transform>& r : job->currentRiders) EXPECT_TRUE(r) << "new riders";
    EXPECT_EQ(job->streak, 0);
}

// ---- looks -------------------------------------------------------------------------------------

TEST_F(TaxiFixture, thePassengerWearsTheBoardedRidersLooksAndIsBareAfter) {
    BuildTaxi();
    Points({TaxiAt() + Vector3(3.f, -1.f, 0.f), {0.f, 0.f, 200.f}, {50.f, 0.f, 200.f}});
    GetIn();
    Transform* boarding = nullptr;
    for (const Ref<Transform>& r : job->currentRiders) {
        // 7 m is the boarding reach, and the other two points are about 200 m away, so exactly one
        // rider qualifies.
        if (Vector3::Distance(r->position(), TaxiAt()) < 7.f) boarding = r.get();
    }
    ASSERT_NE(boarding, nullptr);
    const RiderRandomiser* looks = boarding->GetComponentInChildren<RiderRandomiser>();
    ASSERT_NE(looks, nullptr);
    // Copied out before boarding, since the rider and its randomiser must not be read afterwards.
    // The order head, eyes, moustache, beard is the one in which the lists are compared below.
    const std::array<int, 4> ids = {looks->headId, looks->eyeId, looks->moustId, looks->beardId};
    EXPECT_EQ(looks->visualIds, ids) << "a waiting rider shows its looks at once";
    ASSERT_NE(looks->cloths, nullptr);
    const auto cloth = looks->cloths;
    Stop();
    Step(1, kDt);
    ASSERT_TRUE(passengerAnim->gameObject()->activeSelf());
    EXPECT_EQ(passengerLooks->visualIds, ids);
    const std::vector<Ref<GameObject>>* lists[] = {&passengerLooks->Headwear, &passengerLooks->Eyewear,
                                                   &passengerLooks->Moustaches, &passengerLooks->Beards};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < kAccessories; ++i) {
            // The accessory whose index equals the id is the one that may be visible in its list.
            // An id outside 0 to 2 would require the whole list to be hidden.
            EXPECT_EQ((*lists[k])[static_cast<std::size_t>(i)]->activeSelf(), i == ids[static_cast<std::size_t>(k)]);
        }
    }
    // Checked first, because the loop over the materials would pass without looking at anything if
    // there were none.
    ASSERT_FALSE(passengerLooks->mats.empty());
    for (const auto& m : passengerLooks->mats) EXPECT_EQ(m->mainTexture(), cloth);

    // Past the 2 s boarding shot, so the ride has begun and can be ended.
    Seconds(2.1f);
    taxiFx->PlayGettingOutAnimation(true);
    Seconds(TaxiFx::kExitPassenger + 0.1f);
    EXPECT_FALSE(passengerAnim->gameObject()->activeSelf());
    for (const auto* list : lists) {
        for (const Ref<GameObject>& a : *list) EXPECT_FALSE(a->activeSelf()) << "the next passenger starts bare";
    }
}

TEST_F(TaxiFixture, eachRiderGetsItsOwnClothes) {
    BuildTaxi();
    Points({{0.f, 0.f, 100.f}, {0.f, 0.f, 150.f}});
    GetIn();
    ASSERT_EQ(job->currentRiders.size(), 2u);
    std::vector<const Material*> seen;
    for (const Ref<Transform>& r : job->currentRiders) {
        for (const auto& m : r->GetComponentInChildren<RiderRandomiser>()->mats) seen.push_back(m.get());
    }
    // Sorting puts equal pointers side by side, so adjacent_find reports any material that occurs
    // twice, whether between two riders or on one.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "no material is shared between riders";
}

TEST_F(TaxiFixture, stuntMoneyInTheTaxiMakesThePassengerCheer) {
    BuildTaxi();
    GetIn();
    ui->UpdateScore("120", 120.f);
    EXPECT_TRUE(passengerAnim->GetBool("Cheer"));
    passengerAnim->ResetTrigger("Cheer");
    ui->UpdateScore("5", 5.f);  // under a dollar: no money, no cheer
    EXPECT_FALSE(passengerAnim->GetBool("Cheer"));
    taxi->crazyTaxi = false;  // any other car
    ui->UpdateScore("120", 120.f);
    EXPECT_FALSE(passengerAnim->GetBool("Cheer"));
}

// ---- the ride's own destination ----------------------------------------------------------------

TEST_F(TaxiFixture, aMovedWaypointChangesNothingOfTheRide) {
    BuildTaxi();
    Points({TaxiAt() + Vector3(0.f, -1.f, 60.f)});
    GetIn();
    // A copy of the position, taken before the ride, so the later comparisons do not depend on the
    // marker that is being moved.
    const Vector3 dest = job->RiderSpawnPoints[0]->position();
    taxiFx->ShowDestination();
    passengerAnim->gameObject()->SetActive(true);  // as after boarding
    ASSERT_TRUE(taxiFx->riding());
    const int bill = taxiFx->currBill;

    // A tap on the full map while the taxi is driven sets no waypoint.
    PlaceMarker* map = Rect("Full Map")->AddComponent<PlaceMarker>();
    PointerEventData tap;
    map->OnPointerDown(tap);
    EXPECT_FALSE(map->placeMarker);

    // A story call puts the shared waypoint (and its trigger) right by the taxi.
    marker->transform()->SetPosition(TaxiAt() + Vector3(20.f, 0.f, 0.f));
    // One frame is enough for the ride to put the marker back on its destination.
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(marker->transform()->position(), dest), 1e-3f) << "the ride keeps the waypoint";
    EXPECT_LT(Vector3::Distance(taxiFx->destination(), dest), 1e-3f);
    EXPECT_EQ(taxiFx->currBill, bill);

    // Another "Finish" trigger away from the destination does not end the ride.
    GameObject* other = GameObject::Create("Other Finish");
    other->SetTag("Finish");
    other->transform()->SetPosition(TaxiAt() + Vector3(10.f, 0.f, 0.f));
    other->AddComponent<BoxCollider>([](BoxCollider& b) {
        b.SetSize({4.f, 4.f, 4.f});
        b.SetIsTrigger(true);
    });
    SetSpeed(10.f);
    // 15 m at 10 m/s. The foreign trigger covers 8 to 12 m from the start, so the taxi passes
    // right through it.
    Seconds(1.5f);
    Stop();
    EXPECT_TRUE(marker->activeSelf()) << "and leaves the waypoint shown";
    EXPECT_TRUE(taxiFx->riding()) << "only the ride's own destination ends it";

    // At the ride's own destination it ends as arrived.
    taxi->transform()->SetPosition(dest + Vector3(0.f, 1.f, 0.f));
    Step(3, kDt);
    EXPECT_FALSE(taxiFx->riding());
    EXPECT_TRUE(taxiFx->rideSuccess);
}

TEST_F(TaxiFixture, aRideLeftBehindEndsOnItsOwnTaxiAsATimeOut) {
    BuildTaxi();
    Points({TaxiAt() + Vector3(0.f, -1.f, 300.f), TaxiAt() + Vector3(3.f, -1.f, 0.f)});
    GetIn();
    taxiFx->ShowDestination();
    passengerAnim->gameObject()->SetActive(true);
    // Whole-number half of the fare, read while the ride is still running.
    const int fine = taxiFx->currBill / 2;
    const int before = bank->MyMoney;
    gm->ExitCar();
    // The player walks to another car: the car in reach has no TaxiFx.
    GameObject* otherCar = GameObject::Create("Other Car");
    otherCar->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    otherCar->transform()->SetPosition({50.f, 1.f, 0.f});
    MobileInputGet* otherBridge = otherCar->AddComponent<MobileInputGet>();
    otherBridge->SetEnabled(false);
    // The game manager now points at a car without a TaxiFx, so the end of the ride has to find
    // its own taxi some other way than through the car in reach.
    gm->carToDrive = otherBridge;
    CanvasGroup* group = hud->GetComponent<CanvasGroup>();
    logs.clear();
    // The countdown goes on although the driver has left, and the ride ends half a second after
    // its limit at the latest.
    Seconds(static_cast<float>(ui->riderTimer) + 0.5f);
    EXPECT_FALSE(taxiFx->riding());
    EXPECT_FALSE(taxiFx->rideSuccess);
    EXPECT_TRUE(passengerAnim->GetBool("Exit"));
    EXPECT_FALSE(camAnim->gameObject()->activeSelf()) << "no shot while the player is on foot";
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_FALSE(taxiBody->isKinematic());
    Seconds(TaxiFx::kExitNextRider + 0.5f);
    EXPECT_EQ(bank->MyMoney - before, -fine);
    EXPECT_FALSE(passengerAnim->gameObject()->activeSelf());
    EXPECT_TRUE(job->currentRiders.empty()) << "no new rider while nobody drives the taxi";
    // Leaving out the first letter matches both "Error" and "error".
    for (const std::string& l : logs) EXPECT_EQ(l.find("rror"), std::string::npos) << l;
}

TEST_F(TaxiFixture, aWreckedTaxiMidRideStopsTheCountdownAndNothingIsCalled) {
    BuildTaxi();
    Points({TaxiAt() + Vector3(0.f, -1.f, 300.f)});
    GetIn();
    taxiFx->ShowDestination();
    gm->ExitCar();
    // The fixture's pointers to the taxi and its parts must not be used after this, so the test
    // asks the static TaxiFx::Riding() instead.
    Object::Destroy(taxi->gameObject());
    Step(1, kDt);
    EXPECT_EQ(TaxiFx::Riding(), nullptr);
    EXPECT_EQ(timerText->text(), "");
    const int before = bank->MyMoney;
    // Longer than the 8 s that the last delayed call of a ride takes, so a call left over from the
    // destroyed taxi would show up in the balance.
    Seconds(30.f);
    EXPECT_EQ(bank->MyMoney, before);
}

// ---- a whole shift, driven by a simple autopilot -----------------------------------------------

TEST_F(TaxiFixture, aShiftDrivesToARiderDeliversForPayThenTimesOut) {
    BuildTaxi();
    // One rider 40 m ahead; destinations far enough that the second ride cannot be made.
    Points({TaxiAt() + Vector3(0.f, -1.f, 40.f), {150.f, 0.f, 150.f}, {-150.f, 0.f, 150.f}, {150.f, 0.f, -150.f}});
    GetIn();
    // Drives at up to 12 m/s towards a target, slowing to a stop on it.
    auto driveTo = [&](std::function<Vector3()> target, std::function<bool()> done, float limit) {
        for (float t = 0.f; t < limit && !done(); t += kDt) {
            // During a shot the body is kinematic and must not be driven, so just time passes.
            // That time counts towards the limit too.
            if (taxiBody->isKinematic()) {
                Step(1, kDt);
                continue;
            }
            Vector3 to = target() - TaxiAt();
            to.y = 0.f;
            const float d = to.magnitude();
            // Full speed until 15 m before the target (12 / 0.8), then 0.8 m/s per metre left. The
            // taxi falls below 1 m/s at 1.25 m, and with the target 2 m beside the rider that is
            // well within boarding reach. Under 0.3 m it stops.
            taxiBody->SetVelocity(d < 0.3f ? Vector3::zero : to.normalized() * std::min(12.f, d * 0.8f));
            Step(1, kDt);
        }
    };
    // To the nearest rider, stop beside it.
    Transform* nearest = nullptr;
    for (const Ref<Transform>& r : job->currentRiders) {
        if (!nearest || Vector3::Distance(r->position(), TaxiAt()) < Vector3::Distance(nearest->position(), TaxiAt())) {
            nearest = r.get();
        }
    }
    ASSERT_NE(nearest, nullptr);
    const Vector3 riderAt = nearest->position();
    driveTo([&] { return riderAt + Vector3(-2.f, 0.f, 0.f); }, [&] { return passengerAnim->gameObject()->activeSelf(); },
            20.f);
    ASSERT_TRUE(passengerAnim->gameObject()->activeSelf()) << "the rider boarded";
    // Mostly waiting: the taxi is held for the 2 s shot and the ride begins when it is released,
    // so the target hardly matters.
    driveTo([] { return Vector3::zero; }, [&] { return taxiFx->riding(); }, 3.f);
    ASSERT_TRUE(taxiFx->riding());
    const int fare = taxiFx->currBill;
    const int before = bank->MyMoney;
    // Follow the waypoint to the destination's "Finish" trigger.
    driveTo([&] { return marker->transform()->position(); }, [&] { return !taxiFx->riding(); }, 60.f);
    // The loop also ends when the countdown runs out, so rideSuccess has to tell an arrival from a
    // time-out.
    ASSERT_FALSE(taxiFx->riding());
    EXPECT_TRUE(taxiFx->rideSuccess);
    // Read as soon as the ride has ended, since the seconds left decide the bonus.
    const int left = ui->riderTimer;
    Stop();
    Seconds(TaxiFx::kExitNextRider + 0.1f);
    EXPECT_EQ(bank->MyMoney - before, fare + 2 * left);
    EXPECT_EQ(job->streak, 1);
    EXPECT_EQ(ui->actionText->text(), "Fenlo Streak :  1");

    // The second ride: board the next rider by moving it beside the taxi, then wait it out.
    ASSERT_FALSE(job->currentRiders.empty());
    Transform* next = job->currentRiders.back().get();
    // Moving the point brings its rider along and keeps the two paired. The taxi is already at
    // rest, so the next step boards the rider.
    next->parent()->SetPosition(TaxiAt() + Vector3(2.f, -1.f, 0.f));
    Step(1, kDt);
    Seconds(2.1f);
    ASSERT_TRUE(taxiFx->riding());
    const int fine = taxiFx->currBill / 2;
    // Taken after the first ride has been paid, so the difference below holds nothing but the
    // fine.
    const int mid = bank->MyMoney;
    Seconds(static_cast<float>(ui->riderTimer) + 0.5f);
    EXPECT_FALSE(taxiFx->riding());
    EXPECT_FALSE(taxiFx->rideSuccess);
    Seconds(TaxiFx::kExitNextRider + 0.1f);
    EXPECT_EQ(bank->MyMoney - mid, -fine);
    EXPECT_EQ(job->streak, 0);
}

}  // namespace
