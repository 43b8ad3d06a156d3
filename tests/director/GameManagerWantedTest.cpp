// The wanted level: strikes against the table, one star and its wave per crime, the escape
// restart, the climb to five stars, the base gate, the arrest sequence on foot and in a
// vehicle, the fine and the game over.

#include <string>

#include "../population/PoliceFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

namespace {

// Shared base for the wanted-level tests. The lambda edits the AIManager while the police world is
// built, so each test body starts with the short escape distance already set.
class WantedTest : public PoliceFixture {
protected:
    void SetUp() override {
        BuildPolice([](AIManager& m) { m.escapeDistance = 1; });  // officers never stop an escape here
    }
    // Officers are counted from the transform list, and inactive ones count too: a new wave is
    // expected to be in the list while still switched off.
    int Created() const { return static_cast<int>(crowd->alivePolice.size()); }
};

// ---- strikes and waves ------------------------------------------------------------------------

struct StarCase {
    const char* name;
    int from;        // stars before
    // Strikes restart at zero with each star, so this is the cost of one step and not a running
    // total; reaching five stars from none takes 1 + 3 + 6 + 9 + 15 = 34.
    int kills;       // one strike each, to the next star
    int officers;    // the new star's officers
    bool armed, heavy;
    const char* logged;  // a helicopter line the wave writes, or null
    bool music;
    // The defaults let the rows for the first two stars leave the cars out.
    int cars = 0, bigCars = 0;  // police cars the wave sends
};

const StarCase kStars[] = {
    {"firstStarAfterOneKill", 0, 1, 2, false, false, nullptr, false},
    {"secondAfterThreeMore", 1, 3, 2, true, false, nullptr, false},
    {"thirdAfterSixMoreWithCars", 2, 6, 2, true, false, nullptr, false, 2, 0},
    {"fourthAfterNineMoreHeavyWithHelicopter", 3, 9, 1, true, true, "no police helicopter template", false, 1, 0},
    {"fifthAfterFifteenMoreBigCarsAndMusic", 4, 15, 1, true, true, nullptr, true, 0, 3},
};

class StarTest : public WantedTest, public testing::WithParamInterface<StarCase> {};

// The level is set directly, which sends no wave, so all that is counted later comes from the last
// strike. From one star the loop adds two strikes and changes nothing; the third brings star two.
// With a cost of one the loop body never runs.
TEST_P(StarTest, theLastStrikeOfTheTableBringsTheStarAndItsWave) {
    const StarCase& c = GetParam();
    gm->wantedLevel = c.from;
    for (int k = 1; k < c.kills; ++k) gm->WantedLevelUp(1);
    EXPECT_EQ(gm->wantedLevel, c.from) << "one kill short";
    EXPECT_EQ(gm->strikes, c.kills - 1);
    EXPECT_EQ(Created(), 0);
    gm->WantedLevelUp(1);
    EXPECT_EQ(gm->wantedLevel, c.from + 1);
    EXPECT_EQ(gm->strikes, 0);
    ASSERT_EQ(Created(), c.officers);
    for (const Ref<Transform>& t : crowd->alivePolice) {
        EXPECT_FALSE(t->gameObject()->activeSelf()) << "the culling job brings them out";
        EXPECT_EQ(t->GetComponent<ManAI>()->IsShooter, c.armed);
        // A result of zero from rfind at position 0 means the name starts with that prefix. The
        // open bracket marks the end of the plain officer's template name, so a longer name with
        // the same beginning would not pass.
        EXPECT_EQ(t->gameObject()->name().rfind(c.heavy ? "Test Heavy Officer" : "Test Officer(", 0), 0u)
            << t->gameObject()->name();
    }
    // AlivePolice is a separate counter from the alivePolice list, differing only in its capital,
    // and the two must agree after a wave.
    EXPECT_EQ(crowd->AlivePolice, c.officers);
    if (c.logged) {
        EXPECT_EQ(Logged(c.logged), 1) << c.logged;
    }
    int cars = 0, bigCars = 0;
    // The conditional yields one of the two variables itself, so the increment lands on the chosen
    // counter. Cars with IsPoliceCar set go to bigCars, the others to cars.
    for (const Ref<FollowAI>& car : crowd->popoCars) (car->IsPoliceCar ? bigCars : cars) += 1;
    EXPECT_EQ(cars, c.cars);
    EXPECT_EQ(bigCars, c.bigCars);
    EXPECT_EQ(sounds->gangMusic->isPlaying(), c.music);
    EXPECT_EQ(sounds->gangMusic->loop, c.music);
    // Star images are indexed from zero, so the level before the crime is the index of the star
    // just lit: going from 0 to 1 changes stars[0].
    EXPECT_EQ(ui->stars[static_cast<std::size_t>(c.from)]->sprite(), ui->starSprites[1]);
}

INSTANTIATE_TEST_SUITE_P(Table, StarTest, testing::ValuesIn(kStars),
                         [](const auto& info) { return std::string(info.param.name); });

// Two strikes held plus two new make four against a cost of three, and the extra one is not
// carried over. Then 15 strikes from no stars, enough for three stars at 1 + 3 + 6, still give
// one.
TEST_F(WantedTest, aHelicopterKillOverTheThresholdGivesOneStarAndDropsTheSurplus) {
    gm->wantedLevel = 1;
    gm->strikes = 2;
    gm->WantedLevelUp(2);
    EXPECT_EQ(gm->wantedLevel, 2);
    EXPECT_EQ(gm->strikes, 0);
    gm->wantedLevel = 0;
    gm->WantedLevelUp(15);
    EXPECT_EQ(gm->wantedLevel, 1) << "one star per crime";
}

TEST_F(WantedTest, atFiveStarsACrimeRestartsTheEscapeButCountsNoStrikes) {
    // The next lines stage an escape that is nearly over, with two seconds left and the police
    // looking elsewhere, so that each reset below is visible.
    gm->wantedLevel = 5;
    crowd->CanCheckEscape = true;
    crowd->escapeTimer = 2.f;
    ui->policeStatusTxt->SetText("Escaping!");
    gm->policeTarget = crowd->popoTarTr;  // the police were searching elsewhere
    gm->WantedLevelUp(3);
    EXPECT_EQ(gm->policeTarget.get(), player->transform()) << "a crime shows the police where the player is";
    EXPECT_EQ(gm->wantedLevel, 5);
    EXPECT_EQ(gm->strikes, 0);
    EXPECT_EQ(Created(), 0);
    EXPECT_FALSE(crowd->CanCheckEscape);
    EXPECT_FLOAT_EQ(crowd->escapeTimer, 30.f);
    EXPECT_FLOAT_EQ(crowd->totalEscapeTime, 30.f);
    EXPECT_EQ(Status(), "Police are searching the area");
    // The check is switched off only for a while: a delayed call that will switch it on again must
    // be pending.
    EXPECT_TRUE(crowd->IsInvoking("EnableEscapeCheck"));
}

TEST_F(WantedTest, aSecondCrimeHoldsTheEscapeCheckUntilTenSecondsAfterIt) {
    gm->WantedLevelUp(1);
    Run(6.f);
    gm->WantedLevelUp(1);
    // The first crime's hold would end at 10 seconds. The second crime at 6 moves the end to 16,
    // so the check is still off at 15.9 and on at 16.1.
    Run(9.9f);
    EXPECT_FALSE(crowd->CanCheckEscape) << "the first crime's hold was cancelled";
    Run(0.2f);
    EXPECT_TRUE(crowd->CanCheckEscape);
    EXPECT_EQ(gm->policeTarget.get(), crowd->popoTarTr.get()) << "with nobody near they search";
}

TEST_F(WantedTest, theClimbFromNoStarsReachesFiveStarsAtTwoSeconds) {
    gm->StartCoroutine("SetWantedLevel_Max");
    // A coroutine runs up to its first wait inside StartCoroutine, so the first star is there
    // before any time passes.
    EXPECT_EQ(gm->wantedLevel, 1);
    EXPECT_EQ(Logged("MAX WANTED LVL"), 1);
    Run(1.9f);
    EXPECT_EQ(gm->wantedLevel, 4);
    Run(0.2f);
    EXPECT_EQ(gm->wantedLevel, 5);
    EXPECT_EQ(crowd->popoCars.size(), 2u + 1u + 3u) << "every star came with its full wave";
    EXPECT_EQ(Created(), 2 + 2 + 2 + 1 + 1);
}

struct GateCase {
    const char* name;
    Vector3 offset;  // from the gate
    bool climbs;
};

// The two rows pin the radius as exclusive: 69.9 from the gate triggers, exactly 70 does not.
const GateCase kGate[] = {
    {"justInside", {0.f, 0.f, 69.9f}, true},
    {"atTheEdge", {0.f, 0.f, 70.f}, false},
};

class GateTest : public WantedTest, public testing::WithParamInterface<GateCase> {};

TEST_P(GateTest, theBaseGateStartsTheClimbOncePerIslandEntry) {
    const Vector3 at = GameManager::kMilitaryBasePoint + GetParam().offset;
    gm->InvokeRepeating("CheckMBaseEntry", 1.f, 1.f);  // as the streamer does on the island
    // The first check comes after one second and the climb needs about two more, so four seconds
    // cover both.
    Run(4.f, at);
    EXPECT_EQ(gm->wantedLevel, GetParam().climbs ? 5 : 0);
    // A successful check cancels its own repetition, while a failed one keeps polling. That is why
    // the cleared level stays at zero below, even at the same spot.
    EXPECT_EQ(gm->IsInvoking("CheckMBaseEntry"), !GetParam().climbs);
    if (!GetParam().climbs) return;
    crowd->WantedLevelZero(true);
    Run(4.f, at);
    EXPECT_EQ(gm->wantedLevel, 0) << "no second climb before the island is entered again";
}

INSTANTIATE_TEST_SUITE_P(Table, GateTest, testing::ValuesIn(kGate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WantedTest, aLevelDownStopsAtNoStars) {
    gm->wantedLevel = 1;
    gm->WantedLevelDown();
    // The second call arrives at level zero and must neither go negative nor touch a star below
    // index 0.
    gm->WantedLevelDown();
    EXPECT_EQ(gm->wantedLevel, 0);
    EXPECT_EQ(ui->stars[0]->sprite(), ui->starSprites[0]);
}

// ---- the arrest -------------------------------------------------------------------------------

struct FineCase {
    const char* name;
    int money, fine;
};

// Fractions are cut, not rounded: 999 gives 29.97, so 29. The odd 16777899 is beyond what a float
// holds exactly; its nearest float, 16777900, would give 503337 instead of 503336. The largest
// balance would overflow an int if multiplied by three first.
const FineCase kFines[] = {
    {"threePercent", 1000, 30},
    {"fractionDropped", 999, 29},
    {"underOneBuck", 33, 0},
    {"nothing", 0, 0},
    {"debtPaysNoFine", -500, 0},
    {"bigBalanceExact", 16777899, 503336},
    {"largestBalance", 2147483647, 64424509},
};

// BustedFine is called without a GameManager object, so these cases need no police world.
class FineTest : public testing::TestWithParam<FineCase> {};

TEST_P(FineTest, isTheWholePartOfThreePercentNeverNegative) {
    EXPECT_EQ(GameManager::BustedFine(GetParam().money), GetParam().fine);
}

INSTANTIATE_TEST_SUITE_P(Table, FineTest, testing::ValuesIn(kFines),
                         [](const auto& info) { return std::string(info.param.name); });

class BustedTest : public WantedTest {
protected:
    // Advances in real frame time, unaffected by the time scale. Adding a half before the cast
    // rounds to the nearest frame count, since the cast alone would drop a frame when the division
    // lands just under a whole number.
    void Frames(float seconds) {
        const int n = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < n; ++i) Step(1, kFrame);
    }
    float HudAlpha() const { return hud->GetComponent<CanvasGroup>()->alpha; }
};

// The scene changes at about 10.5 seconds, waking comes about 14 seconds later, and the fine
// follows within one more second. Each change is bracketed by a check shortly before and shortly
// after it.
TEST_F(BustedTest, onFootTheArrestTheStationAndTheWakingTakeTheirTimesThenTheFine) {
    bank->MyMoney = 1000;
    // A weapon other than 0 is in hand at the arrest, so the later check for gun 0 proves that it
    // was put away.
    shooter->SwitchWeaponDirectly(2);
    gm->WantedLevelUp(1);
    player->transform()->SetPosition({10.f, 1.f, 20.f});
    player->transform()->SetEulerAngles({0.f, 30.f, 0.f});
    gm->StartCoroutine("GotBusted");
    EXPECT_TRUE(gm->busted);
    EXPECT_FALSE(gm->CanPauseGame);
    EXPECT_FLOAT_EQ(HudAlpha(), 0.f);
    GameObject* arrest = gm->bustedScene1.get();
    EXPECT_TRUE(arrest->activeSelf());
    EXPECT_LT(Vector3::Distance(arrest->transform()->position(), {10.f, 0.1f, 20.f}), 1e-4f) << "0.9 below the body";
    EXPECT_NEAR(arrest->transform()->eulerAngles().y, 30.f, 1e-3f);
    EXPECT_FALSE(player->gameObject()->activeSelf());

    Frames(10.4f);
    EXPECT_TRUE(arrest->activeSelf());
    EXPECT_EQ(gm->wantedLevel, 1);
    Frames(0.2f);
    EXPECT_FALSE(arrest->activeSelf());
    EXPECT_TRUE(gm->bustedScene2->activeSelf());
    EXPECT_EQ(gm->wantedLevel, 0);
    EXPECT_TRUE(crowd->alivePolice.empty());
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "hidden at the station";
    EXPECT_LT(Vector3::Distance(player->transform()->position(), station->position()), 1e-3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);

    Frames(13.8f);
    EXPECT_TRUE(gm->busted);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    Frames(0.2f);
    EXPECT_FALSE(gm->busted);
    EXPECT_FALSE(gm->bustedScene2->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_EQ(shooter->currGunId, 0);
    EXPECT_FLOAT_EQ(HudAlpha(), 1.f);
    // Waking and paying are separate steps: busted is already cleared here, yet the money is
    // untouched and pausing stays blocked until the fine is taken.
    EXPECT_EQ(bank->MyMoney, 1000);
    EXPECT_FALSE(gm->CanPauseGame);
    Frames(1.f);
    EXPECT_EQ(bank->MyMoney, 970);
    EXPECT_TRUE(gm->CanPauseGame);
    EXPECT_NE(Status(), "Police are searching the area") << "the hero's name is back under the stars";
}

TEST_F(BustedTest, inAVehicleThreeSlowSecondsThenTheStationWithTheCarCameraOffAndNormalTime) {
    // Nothing hands this camera to the manager, so the sequence has to find it in the scene by
    // itself. It carries both a Camera and an AudioListener because the two must go off and come
    // back together.
    GameObject* camObj = GameObject::Create("Car Camera");
    camObj->SetTag("MainCamera");
    Camera* carCam = camObj->AddComponent<Camera>();
    AudioListener* ears = camObj->AddComponent<AudioListener>();
    gm->InTheCar = true;
    bank->MyMoney = -200;
    gm->WantedLevelUp(1);
    gm->StartCoroutine("GotBusted");
    EXPECT_NEAR(Time::timeScale(), 0.3f, 1e-5f);
    EXPECT_TRUE(gm->InCarBCanvas->activeSelf());
    EXPECT_FALSE(gm->bustedScene1->activeSelf()) << "no arrest scene in a vehicle";
    // Three seconds of slow time are ten of real frames.
    Frames(9.9f);
    EXPECT_TRUE(gm->InCarBCanvas->activeSelf());
    EXPECT_TRUE(carCam->enabled());
    // At a scale of 0.3, the 9.9 seconds so far count as 2.97; these frames bring it to 3.03 and
    // end the wait.
    Frames(0.2f);
    EXPECT_FALSE(gm->InCarBCanvas->activeSelf());
    EXPECT_TRUE(gm->bustedScene2->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "the slow motion ends, not multiplied by one";
    EXPECT_FALSE(carCam->enabled());
    EXPECT_FALSE(ears->enabled());
    EXPECT_TRUE(gm->InTheCar) << "still in the car at the station";
    // Covers the station stay at normal speed; had the slow motion lasted, these frames would
    // count for only about 4.3 seconds.
    Frames(14.2f);
    EXPECT_FALSE(gm->busted);
    EXPECT_FALSE(gm->InTheCar) << "the car is left when he wakes";
    EXPECT_TRUE(carCam->enabled());
    EXPECT_TRUE(ears->enabled());
    Frames(1.f);
    EXPECT_EQ(bank->MyMoney, -200) << "a debt pays no fine";
    EXPECT_TRUE(gm->CanPauseGame);
}

TEST_F(WantedTest, theGameOverSlowsTheWorldAndOpensTheScreen) {
    gm->GameOver();
    EXPECT_NEAR(Time::timeScale(), 0.33f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("GameOver"));
}

}  // namespace
