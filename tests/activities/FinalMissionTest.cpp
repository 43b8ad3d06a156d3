// The story's last stretch on the small story world: the jail cut scene after goal 9's talk,
// the switch to the second hero, shaking off the police, and the finale at his house.

#include <gtest/gtest.h>

#include <string>

#include "StoryFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"

namespace {

// Drives the last goals of the story by calling the story object directly and moving the player's
// body, then reads which scene objects are active. Build puts the story at a chosen goal, and from
// there the goals run in order: at 9 the jail scene plays and hands over to the hero switch, whose
// arrival sets 10, losing the police sets 11 and opens the house, and the finale started there
// ends at 12. Time passes through Step in frames of kDt, so scene lengths are checked by counting
// frames. The tables rerun one sequence with different goals and endings.
constexpr float kDt = 0.02f;
const Vector3 kHouseAt{80.f, 1.f, -40.f};  // the second hero's "CutS" volume
// Used twice: points[1] must lie here once the jail scene has ended, and the body must stand at
// exactly this spot when the switch flight lands.
const Vector3 kHome{-242.0449f, 4.867633f, -352.5861f};

// Rounds to the nearest frame, because kDt has no exact float value and plain truncation could
// drop a frame when the quotient falls just under a whole number. Frames(37.2f) gives 1860.
int Frames(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

class FinalMission : public StoryFixture {
protected:
    // Builds the story with the giver at step 8, adds what the last stretch needs, and writes the
    // goal directly instead of playing the earlier missions. The frame at the end comes last so
    // that it runs with the button, the house and the goal already in place.
    void Build(int goal) {
        BuildStory(8);
        richieBtn = Picture("Richie Face");
        // Starts disabled and grey, so a test that later finds it enabled and white knows the
        // jail's end did it.
        richieBtn->gameObject()->AddComponent<Button>()->SetEnabled(false);
        richieBtn->SetColor(Color::grey);
        ui->RichieBtn = richieBtn;
        house = GameObject::Create("CutS");
        house->transform()->SetPosition(kHouseAt);
        house->AddComponent<BoxCollider>([](BoxCollider& b) {
            b.SetSize({3.f, 3.f, 3.f});
            b.SetIsTrigger(true);
        });
        // Hidden at first, so that a later active state shows the police were shaken off.
        house->SetActive(false);
        story->richieHouseTrigger = house->transform();
        giver->gameObject()->SetActive(true);
        story->currGoal = goal;
        Step(1, kDt);
    }
    // A scene counts as playing while its object is active: index 1 is the jail and index 2 the
    // finale.
    bool Jail() const { return cutScene[1]->activeSelf(); }
    bool Finale() const { return cutScene[2]->activeSelf(); }
    bool HeroesOpen() const { return ui->showingChars; }

    Image* richieBtn = nullptr;
    GameObject* house = nullptr;
};

// ---- the jail -------------------------------------------------------------------------------

TEST_F(FinalMission, theJailSceneHidesThePlayerAndKirilsYardWithTheCellOpen) {
    Build(9);
    story->StartCutScene();
    EXPECT_TRUE(Jail());
    EXPECT_FALSE(cutScene[2]->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(animator->GetBool("ShowFps"));
    EXPECT_FALSE(crosshairs->activeSelf());
    EXPECT_FALSE(prisonMike->activeSelf()) << "the scene has its own Mike";
    EXPECT_FALSE(jailDoor->activeSelf());
    EXPECT_FALSE(slavMusic->activeSelf());
    EXPECT_FALSE(kirilPs->activeSelf());
    EXPECT_FALSE(talker->gameObject()->activeSelf());
    EXPECT_TRUE(giver->gameObject()->activeSelf()) << "only his body goes, not his trigger";
    EXPECT_FALSE(policeLights->activeSelf());
}

struct SceneEndCase {
    const char* name;
    int goal;       // 9 the jail, 11 the finale
    float skipAt;   // s into the scene the skip is tapped; < 0: never
    float endsAt;
};

// One skip falls before the alarm at 24.3 s and one after it, so the closing check on the police
// lights covers both orders.
const SceneEndCase kSceneEnds[] = {
    {"theJailRunsThirtySevenSeconds", 9, -1.f, 37.f},
    {"theJailsSkipEndsItEarly", 9, 10.f, 10.f},
    {"theFinaleRunsThirtySevenSeconds", 11, -1.f, 37.f},
    {"theFinalesSkipEndsItEarly", 11, 30.f, 30.f},
};

class SceneEnd : public FinalMission, public testing::WithParamInterface<SceneEndCase> {
protected:
    // The finale cannot be started by a plain call here: PoliceDefeated first moves goal 10 to 11
    // and opens the house, and entering its volume then starts the scene. This is why the test
    // builds the finale rows at goal 10.
    void StartIt() {
        if (GetParam().goal == 11) {
            story->PoliceDefeated();
            Teleport(kHouseAt);
        } else {
            story->StartCutScene();
        }
    }
    bool Playing() const { return GetParam().goal == 11 ? Finale() : Jail(); }
};

TEST_P(SceneEnd, endsOnTimeWithTheAlarmsAtTwentyFourPointThree) {
    const SceneEndCase& c = GetParam();
    Build(c.goal == 11 ? 10 : 9);
    StartIt();
    ASSERT_TRUE(Playing());
    const Vector3 stood = body->transform()->position();
    // Stops 0.1 s before whichever comes first, the alarm or the end. A 37 s row runs to 24.2 s,
    // then 24.4 s, then 36.9 s and finally 37.1 s; the 10 s skip row stops at 9.9 s and passes
    // over the alarm block.
    Step(Frames(std::min(c.endsAt, 24.3f) - 0.1f), kDt);
    EXPECT_FALSE(policeLights->activeSelf()) << "not before 24.3 s";
    if (c.endsAt > 24.3f) {
        Step(Frames(0.2f), kDt);
        EXPECT_TRUE(policeLights->activeSelf()) << "on at 24.3 s";
        Step(Frames(c.endsAt - 24.4f - 0.1f), kDt);
    }
    EXPECT_TRUE(Playing()) << "still playing just before " << c.endsAt << " s";
    if (c.skipAt >= 0.f) story->EndCutScene();  // the skip control
    else Step(Frames(0.2f), kDt);
    EXPECT_FALSE(Playing());
    ASSERT_TRUE(body->activeSelf());
    EXPECT_TRUE(animator->GetBool("ShowFps"));
    EXPECT_TRUE(crosshairs->activeSelf());
    // Both ways of ending, the timer and the skip, must hand the body back with the same sidestep
    // from where it stood when the scene began.
    EXPECT_NEAR(body->transform()->position().x, stood.x - 2.f, 0.05f) << "2 m along world -X";
    EXPECT_NEAR(body->transform()->position().z, stood.z, 0.05f);
    const float x = body->transform()->position().x;
    // Forty seconds outlast a whole scene. After the skip at 9.9 s a leftover timer would fire at
    // 37 s, well inside this wait, and a second sidestep would show in x.
    Step(Frames(40.f), kDt);
    EXPECT_NEAR(body->transform()->position().x, x, 0.05f) << "the pending end was cancelled";
    EXPECT_TRUE(policeLights->activeSelf()) << "the alarm stays on after a skip too";
}

// Each row's name becomes part of its test's name, so names must be unique within the table and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Table, SceneEnd, testing::ValuesIn(kSceneEnds),
                         [](const auto& i) { return std::string(i.param.name); });

// The end of the jail scene prepares the switch but does not perform it: the goal stays at 9 while
// the hero button comes alive, the selection opens and points[1] is moved to the second hero's
// home, upright with only a heading.
TEST_F(FinalMission, theJailsEndOpensTheFinalMission) {
    Build(9);
    story->StartCutScene();
    Step(Frames(37.2f), kDt);
    ASSERT_FALSE(Jail());
    EXPECT_FALSE(prisonMike->activeSelf()) << "Mike is out";
    EXPECT_FALSE(jailDoor->activeSelf());
    EXPECT_TRUE(kirilPs->activeSelf());
    EXPECT_TRUE(talker->gameObject()->activeSelf());
    EXPECT_TRUE(animator->GetBool("MS"));
    EXPECT_EQ(story->currGoal, 9) << "the goal moves on with the switch";
    EXPECT_TRUE(richieBtn->GetComponent<Button>()->enabled());
    EXPECT_EQ(richieBtn->color(), Color::white);
    EXPECT_TRUE(HeroesOpen());
    EXPECT_LT(Vector3::Distance(points[1]->position(), kHome), 1e-4f);
    EXPECT_NEAR(points[1]->eulerAngles().y, 138.869f, 1e-3f);
    EXPECT_NEAR(points[1]->eulerAngles().x, 0.f, 1e-3f);
    EXPECT_NEAR(points[1]->eulerAngles().z, 0.f, 1e-3f);
}

// The body is switched off during the scene and comes back close to the giver, which could count
// as walking up to him afresh. The extra second gives such an entry time to open the dialogue or
// restart the jail.
TEST_F(FinalMission, theBodyHandedBackAtKirilDoesNotOpenHisLastTalkAgain) {
    Build(9);
    Teleport(kGiverAt + Vector3(0.f, 1.f, 0.f));  // the talk's end finds him at Kiril's
    ReadTalk();
    story->StartCutScene();
    Step(Frames(37.2f), kDt);
    ASSERT_FALSE(Jail());
    Step(Frames(1.f), kDt);
    EXPECT_FALSE(animator->GetBool("ShowDLG"));
    EXPECT_FALSE(Jail());
}

TEST_F(FinalMission, aSecondStartWhileOnePlaysChangesNothing) {
    Build(9);
    story->StartCutScene();
    Step(Frames(20.f), kDt);
    story->StartCutScene();
    // This makes 37.2 s from the first start but only 17.2 s from the second, so a restarted timer
    // would leave the scene still playing here.
    Step(Frames(17.2f), kDt);
    EXPECT_FALSE(Jail()) << "ended 37 s after the first start";
    EXPECT_TRUE(body->activeSelf());
}

// ---- the switch ------------------------------------------------------------------------------

struct ArrivalCase {
    const char* name;
    int goal;
    int goalAfter;
    // Wanted level read 2.5 s after landing, not on the landing frame.
    int stars;
    bool giverShown;
};

const ArrivalCase kArrivals[] = {
    {"atGoalNineTheChaseBegins", 9, 10, 5, false},
    {"atAnyOtherGoalNothingHappens", 8, 8, 0, true},
};

class Arrival : public FinalMission, public testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, theSwitchFlightsArrival) {
    const ArrivalCase& c = GetParam();
    Build(c.goal);
    // Both rows make the same calls, so any difference in the outcome comes from the goal the
    // story holds when the flight lands.
    story->StartFinalMission();
    ui->SwitchVrel(1);
    ASSERT_TRUE(gm->IsSwitching);
    // Steps frame by frame and stops as soon as the flight is over, giving up after 30 s. The
    // assertion that follows tells a landing from a timeout.
    for (int i = 0; i < Frames(30.f) && gm->IsSwitching; ++i) Step(1, kDt);
    ASSERT_FALSE(gm->IsSwitching);
    EXPECT_EQ(story->currGoal, c.goalAfter);
    EXPECT_EQ(body->transform()->position(), kHome);
    EXPECT_EQ(giver->gameObject()->activeSelf(), c.giverShown);
    if (c.goalAfter == 10) {
        EXPECT_EQ(ui->missionText->text(), "Goal 10");
    }
    Step(Frames(2.5f), kDt);
    EXPECT_EQ(gm->wantedLevel, c.stars);
}

INSTANTIATE_TEST_SUITE_P(Table, Arrival, testing::ValuesIn(kArrivals),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the police ------------------------------------------------------------------------------

struct ShakeOffCase {
    const char* name;
    int goal;
    int stepsDown;  // WantedLevelDown calls from five stars; -1 an escape, -2 a bust
    int goalAfter;
};

// Reaching zero stars by escape or by single steps counts at goal 10. A bust also ends the chase
// but must leave the goal alone, as must one star remaining.
const ShakeOffCase kShakeOffs[] = {
    {"anEscape", 10, -1, 11},
    {"stepsDownToZero", 10, 5, 11},
    {"aBustDoesNot", 10, -2, 10},
    {"fourStepsDownDoNot", 10, 4, 10},
    {"anEscapeAtAnotherGoalDoesNot", 8, -1, 8},
};

class ShakeOff : public FinalMission, public testing::WithParamInterface<ShakeOffCase> {};

TEST_P(ShakeOff, theHouseOpensOnceThePoliceAreGone) {
    const ShakeOffCase& c = GetParam();
    Build(c.goal);
    gm->wantedLevel = 5;
    // Clears the MS flag first, so that finding it set afterwards can only be the work of the
    // defeat.
    ui->ShowMissionStatus(false);
    if (c.stepsDown == -1) crowd->WantedLevelZero(true);
    else if (c.stepsDown == -2) crowd->WantedLevelZero(false);
    // The special values -1 and -2 are below zero, so this loop does not run for them.
    for (int i = 0; i < c.stepsDown; ++i) gm->WantedLevelDown();
    Step(1, kDt);
    EXPECT_EQ(story->currGoal, c.goalAfter);
    const bool defeated = c.goalAfter == 11;
    EXPECT_EQ(house->activeSelf(), defeated);
    EXPECT_EQ(animator->GetBool("MS"), defeated);
    // The remaining checks concern the marker and the text for the opened house, which apply only
    // to rows that reach goal 11.
    if (!defeated) return;
    EXPECT_EQ(ui->missionText->text(), "Goal 11");
    EXPECT_TRUE(gm->worldMarker->gameObject()->activeSelf());
    EXPECT_EQ(gm->worldMarker->position(), kHouseAt);
}

INSTANTIATE_TEST_SUITE_P(Table, ShakeOff, testing::ValuesIn(kShakeOffs),
                         [](const auto& i) { return std::string(i.param.name); });

// The refusal must hold for both heroes and whether or not the selection is open, and must not
// begin a flight in any of these cases.
TEST_F(FinalMission, atGoalElevenTheHeroTapSendsThePlayerHome) {
    Build(10);
    story->PoliceDefeated();
    ui->ShowVrelSelection();
    ui->SwitchVrel(0);
    EXPECT_EQ(ui->actionText->text(), "Go To Richie's House!");
    EXPECT_FALSE(gm->IsSwitching);
    // With the selection shut the tap is refused too, rather than opening it.
    ui->showingChars = false;
    // Emptied so that the same message found again must come from the second tap.
    ui->actionText->SetText("");
    ui->SwitchVrel(1);
    EXPECT_EQ(ui->actionText->text(), "Go To Richie's House!");
    EXPECT_FALSE(ui->showingChars);
    EXPECT_FALSE(gm->IsSwitching);
}

// ---- the finale ------------------------------------------------------------------------------

TEST_F(FinalMission, theHouseStartsTheFinaleAndItsEndUnlocksTheSecondHero) {
    Build(10);
    story->PoliceDefeated();
    Teleport(kHouseAt);
    ASSERT_TRUE(Finale());
    EXPECT_FALSE(Jail());
    EXPECT_FALSE(house->activeSelf());
    EXPECT_FALSE(animator->GetBool("MS"));
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(prisonMike->activeSelf());
    // Kiril's yard is none of the finale's business.
    EXPECT_TRUE(kirilPs->activeSelf());
    EXPECT_TRUE(slavMusic->activeSelf());
    EXPECT_TRUE(talker->gameObject()->activeSelf());
    // Read while the finale still plays: the unlock belongs to the scene's end, so starting it is
    // not enough.
    EXPECT_NE(PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0), 1) << "not before the end";
    Step(Frames(37.2f), kDt);
    ASSERT_FALSE(Finale());
    EXPECT_EQ(ui->taskCompleteTxt->text(), Mission::kMissionComplete);
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0), 1);
    EXPECT_EQ(story->currGoal, 12);
    EXPECT_EQ(richieDoor->tag(), "HDoor");
    EXPECT_FALSE(house->activeSelf());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(prisonMike->activeSelf()) << "Mike is not put back in his cell";
    EXPECT_FALSE(Jail());
    // Written at once: a fresh read of the data folder finds it.
    const PreferenceStore onDisk;
    EXPECT_EQ(onDisk.GetInt(MyPlayerPrefs::Heros, 0), 1);
}

}  // namespace
