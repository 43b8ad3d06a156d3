// The story director on the small story world: the collectibles and their counter, the
// battery, the story gang's count, and the intro cut scene with its replays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryFixture.h"

namespace {

// ---- collectibles ----------------------------------------------------------------------------

TEST_F(StoryFixture, threeCollectiblesCountUpThenCompleteTheStep) {
    // Starts the giver at step 2, whose talk sets goal 3, the goal at which pickups are counted.
    BuildStory(2);
    Visit();
    ReadTalk();
    ASSERT_EQ(story->currGoal, 3);
    // The third pickup finishes the step, so the counter is cleared and never shows 3/3.
    const std::vector<std::string> counter = {"1/3 Collected", "2/3 Collected", ""};
    for (int i = 0; i < 3; ++i) {
        // Taken afresh for each pickup, because the sounds of the earlier ones stay in the total.
        const int shots = OneShots();
        Teleport(kCollectibles[i]);
        EXPECT_EQ(ui->timerTxt->text(), counter[static_cast<std::size_t>(i)]) << "after pickup " << i + 1;
        EXPECT_EQ(OneShots(), shots + (i < 2 ? 1 : 2)) << "the pickup's knock, with the mission sound at the last";
        EXPECT_FALSE(collectibles->transform()->GetChild(i)->gameObject()->activeSelf()) << "the volume goes";
        // The giver must stay at step 2 until the last pickup; moving on early would open his next
        // talk too soon.
        if (i < 2) { EXPECT_EQ(giver->currDlg, 2); }
    }
    EXPECT_EQ(story->pickedUpCount, 0);
    EXPECT_EQ(story->currGoal, 4);
    EXPECT_EQ(giver->currDlg, 3);
    EXPECT_FALSE(collectibles->activeSelf());
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    EXPECT_FALSE(animator->GetBool("MS")) << "the message hides the mission status";
}

// At goal 5 a single pickup is enough, with no counting. The giver starts at step 4, his talk sets
// goal 5, and the battery moves him on to step 5.
TEST_F(StoryFixture, theBatteryCompletesStepFourAtGoalFive) {
    BuildStory(4);
    Visit();
    ReadTalk();
    ASSERT_EQ(story->currGoal, 5);
    Teleport(kBatteryAt);
    EXPECT_EQ(giver->currDlg, 5);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    EXPECT_FALSE(battery->transform()->GetChild(0)->gameObject()->activeSelf());
}

struct PickupCase {
    const char* name;
    int goal;
    int step;       // the giver's step after the pickup
    int count;      // pickedUpCount after it
    const char* message;
};

// The giver starts at step 2 in each row. Goal 5 therefore leaves him at 3: completing moves him
// on by one from where he is, while the other goals leave him at 2.
const PickupCase kPickups[] = {
    {"atGoalThreeItCounts", 3, 2, 1, ""},
    {"atGoalFiveItCompletes", 5, 3, 0, "Mission Complete!"},
    {"atOtherGoalsOnlyTheKnock", 6, 2, 0, ""},
    {"beforeTheFirstVisitOnlyTheKnock", 0, 2, 0, ""},
};

class Pickup : public StoryFixture, public testing::WithParamInterface<PickupCase> {};

TEST_P(Pickup, actsByTheGoal) {
    const PickupCase& c = GetParam();
    BuildStory(2);
    story->currGoal = c.goal;
    // Emptied first, so that rows expecting no message do not pass or fail on text left from the
    // build.
    ui->taskCompleteTxt->SetText("");
    const int shots = OneShots();
    // Called directly, without walking into a volume, so that the goal alone decides what happens.
    story->PickUP();
    EXPECT_EQ(giver->currDlg, c.step);
    EXPECT_EQ(story->pickedUpCount, c.count);
    EXPECT_EQ(ui->taskCompleteTxt->text(), c.message);
    // At least one rather than exactly one, since completing a step plays the mission sound as
    // well.
    EXPECT_GE(OneShots(), shots + 1) << "the knock plays at any goal";
}

INSTANTIATE_TEST_SUITE_P(Table, Pickup, testing::ValuesIn(kPickups),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the story gang --------------------------------------------------------------------------

class StoryGang : public StoryFixture {
protected:
    // Brings the gang out through the giver's talk at step 5, which sets goal 6, then runs two
    // frames before the test acts. An ASSERT here leaves this helper but does not stop the calling
    // test.
    void Arm() {
        BuildStory(5);
        Visit();
        ReadTalk();
        ASSERT_TRUE(gang->activeSelf());
        ASSERT_EQ(story->currGoal, 6);
        Step(2, kDt);
    }
    BoxCollider* Box() const { return gang->GetComponent<BoxCollider>(); }
};

TEST_F(StoryGang, enteringTheVolumeTurnsEveryMemberOnceWithTheShock) {
    Arm();
    const int shots = OneShots();
    Teleport(kGangAt + Vector3(0.f, 1.f, -4.f));
    // The count rises as members turn hostile, so it is the number of alerted members and not
    // simply of living ones.
    EXPECT_EQ(story->aliveGangstas, kGangSize);
    for (ManAI* m : members) EXPECT_TRUE(m->IsPolice);
    // The volume switches itself off after the alert; the second entry below would otherwise be
    // able to count the gang twice.
    EXPECT_FALSE(Box()->enabled());
    EXPECT_EQ(OneShots(), shots + 1);
    EXPECT_FALSE(sounds->gangMusic->loop) << "the music loops only after an attack";
    Teleport(kSpawn);
    Teleport(kGangAt + Vector3(0.f, 1.f, -4.f));
    EXPECT_EQ(story->aliveGangstas, kGangSize) << "once per member";
}

TEST_F(StoryGang, aKillBeforeTheAlertIsNotCountedAndTheLastCountedCompletes) {
    Arm();
    // He dies uncounted, yet his death turns the remaining members, so the count starts at one
    // less than the gang's size.
    Shoot(members[0]);  // unalerted: his death alerts the others
    EXPECT_FALSE(members[0]->IsAlive);
    EXPECT_EQ(story->aliveGangstas, kGangSize - 1);
    EXPECT_FALSE(Box()->enabled());
    EXPECT_TRUE(sounds->gangMusic->loop);
    EXPECT_TRUE(sounds->gangMusic->isPlaying());
    EXPECT_EQ(giver->currDlg, 5);

    Shoot(members[1]);
    EXPECT_EQ(story->aliveGangstas, 1);
    EXPECT_EQ(giver->currDlg, 5);
    EXPECT_EQ(Logged("All Killed"), 0);

    Shoot(members[2]);
    EXPECT_EQ(story->aliveGangstas, 0);
    EXPECT_EQ(giver->currDlg, 6);
    // The log line must appear once, at the moment the count reaches zero, which is also when the
    // giver moves on.
    EXPECT_EQ(Logged("All Killed"), 1);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    EXPECT_FALSE(sounds->gangMusic->loop);

    // A corpse shot again counts nothing.
    Shoot(members[2]);
    EXPECT_EQ(giver->currDlg, 6);
    EXPECT_EQ(story->aliveGangstas, 0);
}

// An enabled volume means the gang has not been alerted, and deaths are not counted down until it
// has. A member who turned on his own raises the count to 1, and it stays there after his death.
// It would have changed had his death alerted the others.
TEST_F(StoryGang, aHostileMemberKilledWhileTheVolumeStillAlertsIsNotCounted) {
    Arm();
    members[0]->BecomePolice();  // hostile on his own: the gang never alerted
    EXPECT_EQ(story->aliveGangstas, 1);
    ASSERT_TRUE(Box()->enabled());
    Shoot(members[0]);
    EXPECT_EQ(story->aliveGangstas, 1);
    EXPECT_EQ(giver->currDlg, 5);
}

TEST_F(StoryGang, aStoryMemberWhoNeverTurnedIsNotCountedAfterTheAlert) {
    Arm();
    Teleport(kGangAt + Vector3(0.f, 1.f, -4.f));
    ASSERT_EQ(story->aliveGangstas, kGangSize);
    // One of theirs who stood outside the volume when it alerted the gang.
    GameObject* go = GameObject::Create("Straggler");
    // Twenty metres from the gang's centre and created after the alert, so he has not turned and
    // was not added to the count. Taking his death off it would finish the mission with one gang
    // member still alive.
    go->transform()->SetPosition(kGangAt + Vector3(20.f, 0.f, 0.f));
    go->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetIsTrigger(true); });
    ManAI* straggler = go->AddComponent<ManAI>([](ManAI& m) {
        // Randomise is off so that the values set here are the ones the test runs with.
        m.Randomise = false;
        m.IsIdle = true;
        m.IsGangsta = true;
        m.gangID = ManAI::kStoryGang;
    });
    Step(1, kDt);
    Shoot(straggler);
    EXPECT_EQ(story->aliveGangstas, kGangSize);
    EXPECT_EQ(giver->currDlg, 5);
}

