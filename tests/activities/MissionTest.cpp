// The giver on the small story world: what a load leaves of the story, a visit while wanted,
// arming each step by the saved step, paying for step 3, the delivery car, step 7's taxi,
// the bobbing devices and the save.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StoryFixture.h"

namespace {

// ---- the load table --------------------------------------------------------------------------

struct LoadCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits and underscores. The other case tables below follow the same rule.
    const char* name;
    // Saved values handed to BuildStory. A heros of 1 marks the story as finished, whatever step
    // is stored beside it.
    int stry, heros;
    int step;           // the giver's step after the load
    bool intro;         // the intro cut scene and its trigger still exist
    bool giverShown;    // the giver exists and is active
    bool storyOver;     // every story object gone, the door openable
};

// The usable steps run from 0 to 8, and a stored step outside them is pulled to the nearer end: 40
// loads as 8 and -3 as 0. The two rows with heros 1 pair it with steps 8 and 0 to show that the
// step makes no difference there.
const LoadCase kLoads[] = {
    {"aNewGameKeepsTheIntroAndHidesTheGiver", 0, 0, 0, true, false, false},
    {"stepThreeSkipsTheIntroAndShowsTheGiver", 3, 0, 3, false, true, false},
    {"theLastStepLoadsAsIs", 8, 0, 8, false, true, false},
    {"aFinishedStoryDestroysEveryStoryObject", 8, 1, 8, false, false, true},
    {"aFinishedStoryFromStepZeroToo", 0, 1, 0, false, false, true},
    {"aStepPastTheStoryIsKeptToTheLast", 40, 0, 8, false, true, false},
    {"aNegativeStepIsANewGame", -3, 0, 0, true, false, false},
};

// Each table gets its own class over the shared world, because gtest does not let one suite mix
// fixture classes and the plain StoryFixture tests already use that name.
class StoryLoad : public StoryFixture, public testing::WithParamInterface<LoadCase> {};

