// The police side of the crowd manager: spawn points, losses, the culling job, the police
// target and its search point, the escape timer, the arrest meter, the arrow and the end of
// a chase.

#include <cmath>
#include <string>

#include "PoliceFixture.h"
#include "activities/MissionControl.h"

namespace {

class PoliceTest : public PoliceFixture {
protected:
    // The parameterised suites below derive from this class too, so each table row starts from its
    // own freshly built police set-up.
    void SetUp() override { BuildPolice(); }
};

// ---- spawn points -----------------------------------------------------------------------------

struct PointCase {
    const char* name;
    Vector3 player;
    int area;
};

// The expected areas follow from the distances between these positions and the fixture's kAreas.
// Moving an area there can turn a tie into a clear winner and make a row fail.
const PointCase kPoints[] = {
    {"nearestFirstArea", {0.f, 0.f, 300.f}, 0},
    {"tieOfFirstAndSecondGoesToSecond", {200.f, 0.f, 200.f}, 1},
    {"tieOfSecondAndThirdGoesToThird", {0.f, 0.f, -100.f}, 2},
    {"threeWayTieGoesToThird", {0.f, 0.f, 0.f}, 2},
};

class PointTest : public PoliceTest, public testing::WithParamInterface<PointCase> {};

TEST_P(PointTest, comesFromTheNearestAreaAndTiesGoToTheLaterOne) {
    player->transform()->SetPosition(GetParam().player);
    // Twenty calls are made so that a point which varies from call to call is still held to the
    // same area each time.
    for (int i = 0; i < 20; ++i) {
        const Transform* t = crowd->GetPolicePoint();
        ASSERT_NE(t, nullptr);
        EXPECT_LT(Vector3::Distance(t->position(), kAreas[GetParam().area]), 10.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PointTest, testing::ValuesIn(kPoints),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- losses -----------------------------------------------------------------------------------

struct LossCase {
    const char* name;
    int extra;
    int newOfficers;  // armed officers a killed armed officer brings
};

// One officer replaces the dead one, and a second comes while there are spares. With 10 spares
// that makes 2 newcomers and leaves 9; with 0 it makes 1 newcomer and the count stays at 0 instead
// of going negative.
const LossCase kLosses[] = {
    {"withSparesTwoComeBack", 10, 2},
    {"withoutSparesOne", 0, 1},
};

class LossTest : public PoliceTest, public testing::WithParamInterface<LossCase> {};

TEST_P(LossTest, aKilledArmedOfficerIsReplacedAndSparesAddOneMore) {
    crowd->extraPolice = GetParam().extra;
    gm->wantedLevel = 1;  // the kill's strike brings no new star and wave
    ManAI* cop = Officer({0.f, 0.f, 30.f});
    cop->IsShooter = true;
    cop->Die(Vector3::zero, true, false);
    // No frame runs between the death and these checks, so the loss and the replacements must be
    // settled before Die returns. The list then holds only newcomers, and AlivePolice has to agree
    // with its size.
    ASSERT_EQ(static_cast<int>(crowd->alivePolice.size()), GetParam().newOfficers) << "the dead one left the list";
    for (const Ref<Transform>& t : crowd->alivePolice) EXPECT_TRUE(t->GetComponent<ManAI>()->IsShooter);
    EXPECT_EQ(crowd->AlivePolice, GetParam().newOfficers);
    EXPECT_EQ(crowd->extraPolice, std::max(0, GetParam().extra - 1));
    EXPECT_EQ(gm->strikes, 1) << "killing an officer is a crime";
}

INSTANTIATE_TEST_SUITE_P(Table, LossTest, testing::ValuesIn(kLosses),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- culling and dispatch ---------------------------------------------------------------------

TEST_F(PoliceTest, theCullingJobShowsSixCreepsTheHiddenAndBringsThemForwardWithScatter) {
    for (int i = 0; i < 10; ++i) Officer({static_cast<float>(i), 0.f, 400.f}, false);
    crowd->renderDist = 300.f;
    const Vector3 target = gm->policeTarget->position();
    crowd->OptimizePolice();
    EXPECT_EQ(Shown(), 0) << "beyond the render distance all stay hidden";
    for (int i = 0; i < 10; ++i) {
        const Vector3 from(static_cast<float>(i), 0.f, 400.f);
        // The direction is normalised before its height part is dropped, so a target at another
        // height gives a ground step slightly shorter than 5 m. The index works because the list
        // keeps the officers in the order they were made.
        const Vector3 dir = (target - from).normalized();
        const Vector3 p = crowd->alivePolice[static_cast<std::size_t>(i)]->position();
        EXPECT_LT(Vector3::Distance(p, from + Vector3(dir.x, 0.f, dir.z) * 5.f), 1e-3f) << "crept 5 m along the ground";
    }

    crowd->renderDist = 1000.f;
    // Positions are copied by value because the next pass moves the officers. Ten are now within
    // the render distance but only six slots exist, so the loop below has to see both the moved
    // and the untouched ones.
    std::vector<Vector3> before;
    for (const Ref<Transform>& t : crowd->alivePolice) before.push_back(t->position());
    crowd->OptimizePolice();
    EXPECT_EQ(Shown(), 6);
    EXPECT_EQ(crowd->activePopos, 6);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Transform* t = crowd->alivePolice[i].get();
        const float moved = Vector3::Distance(t->position(), before[i]);
        if (t->gameObject()->activeSelf()) {
            // A jump covers 50 to 190 m, and 12 m allows for the scatter: at most 8 m on each of
            // two axes is about 11.3 m diagonally. The upper bound uses 1.42, just above the
            // square root of 2, in case both axes get the full 190 m, which gives about 282 m.
            EXPECT_GE(moved, 50.f - 12.f) << i;
            EXPECT_LE(moved, 190.f * 1.42f + 12.f) << i;
            EXPECT_LT(t->position().z, before[i].z - 38.f) << "jumped toward the target";
        } else {
            EXPECT_EQ(moved, 0.f) << "no slot, left where it was";
        }
    }
    crowd->OptimizePolice();
    EXPECT_EQ(Shown(), 6) << "no seventh";

    // The officers stood about 395 m out and jumped at most 282 m, so each is still over 100 m
    // away and well outside the new 10 m limit.
    crowd->renderDist = 10.f;
    crowd->OptimizePolice();
    EXPECT_EQ(Shown(), 0) << "shown officers left beyond the render distance are switched off";
}

TEST_F(PoliceTest, officersBroughtForwardOnTheTargetsLineAreScatteredSideways) {
    // Straight down the z axis from the player the jump has no sideways part, so every metre
    // of x is the scatter of -8 to 7 m.
    const Vector3 target = gm->policeTarget->position();
    // Six officers match the six slots, so the pass brings all of them forward and each one gives
    // a scatter sample.
    for (int i = 0; i < 6; ++i) Officer(target + Vector3(0.f, 0.f, 400.f + static_cast<float>(i)), false);
    crowd->renderDist = 1000.f;
    crowd->OptimizePolice();
    ASSERT_EQ(Shown(), 6);
    int sideways = 0;
    for (const Ref<Transform>& t : crowd->alivePolice) {
        const float x = t->position().x - target.x;
        EXPECT_GE(x, -8.f);
        EXPECT_LE(x, 7.f);
        EXPECT_NEAR(x, std::round(x), 1e-3f) << "whole metres";
        // A single officer may draw a scatter of 0, so the test asks only that at least one of the
        // six moved sideways.
        sideways += x != 0.f;
    }
    EXPECT_GT(sideways, 0);
}

// ---- the police target and the escape ---------------------------------------------------------

struct EscapeCase {
    const char* name;
    float officerAt;  // metres from the player
    bool escaping;
};

const EscapeCase kEscapes[] = {
    {"exactlyAtTheEscapeDistanceIsClear", 150.f, true},
    {"justInsideResetsTheTimer", 149.9f, false},
};

class EscapeTest : public PoliceTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, onlyAUnitStrictlyInsideTheEscapeDistanceStopsTheEscape) {
    Officer({GetParam().officerAt, 0.f, 0.f});
    gm->wantedLevel = 1;
    // The call loads the one-star time of 10 s, and the check is switched on by hand. Half a
    // second clear of police then leaves 9.5 s, while an officer at 149.9 m keeps the full 10 s.
    crowd->UpdateEscapeTimer(1);
    crowd->CanCheckEscape = true;
    Run(0.5f);
    if (GetParam().escaping) {
        EXPECT_NEAR(crowd->escapeTimer, 9.5f, 0.03f);
        EXPECT_EQ(Status(), "Escaping!");
        EXPECT_TRUE(crowd->CanCheckEscape);
        EXPECT_EQ(gm->policeTarget.get(), crowd->popoTarTr.get()) << "the police search instead";
    } else {
        EXPECT_FLOAT_EQ(crowd->escapeTimer, 10.f);
        EXPECT_EQ(Status(), "Lose the Cops!");
        EXPECT_FALSE(crowd->CanCheckEscape);
        EXPECT_EQ(gm->policeTarget.get(), player->transform());
        EXPECT_TRUE(crowd->IsInvoking("EnableEscapeCheck"));
        // The officer has to move out of range first, because one still inside the escape distance
        // would go on holding the check off.
        crowd->alivePolice[0]->SetPosition({300.f, 0.f, 0.f});
        Run(5.1f);
        EXPECT_TRUE(crowd->CanCheckEscape) << "checking resumes 5 s after police were near";
        EXPECT_EQ(Status(), "Escaping!");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EscapeTest, testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoliceTest, twoStarsNeedFifteenSecondsOfScaledTimeClear) {
    gm->wantedLevel = 2;
    crowd->UpdateEscapeTimer(2);
    crowd->CanCheckEscape = true;
    Time::SetTimeScale(0.5f);
    // At half speed 29.8 s of running counts as 14.9 s, just short of the 15 s needed. The further
    // 0.4 s brings it to 15.1 s and ends the chase.
    Run(29.8f);
    EXPECT_EQ(gm->wantedLevel, 2) << "slow motion stretches the escape";
    EXPECT_NEAR(crowd->escapeTimer / crowd->totalEscapeTime, ui->starFill->fillAmount(), 1e-5f);
    Run(0.4f);
    EXPECT_EQ(gm->wantedLevel, 0);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Vanished!");
    EXPECT_EQ(Status(), "Escaped!");
    EXPECT_FLOAT_EQ(ui->starFill->fillAmount(), 0.f);
}

TEST_F(PoliceTest, theSearchPointWandersEveryTwentySecondsUntilPoliceComeNear) {
    gm->wantedLevel = 1;
    Run(0.1f);
    Transform* search = crowd->popoTarTr.get();
    ASSERT_EQ(gm->policeTarget.get(), search);
    EXPECT_LT(search->position().magnitude(), 0.1f) << "it starts where the player was";
    EXPECT_TRUE(crowd->IsInvoking("RandomisePopoTarget"));
    // The running time is 19.9 s after this line, so the point has not moved yet. The next 0.2 s
    // crosses the 20 s mark and gives the first move.
    Run(19.8f);
    EXPECT_LT(search->position().magnitude(), 0.1f);
    Run(0.2f);
    const Vector3 first = search->position();
    EXPECT_GT(first.magnitude(), 0.1f);
    EXPECT_LE(std::fabs(first.x), 1000.f);
    EXPECT_LE(std::fabs(first.z), 1000.f);
    EXPECT_EQ(first.y, 0.f);
    Officer({0.f, 0.f, 100.f});
    Run(kFrame);
    EXPECT_EQ(gm->policeTarget.get(), player->transform());
    EXPECT_FALSE(crowd->IsInvoking("RandomisePopoTarget"));
}

// Officers take the crowd's size; only a crowd smaller than full size gives them the low voice.
struct VoiceCase {
    const char* name;
    float crowdScale, pitch;
};

// The scale is read from the first entry of alivePeople. Only a value strictly below 1 lowers the
// pitch, so 0.8 gives 0.7 while 1 and 1.1 leave it alone; ScalePeople tunes pedestrians the other
// way round.
const VoiceCase kVoices[] = {
    {"smallCrowdLowVoice", 0.8f, 0.7f},
    {"fullSizeCrowdOwnVoice", 1.f, 1.f},
    {"bigCrowdOwnVoice", 1.1f, 1.f},
};

class OfficerVoiceTest : public PoliceTest, public testing::WithParamInterface<VoiceCase> {};

TEST_P(OfficerVoiceTest, followsTheFirstPedestriansScale) {
    Transform* walker = GameObject::Create("Walker")->transform();
    walker->SetLocalScale(Vector3::one * GetParam().crowdScale);
    crowd->alivePeople.push_back(walker);
    crowd->SpawnPoPos(1, 1);
    ASSERT_EQ(crowd->alivePolice.size(), 1u);
    EXPECT_FLOAT_EQ(crowd->alivePolice[0]->gameObject()->GetComponent<AudioSource>()->pitch, GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(Table, OfficerVoiceTest, testing::ValuesIn(kVoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoliceTest, withoutASearchPointTheTargetStaysOnThePlayerAndNothingIsScheduled) {
    crowd->popoTarTr = {};
    gm->wantedLevel = 1;
    Run(1.f);
    EXPECT_EQ(gm->policeTarget.get(), player->transform());
    EXPECT_FALSE(crowd->IsInvoking("RandomisePopoTarget")) << "one more repeating call a frame otherwise";
}

// ---- the arrest meter -------------------------------------------------------------------------

struct ArrestCase {
    const char* name;
    float at;
    bool shown;
    bool fills;
};

// The culling job has no free slot here, so a hidden officer stays hidden where it stands.
const ArrestCase kArrests[] = {
    {"shownOfficerAtFourteen", 14.f, true, true},
    {"hiddenOfficerAtFourteen", 14.f, false, true},
    {"officerAtFifteenIsTooFar", 15.f, true, false},
};

class ArrestTest : public PoliceTest, public testing::WithParamInterface<ArrestCase> {};

TEST_P(ArrestTest, fifteenSecondsWithinFifteenMetresOfAnyOfficerArrest) {
    crowd->maxPopos = 0;
    Officer({0.f, 0.f, GetParam().at}, GetParam().shown);
    gm->wantedLevel = 1;
    // The meter is a fraction, not seconds: 7.5 s out of 15 s reads 0.5. A hidden officer fills it
    // as fast as a shown one, and the later 7.6 s takes the total to 15.1 s, past the full mark.
    Run(7.5f);
    if (!GetParam().fills) {
        EXPECT_FLOAT_EQ(crowd->bustedTimer, 0.f);
        EXPECT_FALSE(arrestPanel->activeSelf());
        // This brings the total to 15.5 s, longer than a full arrest takes, so an officer at
        // exactly 15 m is shown never to start the meter.
        Run(8.f);
        EXPECT_FALSE(gm->busted);
        return;
    }
    EXPECT_NEAR(crowd->bustedTimer, 0.5f, 0.01f);
    EXPECT_NEAR(ui->bustedFill->fillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(ui->bustedTimer->fillAmount(), 0.5f, 0.01f);
    EXPECT_TRUE(arrestPanel->activeSelf());
    EXPECT_EQ(Status(), "Getting Caught!");
    EXPECT_FALSE(gm->busted);
    Run(7.6f);
    EXPECT_TRUE(gm->busted);
    EXPECT_TRUE(gm->bustedScene1->activeSelf()) << "the busted sequence runs";
    if (GetParam().shown) {
        EXPECT_FALSE(crowd->alivePolice[0]->GetComponent<ManAI>()->enabled()) << "officers stop walking";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ArrestTest, testing::ValuesIn(kArrests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoliceTest, lyingAsARagdollEmptiesTheArrestMeterAtOnce) {
    Officer({0.f, 0.f, 5.f});
    gm->wantedLevel = 1;
    // Five seconds out of fifteen fill a third of the meter. It must be clearly above zero here,
    // or the drop to empty one frame later would prove nothing.
    Run(5.f);
    ASSERT_GT(crowd->bustedTimer, 0.3f);
    player->PlayerRagdoll->gameObject()->SetActive(true);
    Run(kFrame);
    EXPECT_FLOAT_EQ(crowd->bustedTimer, 0.f);
    EXPECT_FLOAT_EQ(ui->bustedFill->fillAmount(), 0.f);
    EXPECT_FALSE(arrestPanel->activeSelf());
}

TEST_F(PoliceTest, theArrowTurnsTowardTheOfficerWhoFiredAndHidesWithoutOne) {
    ManAI* cop = Officer({40.f, 0.f, 0.f});
    gm->wantedLevel = 1;
    // With no rotation the player faces +z, so +x is on the right. A clockwise turn is negative
    // about z, and -90 degrees reads back as 270; the officer on the left gives 90.
    player->transform()->SetRotation(Quaternion::identity);
    crowd->policeLooking = cop->transform();
    Run(kFrame);
    ASSERT_TRUE(arrow->activeSelf());
    float z = arrow->transform()->localEulerAngles().z;
    EXPECT_NEAR(z, 270.f, 0.05f) << "an officer on the right turns the arrow a quarter clockwise";
    cop->transform()->SetPosition({-40.f, 0.f, 0.f});
    Run(kFrame);
    z = arrow->transform()->localEulerAngles().z;
    EXPECT_NEAR(z, 90.f, 0.05f);
    crowd->policeLooking = {};
    Run(kFrame);
    EXPECT_FALSE(arrow->activeSelf());
}

// ---- the end of the chase ---------------------------------------------------------------------

TEST_F(PoliceTest, endingAChaseDestroysEveryOfficerAndCreatesNone) {
    // Every second officer is hidden, so the clean-up has to work from the whole list and not just
    // from those on show. The search for ManAI below passes true to take in inactive objects as
    // well.
    for (int i = 0; i < 10; ++i) Officer({static_cast<float>(i * 20), 0.f, 300.f}, i % 2 == 0);
    gm->wantedLevel = 3;
    gm->strikes = 4;
    arrow->SetActive(true);
    crowd->bustedTimer = 0.7f;
    crowd->WantedLevelZero(false);
    // Destroyed objects go at the end of a frame, so one step has to pass before the world can be
    // searched for leftovers.
    Step(1, kFrame);
    EXPECT_TRUE(crowd->alivePolice.empty());
    EXPECT_EQ(crowd->AlivePolice, 0);
    EXPECT_EQ(crowd->extraPolice, 10);
    EXPECT_EQ(GameObject::FindObjectsOfType<ManAI>(true).size(), 0u) << "none destroyed is replaced";
    EXPECT_EQ(gm->wantedLevel, 0);
    EXPECT_EQ(gm->strikes, 0);
    EXPECT_FALSE(arrow->activeSelf()) << "a bust hides the arrow";
    EXPECT_FLOAT_EQ(crowd->bustedTimer, 0.f) << "the next chase starts with an empty meter";
    EXPECT_NE(ui->taskCompleteTxt->text(), "Vanished!");
}

TEST_F(PoliceTest, vanishingShowsTheMessageEndsTheMusicAndPassesTheStoryStep) {
    MissionControl* story = GameObject::Create("Mission Control")->AddComponent<MissionControl>();
    story->currGoal = 10;
    // The chase is started through WantedLevelUp and then raised to five stars by hand, so the
    // escape has to clear any level and not just the first star.
    gm->WantedLevelUp(1);
    gm->wantedLevel = 5;
    sounds->gangMusic->loop = true;
    crowd->WantedLevelZero(true);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Vanished!");
    EXPECT_EQ(Status(), "Escaped!");
    EXPECT_FALSE(sounds->gangMusic->loop) << "the chase music ends after its pass";
    EXPECT_EQ(story->currGoal, 11) << "the escape shook off the story's police";
    // The message lasts 5 s; running a little longer lets the timed return of the normal status
    // text take place.
    Run(5.1f);
    EXPECT_NE(Status(), "Escaped!") << "the hero's name comes back";
}

}  // namespace