struct OtherGangCase {
    const char* name;
    int gangID;
};

const OtherGangCase kOtherGangs[] = {
    {"aZombieOfTheZombieMode", ManAI::kZombieMode},
    {"aZombieOfACityGang", 5},
    {"aBatGangster", ManAI::kBatGangster},
    {"aPasserBy", ManAI::kNoGang},
};

class OtherGang : public StoryGang, public testing::WithParamInterface<OtherGangCase> {};

TEST_P(OtherGang, turningHostileOrDyingLeavesTheStoryCountAlone) {
    Arm();
    Teleport(kGangAt + Vector3(0.f, 1.f, -4.f));
    ASSERT_EQ(story->aliveGangstas, kGangSize);
    // Renumbered after he was counted as a story member, so this covers a death judged by the gang
    // he belongs to when he dies. The newcomer below covers one who was not in the count at all.
    members[0]->gangID = GetParam().gangID;  // one of another gang standing with them
    ManAI* stranger = members[0];
    GameObject* other = GameObject::Create("Stranger");
    other->AddComponent<CapsuleCollider>([](CapsuleCollider& c) { c.SetIsTrigger(true); });
    ManAI* man = other->AddComponent<ManAI>([&](ManAI& m) {
        m.Randomise = false;
        m.IsIdle = true;
        // The passer-by is the one row that is no gangster.
        m.IsGangsta = GetParam().gangID != ManAI::kNoGang;
        m.gangID = GetParam().gangID;
    });
    Step(1, kDt);
    // Turning hostile must not add him to the count, just as his death must not take one off.
    man->BecomePolice();
    EXPECT_EQ(story->aliveGangstas, kGangSize);
    Shoot(man);
    Shoot(stranger);
    EXPECT_EQ(story->aliveGangstas, kGangSize) << "only story members' deaths count down";
    EXPECT_EQ(giver->currDlg, 5);
}