TEST_P(StoryLoad, leavesWhatTheSavesSay) {
    const LoadCase& c = GetParam();
    BuildStory(c.stry, c.heros);
    // Destroyed objects go at a frame's end, so one frame has to pass before Named can tell what
    // the load removed.
    Step(1, kDt);
    EXPECT_EQ(Named("Cut Scene 1").size(), c.intro ? 1u : 0u);
    EXPECT_EQ(Named("CutS").size(), c.intro ? 1u : 0u);
    const std::vector<GameObject*> givers = Named("Giver");
    // Named also returns inactive objects: in a new game the giver is found but switched off,
    // while in a finished story the list is empty. The emptiness test comes first so that
    // givers[0] is never read from an empty list.
    EXPECT_EQ(!givers.empty() && givers[0]->activeSelf(), c.giverShown);
    // The step is compared only where a giver survived, so the step column has no effect in the
    // two finished rows.
    if (!givers.empty()) { EXPECT_EQ(giver->currDlg, c.step); }
    for (const char* name : {"Cut Scene 2", "Cut Scene 3", "Prison Mike", "Jail Door"}) {
        EXPECT_EQ(Named(name).empty(), c.storyOver) << name;
    }
    EXPECT_EQ(Named("Giver").empty(), c.storyOver);
    EXPECT_EQ(richieDoor->CompareTag("HDoor"), c.storyOver);
    EXPECT_EQ(story->currGoal, 0) << "the goal is never saved";
    const bool outOfRange = c.stry < 0 || c.stry > 8;
    int errors = 0;
    // Adds 0 or 1 for each log line, which counts the lines that hold the phrase. The stored steps
    // 40 and -3 must each give exactly one, the steps from 0 to 8 none.
    for (const std::string& l : logs) errors += l.find("stored story step") != std::string::npos;
    EXPECT_EQ(errors, outOfRange ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryLoad, testing::ValuesIn(kLoads),
                         [](const auto& i) { return std::string(i.param.name); });

// The intro's trigger is destroyed at the load's frame end; a saved game whose body stands in
// it must not start the intro on that first frame (the body would stay hidden).
TEST_F(StoryFixture, aSavedGameStandingInTheIntroTriggerKeepsPlaying) {
    // Must be set before BuildStory so that the trigger already overlaps the body on the first
    // frame, which is the moment under test.
    introTriggerAt = kSpawn;
    BuildStory(3);
    Step(5, kDt);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(Named("CutS").empty());
    EXPECT_TRUE(Named("Cut Scene 1").empty());
    EXPECT_TRUE(crosshairs->activeSelf()) << "no cut scene hid the crosshairs";
}

// ---- a visit ---------------------------------------------------------------------------------

struct WantedCase {
    const char* name;
    int stars;
    const char* message;
};

// The escaped byte group is repeated once per star, so level 2 expects it twice and level 5 five
// times. Escapes keep the expected text independent of the source file's encoding.
const WantedCase kWanted[] = {
    {"oneStar", 1, "Reduce Wanted Level \xE2\x98\x85"},
    {"twoStars", 2, "Reduce Wanted Level \xE2\x98\x85\xE2\x98\x85"},
    {"fiveStars", 5, "Reduce Wanted Level \xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85"},
};

class WantedVisit : public StoryFixture, public testing::WithParamInterface<WantedCase> {};

// Both visits run on the same world, so the second also proves that the refused one left nothing
// behind that would block arming.
TEST_P(WantedVisit, onlyAsksToLoseThePoliceThenTheNextVisitArms) {
    const WantedCase& c = GetParam();
    BuildStory(1);
    gm->wantedLevel = c.stars;
    Visit();
    EXPECT_EQ(ui->actionText->text(), c.message);
    EXPECT_EQ(story->currGoal, 0) << "nothing armed";
    EXPECT_EQ(giver->currDlg, 1);
    EXPECT_FALSE(animator->GetBool("ShowDLG"));
    EXPECT_FALSE(gm->PlayingCutScene);

    gm->wantedLevel = 0;
    Visit();
    // Step 1 arms goal 2: the goal is the giver's step plus one, as in each row of the arming
    // table below.
    EXPECT_EQ(story->currGoal, 2);
    EXPECT_TRUE(animator->GetBool("ShowDLG"));
}

INSTANTIATE_TEST_SUITE_P(Table, WantedVisit, testing::ValuesIn(kWanted),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(StoryFixture, aVisitOpensTheStepsTalkInTheDialogueCamera) {
    BuildStory(5);
    Visit();
    EXPECT_TRUE(gm->PlayingCutScene);
    EXPECT_EQ(gm->cutSceneTarget.get(), giver->camtarget.get());
    // Compares the whole list, so a line left over from another step or a missing line fails as
    // well as a wrong one.
    EXPECT_EQ(ui->dialogues, (std::vector<std::string>{Line(5, 0), Line(5, 1)}));
    EXPECT_EQ(ui->dlgText->text(), Line(5, 0));
    EXPECT_TRUE(talker->GetBool("Talk1"));
    // ReadTalk's result has to match the two lines queued above. Only after the talk is read are
    // the goal text and the status checked, and the cut scene must have ended by then.
    EXPECT_EQ(ReadTalk(), 2);
    EXPECT_EQ(ui->missionText->text(), "Goal 6");
    EXPECT_TRUE(animator->GetBool("MS"));
    EXPECT_FALSE(gm->PlayingCutScene);
}

// ---- arming the steps ------------------------------------------------------------------------

enum class Armed { None, Car, Collectibles, Battery, Gang, Photo };

// One visit at a given step. None means that the car mission, the collectibles, the battery and
// the gang all stay inactive and no photo target is set.
struct ArmCase {
    const char* name;
    int step;
    // The story's goal after the visit, one above the step in each row.
    int goal;
    Armed armed;
    const char* counter;  // the mission counter after the visit
};

const ArmCase kArming[] = {
    {"stepZeroDeliversTheCar", 0, 1, Armed::Car, ""},
    {"stepOneIsTheRace", 1, 2, Armed::None, ""},
    {"stepTwoCollectsThree", 2, 3, Armed::Collectibles, "0/3 Collected"},
    {"stepThreeFirstOnlyArmsThePayment", 3, 4, Armed::None, ""},
    {"stepFourCollectsTheBattery", 4, 5, Armed::Battery, ""},
    {"stepFiveMeetsTheGang", 5, 6, Armed::Gang, ""},
    {"stepSixWantsTheJailPhoto", 6, 7, Armed::Photo, ""},
    {"stepSevenDrivesTheTaxi", 7, 8, Armed::None, ""},
    {"stepEightIsTheLastTalk", 8, 9, Armed::None, ""},
};

class Arming : public StoryFixture, public testing::WithParamInterface<ArmCase> {};

TEST_P(Arming, eachStepArmsItsGoalAndContent) {
    const ArmCase& c = GetParam();
    BuildStory(c.step);
    if (c.step == 0) {
        // A new game: the giver is shown by the intro's end.
        giver->gameObject()->SetActive(true);
        Step(1, kDt);
    }
    // Cleared so that a counter found later can only come from this visit. Step 2 must write "0/3
    // Collected", and the other rows must leave the text empty.
    ui->timerTxt->SetText("");
    // The car mission is switched on before the race visit, and that row expects it off
    // afterwards. Without this line the check would pass even if the visit never touched it.
    if (c.step == 1) carMission->SetActive(true);
    Visit();
    EXPECT_EQ(story->currGoal, c.goal);
    EXPECT_EQ(giver->currDlg, c.step) << "arming moves no step on";
    // This check and the next four compare in both directions: the row's own content must be armed
    // and all the others must not. At step 4, for example, the battery is active while the car,
    // collectibles and gang are off and the photo target is not the jail number.
    EXPECT_EQ(carMission->activeSelf(), c.armed == Armed::Car);
    EXPECT_EQ(collectibles->activeSelf(), c.armed == Armed::Collectibles);
    EXPECT_EQ(battery->activeSelf(), c.armed == Armed::Battery);
    EXPECT_EQ(gang->activeSelf(), c.armed == Armed::Gang);
    EXPECT_EQ(story->photoObj.get() == jailNumber, c.armed == Armed::Photo);
    EXPECT_EQ(ui->timerTxt->text(), c.counter);
    EXPECT_EQ(ui->dlgText->text(), Line(c.step, 0));
    if (c.step == 0) { EXPECT_FALSE(cutSceneTrigger->activeSelf()) << "the first visit ends the intro's replays"; }
    ReadTalk();
    EXPECT_EQ(ui->missionText->text(), "Goal " + std::to_string(c.goal));
}

INSTANTIATE_TEST_SUITE_P(Table, Arming, testing::ValuesIn(kArming),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- step 3: the money ----------------------------------------------------------------------

struct MoneyCase {
    const char* name;
    int money;
    bool pays;
};

// The price is 3000 and the limit is inclusive: 3000 pays and leaves 0, 4500 leaves 1500, and 2999
// pays nothing.
const MoneyCase kMoney[] = {
    {"threeThousandPaysOnTheSecondVisit", 3000, true},
    {"moreThanEnoughLeavesTheRest", 4500, true},
    {"oneShortChangesNothing", 2999, false},
};

class StepThree : public StoryFixture, public testing::WithParamInterface<MoneyCase> {};

TEST_P(StepThree, theFirstVisitArmsAndTheSecondPays) {
    const MoneyCase& c = GetParam();
    BuildStory(3, 0, c.money);
    Visit();
    ReadTalk();
    EXPECT_EQ(bank->MyMoney, c.money) << "the first visit only arms";
    // Still false straight after the first visit, so that the visit which arms the goal cannot
    // take the money as well.
    EXPECT_FALSE(giver->checkMoney);
    // At 0.02 s a frame this is 51 frames. The cast drops any fraction, and the extra frame makes
    // sure the full second has passed.
    Step(static_cast<int>(1.f / kDt) + 1, kDt);
    EXPECT_TRUE(giver->checkMoney) << "armed a second after the visit";
    // Emptied so that a completion message after the next visit must come from the payment.
    ui->taskCompleteTxt->SetText("");

    Visit();
    if (c.pays) {
        EXPECT_EQ(bank->MyMoney, c.money - 3000);
        EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
        EXPECT_EQ(giver->currDlg, 4);
        // Paying moves the step from 3 to 4 and arms that step in the same visit, hence goal 5
        // without a third visit.
        EXPECT_EQ(story->currGoal, 5);
        EXPECT_TRUE(battery->activeSelf()) << "the battery is armed at once";
        EXPECT_EQ(ui->dlgText->text(), Line(4, 0)) << "the payment plays step 4's talk";
    } else {
        EXPECT_EQ(bank->MyMoney, c.money);
        EXPECT_EQ(ui->taskCompleteTxt->text(), "");
        // With too little money the step and goal stay as the first visit left them, so the player
        // can come back later and try again.
        EXPECT_EQ(giver->currDlg, 3);
        EXPECT_EQ(story->currGoal, 4);
        EXPECT_FALSE(battery->activeSelf());
        EXPECT_EQ(ui->dlgText->text(), Line(3, 0)) << "step 3's talk again";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StepThree, testing::ValuesIn(kMoney),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- step 1: the race's end -------------------------------------------------------------------

TEST_F(StoryFixture, aWonRaceMovesTheStepOnAndPaysFiveHundredThreeSecondsLater) {
    // The 100 to start with shows that the prize is added to the balance: 100 + 500 = 600.
    BuildStory(1, 0, 100);
    giver->EndRace();
    EXPECT_EQ(giver->currDlg, 2);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    // Stops 0.1 s short of the three-second payout. The next 0.2 s carry the clock to about 3.1 s,
    // so the two checks enclose the moment of payment.
    Step(static_cast<int>(2.9f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, 100);
    Step(static_cast<int>(0.2f / kDt), kDt);
    EXPECT_EQ(bank->MyMoney, 600);
}

// ---- step 0: the delivery car ----------------------------------------------------------------

TEST_F(StoryFixture, theDeliveryCarParkedCompletesStepZero) {
    BuildStory();
    giver->gameObject()->SetActive(true);
    Step(1, kDt);
    Visit();
    ReadTalk();
    ASSERT_TRUE(carMission->activeSelf());
    ui->taskCompleteTxt->SetText("");
    // Placing the car on the spot replaces driving it there. The frames that follow give the
    // physics time to report the overlap.
    deliveryCar->transform()->SetPosition(kParkAt);
    Step(3, kDt);
    EXPECT_EQ(giver->currDlg, 1);
    EXPECT_FALSE(deliveryMarker->activeSelf()) << "the mission's first child goes";
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
    // The flag goes with the completion, so the same car no longer counts as the delivery when it
    // is parked again.
    EXPECT_FALSE(deliveryCar->carToDeliver);
    EXPECT_EQ(Logged("parked"), 1);

    // Parking again completes nothing more.
    deliveryCar->transform()->SetPosition(kCarAt);
    Step(3, kDt);
    // Set to a step that finishing the delivery would not leave in place, so that a second
    // completion would show up here.
    giver->currDlg = 5;
    deliveryCar->transform()->SetPosition(kParkAt);
    Step(3, kDt);
    EXPECT_EQ(giver->currDlg, 5);
}

TEST_F(StoryFixture, anExplodedDeliveryCarComesBackAtItsSpotAsTheCarToDeliver) {
    BuildStory();
    // Opens the mission directly, without a visit, since only the car's replacement is under test.
    carMission->SetActive(true);
    Step(1, kDt);
    deliveryCar->ExplodeCar();
    Step(2, kDt);
    // The "(Clone)" ending tells the new copy from the exploded original. Exactly one is expected,
    // and the assert guards the fresh[0] reads below.
    const std::vector<GameObject*> fresh = Named("Test Delivery Car(Clone)");
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_LT(Vector3::Distance(fresh[0]->transform()->position(), kKirilCarAt), 0.5f);
    VehicleParent* vp = fresh[0]->GetComponent<VehicleParent>();
    ASSERT_NE(vp, nullptr);
    EXPECT_TRUE(vp->carToDeliver);
    // Losing the car must not move the step on; only parking the replacement does.
    EXPECT_EQ(giver->currDlg, 0);

    // The new one delivers the step.
    vp->transform()->SetPosition(kParkAt);
    Step(3, kDt);
    EXPECT_EQ(giver->currDlg, 1);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Mission Complete!");
}

TEST_F(StoryFixture, anExplodedCarThatIsNotTheDeliveryIsNotReplacedByOne) {
    BuildStory();
    carMission->SetActive(true);
    // The single difference from the test above. With the mission active and the same car
    // exploding, this flag alone decides whether a replacement appears.
    deliveryCar->carToDeliver = false;
    Step(1, kDt);
    deliveryCar->ExplodeCar();
    Step(2, kDt);
    EXPECT_TRUE(Named("Test Delivery Car(Clone)").empty());
}

// ---- step 7: the taxi ------------------------------------------------------------------------

struct TaxiCase {
    const char* name;
    bool taxi;        // a taxi is set before the visits
    // Applied along z only, so the value is the full horizontal distance from the spot.
    float away;       // metres from the taxi spot
    int health;
    int newTaxis;     // after two visits
};

// The rows enclose both limits: 24.5 m stays and 30 m is replaced, health 30 stays and 20 is
// replaced. Distance and health are varied one at a time, so each reason for a replacement is
// shown by itself.
const TaxiCase kTaxis[] = {
    {"aTaxiAtItsSpotStays", true, 5.f, 1000, 0},
    {"aTaxiJustInsideTwentyFiveStays", true, 24.5f, 1000, 0},
    {"aTaxiThirtyAwayIsReplacedOnce", true, 30.f, 1000, 1},
    {"aTaxiAtThirtyHealthStays", true, 0.f, 30, 0},
    {"aTaxiAtTwentyHealthIsReplacedOnce", true, 0.f, 20, 1},
    {"noTaxiGetsOneOnce", false, 0.f, 1000, 1},
};

class StepSeven : public StoryFixture, public testing::WithParamInterface<TaxiCase> {};

TEST_P(StepSeven, replacesALostTaxiOnceAtItsSpot) {
    const TaxiCase& c = GetParam();
    BuildStory(7);
    TestCarShape shape;
    shape.pos = kTaxiSpot + Vector3(0.f, 0.f, c.away);
    TestCar old = BuildTestCar(shape);
    old.vp->Cull = false;
    old.vp->carHealth = c.health;
    // In the row without a taxi the car is still built but never handed to the job. A car standing
    // at the spot therefore does not count unless taxiRB refers to it.
    if (c.taxi) gm->crazyTaxi->taxiRB = old.rb;
    Step(1, kDt);
    const Vector3 oldAt = old.rb->position();
    // The second visit checks that a replacement is not itself replaced: it stands at the spot in
    // good health, so the count has to stay at one.
    for (int visit = 0; visit < 2; ++visit) {
        Visit();
        ReadTalk();
        EXPECT_EQ(story->currGoal, 8);
    }
    const std::vector<GameObject*> taxis = Named("Test Story Taxi(Clone)");
    ASSERT_EQ(static_cast<int>(taxis.size()), c.newTaxis);
    const Vector3 oldNow = old.rb->position();  // it settles on its springs, nothing more
    // Height is left out because the springs may still move it; only a shift across the ground
    // would mean that the old taxi was moved.
    EXPECT_LT(Vector2::Distance({oldNow.x, oldNow.z}, {oldAt.x, oldAt.z}), 0.1f) << "the old taxi stays where it is";
    EXPECT_FALSE(old.root->IsDestroyed());
    if (c.newTaxis) {
        EXPECT_EQ(gm->crazyTaxi->taxiRB.get(), taxis[0]->GetComponent<Rigidbody>()) << "the new taxi is the job's";
        EXPECT_LT(Vector3::Distance(taxis[0]->transform()->position(), kTaxiSpot), 1.f);
    } else {
        EXPECT_EQ(gm->crazyTaxi->taxiRB.get(), old.rb);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StepSeven, testing::ValuesIn(kTaxis),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the bobbing devices ---------------------------------------------------------------------

class Bobbing : public StoryFixture, public testing::WithParamInterface<int> {};

// Runs once per goal. The goal is written straight into the story, so no visit or talk is
// involved.
TEST_P(Bobbing, devicesBobAndSpinOnlyWhileSomethingIsToCollect) {
    const int goal = GetParam();
    BuildStory(2);
    story->currGoal = goal;
    std::vector<Vector3> start;
    for (Transform* d : devices) start.push_back(d->position());
    constexpr int kFrames = 40;  // 0.8 s
    Step(kFrames, kDt);
    // Goals 3 and 5 belong to steps 2 and 4, the collectibles and the battery.
    const bool bobs = goal == 3 || goal == 5;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Vector3 at = devices[i]->position();
        if (!bobs) {
            EXPECT_EQ(at, start[i]);
            EXPECT_NEAR(devices[i]->eulerAngles().y, 0.f, 1e-3f);
            continue;
        }
        EXPECT_NEAR(at.x, start[i].x, 1e-4f);
        EXPECT_NEAR(at.z, start[i].z, 1e-4f);
        // After 40 frames the phase is 0.8, but the last height was set from 0.78: sin(0.78) * 0.3
        // is about 0.21 m above the start.
        EXPECT_NEAR(at.y - start[i].y, std::sin(giver->fy - kDt) * 0.3f, 1e-3f) << "placed before the phase moves on";
        // 30 degrees a second for 0.8 s gives 24 degrees.
        EXPECT_NEAR(devices[i]->eulerAngles().y, 30.f * kDt * kFrames, 0.05f);
    }
    // The phase advances by the frame time only while the devices bob, so for the other goals it
    // must still be 0.
    EXPECT_NEAR(giver->fy, bobs ? kDt * kFrames : 0.f, 1e-4f);
}

// Range leaves out its end, so goals 0 to 12 run, including values above the last step's goal 9.
INSTANTIATE_TEST_SUITE_P(Goals, Bobbing, testing::Range(0, 13),
                         [](const auto& i) { return "goal" + std::to_string(i.param); });

// ---- the save --------------------------------------------------------------------------------

TEST_F(StoryFixture, aSaveWritesTheGiversStep) {
    BuildStory(2);
    // Differs from the loaded step 2, and the stored step is then reset to 0, so a 4 read back can
    // only be the giver's current step written by the save.
    giver->currDlg = 4;
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, 0);
    EXPECT_TRUE(shop->SaveGameAll());
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Story, -1), 4);
}

TEST_F(StoryFixture, aSaveWithoutAGiverLeavesTheStoredStep) {
    BuildStory(8, 1);  // the finished story destroys the giver
    Step(1, kDt);
    // Unlike the loaded step 8, so a save that wrote a step anyway would be noticed.
    PlayerPrefs::SetInt(MyPlayerPrefs::Story, 6);
    shop->SaveGameAll();
    EXPECT_EQ(PlayerPrefs::GetInt(MyPlayerPrefs::Story, -1), 6);
}

// A tipped-over device still turns about the world's up, not its own.
TEST_F(StoryFixture, aTiltedDeviceSpinsAboutWorldUp) {
    BuildStory(2);
    story->currGoal = 3;
    // A quarter turn lays the device's own up axis level, which makes a spin about it clearly
    // different from a spin about the world's up.
    const Quaternion tilt = Quaternion::Euler(90.f, 0.f, 0.f);
    devices[0]->SetRotation(tilt);
    constexpr int kFrames = 40;
    Step(kFrames, kDt);
    // Multiplying the turn on the left applies it in world axes after the tilt; on the right it
    // would turn about the device's own axis.
    const Quaternion want = Quaternion::AngleAxis(30.f * kDt * kFrames, Vector3::up) * tilt;
    // Forward points straight down after the tilt, and a turn about the world's up keeps it there.
    // The same 24 degrees about the device's own up would move its tip by about 0.42, far over the
    // limit.
    const Vector3 fwd = devices[0]->rotation() * Vector3::forward;
    const Vector3 wantFwd = want * Vector3::forward;
    EXPECT_LT(Vector3::Distance(fwd, wantFwd), 1e-3f) << "turned about its own axis";
}

// Only the player's body opens the talk: a car or a passer-by in the giver's yard does not.
TEST_F(StoryFixture, onlyThePlayerOpensTheTalk) {
    BuildStory(2);
    GameObject* stranger = GameObject::Create("Stranger");
    // Starts well away and spends two frames there, so the later move is a real entry into the
    // giver's yard.
    stranger->transform()->SetPosition(kSpawn + Vector3(10.f, 0.f, 10.f));
    stranger->AddComponent<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.5f); });
    // A trigger needs a rigidbody on one side to report contact. A kinematic one provides that
    // without the stranger falling or being pushed.
    stranger->AddComponent<Rigidbody>([](Rigidbody& rb) { rb.SetIsKinematic(true); });
    Step(2, kDt);
    stranger->transform()->SetPosition(kGiverAt + Vector3(0.f, 1.f, 0.f));
    Step(3, kDt);
    EXPECT_FALSE(animator->GetBool("ShowDLG"));
    EXPECT_EQ(story->currGoal, 0) << "nothing armed";
    EXPECT_FALSE(collectibles->activeSelf());
}

// The last talk leads into the jail cut scene: the status goes away again with it.
TEST_F(StoryFixture, theLastTalkEndsWithTheStatusHidden) {
    BuildStory(8);
    Visit();
    ASSERT_EQ(story->currGoal, 9);
    EXPECT_EQ(ReadTalk(), 2);
    EXPECT_EQ(ui->missionText->text(), "Goal 9");
    // Step 5's talk ends with this flag set; here the goal text is written as well, but the status
    // must not stay on screen.
    EXPECT_FALSE(animator->GetBool("MS"));
}

}  // namespace