INSTANTIATE_TEST_SUITE_P(Table, OtherGang, testing::ValuesIn(kOtherGangs),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the intro -------------------------------------------------------------------------------

class Intro : public StoryFixture {
protected:
    // Reads the day from how far the current state of the sky's animation has run, so 0.54 means
    // 54 hundredths of the cycle.
    float TimeOfDay() const { return fx->anim->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    // The trigger volume lies 6 m from the spawn towards -Z. Entering it again needs a move back
    // to the spawn first.
    void EnterTrigger() { Teleport(kSpawn + Vector3(0.f, 0.f, -6.f)); }
    bool Playing() const { return cutScene[0]->activeSelf(); }
};

TEST_F(Intro, playsAtTheDaysFiftyFourHundredthsWithTheBodyAndControlsHidden) {
    BuildStory();
    EnterTrigger();
    ASSERT_TRUE(Playing());
    // The tolerance leaves room for the day to move on a little in the frames after the scene sets
    // it.
    EXPECT_NEAR(TimeOfDay(), 0.54f, 0.01f);
    EXPECT_FALSE(cutSceneTrigger->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(animator->GetBool("ShowFps"));
    EXPECT_FALSE(crosshairs->activeSelf());
    EXPECT_FALSE(prisonMike->activeSelf());
    EXPECT_FALSE(giver->gameObject()->activeSelf());
}

struct IntroEndCase {
    const char* name;
    float skipAt;  // seconds into the intro the skip is tapped; < 0: never
    float endsAt;
};

// The skip row ends at 10 s and then waits past the two-minute mark, where a timer that was not
// cancelled would still fire.
const IntroEndCase kIntroEnds[] = {
    {"endsAtTwoMinutes", -1.f, 120.f},
    {"theSkipEndsItEarly", 10.f, 10.f},
};

class IntroEnd : public Intro, public testing::WithParamInterface<IntroEndCase> {};

TEST_P(IntroEnd, endsOnTheGiverWithTheWaypointOnHim) {
    const IntroEndCase& c = GetParam();
    BuildStory();
    slavMusic->SetActive(false);  // a new game holds the giver's music until the intro has run
    EnterTrigger();
    // Read while the scene hides the body; the end is expected to put him down 2 m from here.
    const Vector3 stood = body->transform()->position();
    ASSERT_TRUE(Playing());
    // Half a second before the end: 5975 frames for the full run and 475 for the skip.
    const int before = static_cast<int>((c.endsAt - 0.5f) / kDt);
    Step(before, kDt);
    EXPECT_TRUE(Playing()) << "still at " << c.endsAt - 0.5f << " s";
    if (c.skipAt >= 0.f) {
        // Adds 23 frames to the 475, so the skip is tapped at 9.96 s. The other row runs a full
        // second instead and passes the end at 120 s.
        Step(static_cast<int>(0.5f / kDt) - 2, kDt);
        story->EndCutScene();  // the skip control
    } else {
        Step(static_cast<int>(1.f / kDt), kDt);
    }
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(giver->gameObject()->activeSelf());
    EXPECT_TRUE(cutSceneTrigger->activeSelf()) << "armed again until the first visit";
    EXPECT_TRUE(prisonMike->activeSelf());
    EXPECT_TRUE(jailDoor->activeSelf());
    EXPECT_TRUE(slavMusic->activeSelf());
    EXPECT_TRUE(gm->worldMarker->gameObject()->activeSelf());
    EXPECT_EQ(gm->worldMarker->position(), kGiverAt);
    EXPECT_TRUE(animator->GetBool("MS"));
    // The goal is still 0: the intro only points the way to the giver, and his first talk is what
    // moves it on.
    EXPECT_EQ(ui->missionText->text(), "Goal 0");
    EXPECT_TRUE(animator->GetBool("ShowFps"));
    EXPECT_TRUE(crosshairs->activeSelf());
    ASSERT_TRUE(body->activeSelf());
    const Vector3 now = body->transform()->position();
    EXPECT_NEAR(now.x, stood.x - 2.f, 0.05f) << "2 m along world -X";
    EXPECT_NEAR(now.z, stood.z, 0.05f);

    // The pending end was cancelled: nothing moves the body again at 120 s.
    Step(static_cast<int>(125.f / kDt), kDt);
    EXPECT_NEAR(body->transform()->position().x, stood.x - 2.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, IntroEnd, testing::ValuesIn(kIntroEnds),
                         [](const auto& i) { return std::string(i.param.name); });

// The trigger is armed again after each ending and goes for good once the first talk has set goal
// 1. The two frames after each skip let the returned body settle before it is moved.
TEST_F(Intro, replaysUntilTheFirstVisitThenNeverAgain) {
    BuildStory();
    EnterTrigger();
    story->EndCutScene();
    Step(2, kDt);
    Teleport(kSpawn);
    EnterTrigger();
    EXPECT_TRUE(Playing()) << "walking in again replays it";
    story->EndCutScene();
    Step(2, kDt);
    Visit();
    ReadTalk();
    EXPECT_EQ(story->currGoal, 1);
    EXPECT_FALSE(cutSceneTrigger->activeSelf());
    EnterTrigger();
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(body->activeSelf());
}

TEST_F(Intro, aReplayAfterASkipRunsItsOwnTwoMinutes) {
    BuildStory();
    EnterTrigger();
    Step(static_cast<int>(10.f / kDt), kDt);
    story->EndCutScene();  // skipped at 10 s
    Step(static_cast<int>(10.f / kDt), kDt);
    Teleport(kSpawn);
    EnterTrigger();  // replayed at about 20 s
    ASSERT_TRUE(Playing());
    // This is 125 s after the first start but only 105 s into the replay, so an end left over from
    // the first play would already have cut it short. The 20 s that follow carry the replay past
    // its own 120 s.
    Step(static_cast<int>(105.f / kDt), kDt);
    EXPECT_TRUE(Playing()) << "the first play's end was cancelled by its skip";
    Step(static_cast<int>(20.f / kDt), kDt);
    EXPECT_FALSE(Playing()) << "ended 120 s after the replay began";
}

// Ending with nothing playing must do none of an ending's work: no sidestep for the body, and the
// giver stays hidden.
TEST_F(Intro, aStrayEndWithoutACutSceneMovesNothing) {
    BuildStory();
    const Vector3 at = body->transform()->position();
    story->EndCutScene();
    EXPECT_EQ(body->transform()->position(), at);
    EXPECT_FALSE(giver->gameObject()->activeSelf());
}

TEST_F(Intro, aLaterGoalPlaysTheJailInsteadAtTheIntrosTimeOfDay) {
    BuildStory(8);
    story->currGoal = 9;
    // Noted before the start so that the check can tell an untouched day from one that was set
    // again.
    const float day = TimeOfDay();
    story->StartCutScene();
    EXPECT_FALSE(body->activeSelf());
    // The same call that plays the intro picks the jail here, because the choice follows the
    // current goal.
    EXPECT_TRUE(cutScene[1]->activeSelf());
    EXPECT_FALSE(prisonMike->activeSelf());
    EXPECT_NEAR(TimeOfDay(), day, 0.01f) << "only the intro sets the time of day";
}

}  // namespace
