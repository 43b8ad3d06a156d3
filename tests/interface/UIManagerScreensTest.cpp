// The HUD's screens and actions on small scenes: stunt money, the tutorial's steps, the
// mini-game and sleep prompts, the hero tap, the taxi rider's countdown, the dialogue's last
// line, pause and restart, money pickups, the phone's put-away and the save's report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/Inventory.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "HudFixture.h"
#include "player/Grabber.h"

namespace {

// 441 samples at 44100 a second last 10 ms, so a sound has long ended after a step of half a
// second.
std::shared_ptr<AudioClip> Clip(const char* name) { return AudioClip::Create(name, 441, 1, 44100); }

// The HUD with the sound bank; only the clips a test names are set, so the bank's one-shots
// count exactly those.
class HudActions : public HudFixture {
protected:
    // Wires the labels these tests share, then lets the test's own callback add to them or replace
    // them. The sound bank comes after the HUD, and the last step lets both start, so a test may
    // act as soon as this returns. The fixed random seed makes the drawn bonuses, lines and
    // gestures repeat from run to run.
    void Build(const std::function<void(UIManager&)>& wire = {}) {
        AudioSystem::Get().UseSilent();
        Random::InitState(39);
        BuildHud([&](UIManager& u) {
            u.stuntScoreText = Label("Stunt Score");
            u.missionText = Label("Goal");
            u.timerTxt = Label("Counter");
            u.dateTxt = Label("Clock");
            if (wire) wire(u);
        });
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        sounds = bankObj->AddComponent<AudioManager>();
        Step();
    }
    // Counts the one-shots held by the bank's source; tests compare it before and after a call,
    // since sounds from earlier calls may still be there.
    int OneShots() const { return static_cast<int>(sounds->aud->voices().oneShots.size()); }

    AudioManager* sounds = nullptr;
};

// --- Stunt money ----------------------------------------------------------------------------

struct StuntCase {
    const char* name;
    float points;
    float gravity;
    bool bank;
    int minPay, maxPay;  // inclusive
    bool cash;           // the cash sound plays
};
// The base is a tenth of the points: 1490 pays 149. Past the cap the pay is drawn instead, 150 to
// 249 for 1510 points and 250 to 349 for 4500. Low gravity halves the result in whole numbers, so
// 1000 points give 100 and then 50, and 349 becomes 174.
const StuntCase kStunts[] = {
    {"underTenPaysNothingSilently", 9.f, -9.81f, true, 0, 0, false},
    {"justUnderTheCapPaysInFull", 1490.f, -9.81f, true, 149, 149, false},
    {"overTheCapPaysTheLowerBonus", 1510.f, -9.81f, true, 150, 249, true},
    {"fromFourFiftyPaysTheHigherBonus", 4500.f, -9.81f, true, 250, 349, true},
    {"lowGravityHalves", 1000.f, -2.f, true, 50, 50, true},
    {"lowGravityHalvesTheHigherBonus", 4500.f, -2.f, true, 125, 174, true},
    {"noBankPaysNothingButSoundsAndShows", 1000.f, -9.81f, false, 0, 0, true},
};

class StuntMoney : public HudActions, public testing::WithParamInterface<StuntCase> {};

TEST_P(StuntMoney, paysByTheBands) {
    const StuntCase& c = GetParam();
    Build();
    sounds->cash = Clip("cash");
    Physics::SetGravity({0.f, c.gravity, 0.f});
    // The bank goes at once and not at the end of the frame, so the very first call already finds
    // none. The score text and the sound are still expected then.
    if (!c.bank) Object::DestroyImmediate(bank->gameObject());
    int low = 1 << 30, high = -1;
    // Silence is expected for the 9-point row alone: it has no sound of its own and pays nothing.
    const bool soundExpected = c.cash || c.minPay > 0;
    for (int i = 0; i < 60; ++i) {
        const int before = c.bank ? bank->MyMoney : 0;
        const int shots = OneShots();
        ui->UpdateScore("Score: " + std::to_string(i), c.points);
        const int paid = c.bank ? bank->MyMoney - before : 0;
        low = std::min(low, paid);
        high = std::max(high, paid);
        EXPECT_EQ(ui->stuntScoreText->text(), "Score: " + std::to_string(i));
        EXPECT_EQ(OneShots() > shots, soundExpected);
        EXPECT_FLOAT_EQ(ui->lastScore, c.points);
        if (paid > 0) { EXPECT_EQ(ui->moneyAddedText->text(), "+ " + std::to_string(paid)); }
        EXPECT_EQ(animator->GetBool("Flash"), paid > 0) << "the screen flashes with the money";
        // The flash trigger could otherwise stay set, and the next round's check would then read
        // this round's money.
        animator->ResetTrigger("Flash");
        Step(1, 0.5f);  // the one-shots end, the earned text empties
    }
    EXPECT_GE(low, c.minPay);
    EXPECT_LE(high, c.maxPay);
    // The two full bonus bands are 99 wide and must show a spread over 40 within 60 draws. The
    // halved band, 125 to 174, is just 49 wide and is left out of this check.
    if (c.maxPay - c.minPay > 50) { EXPECT_GT(high - low, 40) << "the bonus is drawn, not fixed"; }
    // Gravity is shared by the whole process, so it is put back for the tests that follow.
    Physics::SetGravity({0.f, -9.81f, 0.f});
}

INSTANTIATE_TEST_SUITE_P(Table, StuntMoney, testing::ValuesIn(kStunts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HudActions, closingTheStuntHelpLetsTheWorldRunAgain) {
    Build([this](UIManager& u) { u.stuntHelp = Rect("Stunt Help"); });
    // The help is taken to be open with the world stopped, which is set here by hand; closing it
    // has to hide the panel and bring the scale back to 1.
    Time::SetTimeScale(0.f);
    ui->HideStuntHelp();
    EXPECT_FALSE(ui->stuntHelp->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

// --- Tutorial -------------------------------------------------------------------------------

struct PageCase {
    const char* name;
    int from, step, to;
};
// The page number stays between 0 and 3: a step back from 0 or on from 3 changes nothing.
const PageCase kPages[] = {
    {"backOnTheFirstStays", 0, -1, 0},
    {"onFromTheFirst", 0, 1, 1},
    {"backFromTheLast", 3, -1, 2},
    {"onFromTheLastStays", 3, 1, 3},
};

class TutorialPages : public HudActions, public testing::WithParamInterface<PageCase> {};

TEST_P(TutorialPages, stepWithinThePages) {
    const PageCase& c = GetParam();
    Build([this](UIManager& u) {
        for (int i = 0; i < 4; ++i) u.tutPages.push_back(Rect("Page " + std::to_string(i), Find("Tutorial")));
    });
    // The shown page and the page number are set by hand and must agree, as afterwards exactly one
    // page, the new one, has to be showing.
    for (int i = 0; i < 4; ++i) ui->tutPages[i]->SetActive(i == c.from);
    ui->pgid = c.from;
    ui->NavTutorial(c.step);
    EXPECT_EQ(ui->pgid, c.to);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui->tutPages[i]->activeSelf(), i == c.to) << "page " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, TutorialPages, testing::ValuesIn(kPages),
                         [](const auto& i) { return std::string(i.param.name); });

// --- Mini-game and sleep prompts ------------------------------------------------------------

struct PromptCase {
    const char* name;
    Vector3 player;
    int wanted;
    bool inVehicle, switching;
    bool play, notice, sleep;  // shown afterwards (all start shown)
};
// The bowling alley stands at (14, 0, 0) beside the first bed's spot (228, 2, 167)'s far side.
const PromptCase kPrompts[] = {
    {"fourteenMetresWithAStarShowsTheNotice", {0.f, 0.f, 0.f}, 1, false, false, false, true, false},
    {"fourteenMetresClearShowsPlay", {0.f, 0.f, 0.f}, 0, false, false, true, false, false},
    {"sixteenMetresShowsNeither", {-2.f, 0.f, 0.f}, 0, false, false, false, false, false},
    {"inAVehicleKeepsEverything", {500.f, 0.f, 0.f}, 0, true, false, true, true, true},
    {"duringASwitchLeavesTheBed", {500.f, 0.f, 0.f}, 0, false, true, false, false, true},
    {"justInsideThreeMetresOfABed", {228.f, 2.f, 164.1f}, 0, false, false, false, false, true},
    {"justOutsideThreeMetresOfABed", {228.f, 2.f, 163.9f}, 0, false, false, false, false, false},
    {"theSecondBed", {-241.25f, 2.f, -522.f}, 0, false, false, false, false, true},
};

class MiniGamePrompts : public HudActions, public testing::WithParamInterface<PromptCase> {};

// The rows bracket the limits. The alley is 14 m from the origin and 16 m from x = -2, so its
// reach ends somewhere between. For the first bed, z 164.1 is 2.9 m from 167 and z 163.9 is 3.1 m,
// on either side of the 3 m limit.
TEST_P(MiniGamePrompts, followThePlayer) {
    const PromptCase& c = GetParam();
    GameObject* bowling = nullptr;
    Build([&](UIManager& u) {
        bowling = GameObject::Create("Bowling");
        bowling->transform()->SetPosition({14.f, 0.f, 0.f});
        u.MiniGames = {GameObject::Create("Far Court"), bowling};
        // The first entry in the list is far out of reach, so finding the alley shows that the
        // search goes on past an entry that fails.
        u.MiniGames[0]->transform()->SetPosition({900.f, 0.f, 900.f});
    });
    // All three start shown, so a prompt that ends hidden was hidden by the call. In the vehicle
    // row all three stay shown, which shows that the call leaves them untouched there.
    for (GameObject* g : {ui->PlayMG_Btn.get(), ui->wanted_msg.get(), ui->sleepBtn.get()}) g->SetActive(true);
    player->transform()->SetPosition(c.player);
    gm->wantedLevel = c.wanted;
    gm->InTheCar = c.inVehicle;
    gm->IsSwitching = c.switching;
    ui->CheckNearMiniGame();
    EXPECT_EQ(ui->PlayMG_Btn->activeSelf(), c.play);
    EXPECT_EQ(ui->wanted_msg->activeSelf(), c.notice);
    EXPECT_EQ(ui->sleepBtn->activeSelf(), c.sleep);
    if (c.play || c.notice) { EXPECT_EQ(ui->currentMiniGame.get(), c.inVehicle ? nullptr : bowling); }
    gm->InTheCar = gm->IsSwitching = false;
}

INSTANTIATE_TEST_SUITE_P(Table, MiniGamePrompts, testing::ValuesIn(kPrompts),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HudActions, theFirstMiniGameInTheListIsAtHandAndStaysSoAfterWalkingAway) {
    GameObject* court = nullptr;
    GameObject* alley = nullptr;
    Build([&](UIManager& u) {
        court = GameObject::Create("Court");
        court->transform()->SetPosition({12.f, 0.f, 0.f});
        alley = GameObject::Create("Alley");
        alley->transform()->SetPosition({5.f, 0.f, 0.f});
        // The court is 12 m away and the alley 5 m, yet the court is expected: the first entry in
        // reach wins, not the nearest one.
        u.MiniGames = {court, alley};  // both in reach, the alley nearer
    });
    player->transform()->SetPosition(Vector3::zero);
    ui->CheckNearMiniGame();
    EXPECT_EQ(ui->currentMiniGame.get(), court);
    EXPECT_TRUE(ui->PlayMG_Btn->activeSelf());
    // Walking away hides the button but doesn't clear the choice, so code that uses the current
    // mini-game can't take it as proof that the player is near.
    player->transform()->SetPosition({-100.f, 0.f, 0.f});
    ui->CheckNearMiniGame();
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
    EXPECT_EQ(ui->currentMiniGame.get(), court) << "the last one stood at";
}

TEST_F(HudActions, aMiniGameHidesThePlayerAndTheHudUntilItIsLeft) {
    GameObject* court = nullptr;
    Build([&](UIManager& u) {
        court = GameObject::Create("Court");
        court->SetActive(false);
        u.currentMiniGame = court;
    });
    GameObject* day = GameObject::Create("Day Ambience");
    sounds->dayAmb = day->AddComponent<AudioSource>();
    // The player and the ambience are hidden by switching their objects off, while the HUD is
    // checked through its group's alpha, 0 and then 1. Leaving has to undo all three and switch
    // the court off again.
    ui->StartMiniGame(true);
    EXPECT_TRUE(court->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 0.f);
    EXPECT_FALSE(day->activeSelf());
    ui->StartMiniGame(false);
    EXPECT_FALSE(court->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 1.f);
    EXPECT_TRUE(day->activeSelf());
}

// --- The hero tap ---------------------------------------------------------------------------

struct HeroTapCase {
    const char* name;
    int wanted;
    bool bodyOff;
    int goal;
    const char* message;  // empty: the selection opens
};
// Refusals have an order: the wanted level, then a missing body, then the goal. Two rows break
// more than one rule at once to show it; with wanted 1, the body off and goal 11, the message is
// about the wanted level. Goal 10 lets the selection open, so goal 11 is what refuses.
const HeroTapCase kHeroTaps[] = {
    {"wantedRefuses", 2, false, 0, "Reduce Wanted Level First!"},
    {"noBodyOnFootRefuses", 0, true, 0, "Can't Switch Right Now!"},
    {"wantedIsToldBeforeTheBody", 1, true, 11, "Reduce Wanted Level First!"},
    {"theBodyIsToldBeforeTheGoal", 0, true, 11, "Can't Switch Right Now!"},
    {"theGoalToRichiesRefuses", 0, false, 11, "Go To Richie's House!"},
    {"theFirstTapOnlyOpens", 0, false, 10, ""},
};

class HeroTap : public HudActions, public testing::WithParamInterface<HeroTapCase> {
protected:
    void SetUp() override {
        Build();
        story = GameObject::Create("Story")->AddComponent<MissionControl>();
        ui->ChangeVrelUI(0);
        ui->DisableOtherChars();
        Step();
    }
    MissionControl* story = nullptr;
};

TEST_P(HeroTap, isRefusedWithItsReasonOrOpensTheSelection) {
    const HeroTapCase& c = GetParam();
    gm->wantedLevel = c.wanted;
    story->currGoal = c.goal;
    if (c.bodyOff) player->gameObject()->SetActive(false);
    // The text is cleared first, so a message found afterwards came from this tap.
    ui->actionText->SetText("");
    ui->SwitchVrel(1);
    EXPECT_EQ(ui->actionText->text(), c.message);
    const bool opens = std::string(c.message).empty();
    EXPECT_EQ(ui->showingChars, opens);
    EXPECT_EQ(ui->otherChars[0]->gameObject()->activeSelf(), opens);
    EXPECT_EQ(ui->otherChars[1]->gameObject()->activeSelf(), opens);
    EXPECT_FALSE(gm->IsSwitching) << "no tap of these switches";
    EXPECT_EQ(pm->selectedCharacter, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HeroTap, testing::ValuesIn(kHeroTaps),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HudActions, theSecondTapSwitchesAndTheOtherButtonsGoWhenHome) {
    Build();
    ui->ChangeVrelUI(0);
    ui->SwitchVrel(1);
    ASSERT_TRUE(ui->showingChars);
    ui->driveButton->SetActive(true);
    ui->sleepBtn->SetActive(true);
    ui->SwitchVrel(1);
    EXPECT_FALSE(ui->showingChars);
    EXPECT_TRUE(gm->IsSwitching);
    EXPECT_FALSE(ui->driveButton->activeSelf());
    EXPECT_FALSE(ui->sleepBtn->activeSelf());
    EXPECT_EQ(ui->otherChars[0].get(), ui->charButtons[2].get()) << "hero 1's others: 2, then 0";
    EXPECT_EQ(ui->otherChars[1].get(), ui->charButtons[0].get());
    EXPECT_TRUE(ui->otherChars[0]->gameObject()->activeSelf());
    Step(6, 0.02f);  // 0.12 s: still sliding home
    EXPECT_TRUE(ui->otherChars[0]->gameObject()->activeSelf());
    // Nine steps make 0.18 s in all, so the buttons are hidden between 0.12 s and 0.18 s after the
    // tap, once the slide is over.
    Step(3, 0.02f);
    EXPECT_FALSE(ui->otherChars[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui->otherChars[1]->gameObject()->activeSelf());

    // The flight hides the body: a tap now is refused.
    ui->SwitchVrel(0);
    EXPECT_EQ(ui->actionText->text(), "Can't Switch Right Now!");
    EXPECT_FALSE(ui->showingChars);
}

// Buttons come to rest and are then left alone: a write of the same place every frame would
// have the whole HUD drawn anew. Opening the selection moves the other two again.
TEST_F(HudActions, heroButtonsAtRestAreNotWrittenAgain) {
    Build();
    ui->ChangeVrelUI(0);
    Step(200, 0.02f);
    // The version is compared and not just the position, because writing the same place again
    // would leave the position equal but still count as a write. The four seconds before this let
    // the slide end.
    std::vector<std::uint64_t> rest;
    for (const Ref<Transform>& b : ui->charButtons) rest.push_back(b->ownVersion());
    Step(5, 0.02f);
    for (std::size_t i = 0; i < ui->charButtons.size(); ++i) {
        EXPECT_EQ(ui->charButtons[i]->ownVersion(), rest[i]) << "hero " << i;
        EXPECT_LT(Vector3::Distance(ui->charButtons[i]->localPosition(), {50.f, 0.f, 0.f}), 1e-4f) << "hero " << i;
    }
    ui->ShowVrelSelection();
    Step(2, 0.02f);
    EXPECT_NE(ui->otherChars[0]->ownVersion(), rest[1]) << "hero 0's others: 1 and 2, sliding out";
    EXPECT_GT(ui->otherChars[0]->localPosition().x, 50.f);
}

TEST_F(HudActions, anUnknownHeroLeavesTheOtherButtonsAsTheyWere) {
    Build();
    ui->ChangeVrelUI(1);
    const std::vector<Ref<Transform>> before = ui->otherChars;
    // There are three heroes, 0 to 2, so 3 is unknown; the two buttons kept from hero 1 must
    // survive it, in the same order.
    ui->ChangeVrelUI(3);
    ASSERT_EQ(ui->otherChars.size(), 2u);
    EXPECT_EQ(ui->otherChars[0].get(), before[0].get());
    EXPECT_EQ(ui->otherChars[1].get(), before[1].get());
}

TEST_F(HudActions, aTapWhileASwitchFliesOnlyOpensTheSelection) {
    Build();
    ui->ChangeVrelUI(0);
    ui->ShowVrelSelection();
    // With the selection open this tap would normally switch. The flag of a running switch must
    // hold it back, leaving the selected hero at 0.
    gm->IsSwitching = true;
    ui->SwitchVrel(1);
    EXPECT_TRUE(ui->showingChars);
    EXPECT_EQ(pm->selectedCharacter, 0);
    gm->IsSwitching = false;
}

// --- The taxi rider's countdown -------------------------------------------------------------

TEST_F(HudActions, theRiderCountdownShowsEachSecondAndEndsTheRideOnce) {
    Build();
    GameObject* countdown = Label("Rider Timer")->gameObject();
    GameObject* marker = GameObject::Create("World Marker");
    gm->worldMarker = marker->transform();
    gm->ActivateMarker(true);
    ui->SetRiderTimerTxt(countdown, 3);
    // The first text is read before any step, so the call itself has to write 3s.
    std::vector<std::string> seen{ui->riderTimerTxt->text()};
    // The loop runs 5 s, two more than the countdown. After i = 145 it has made 146 steps, or 2.92
    // s, and after i = 150 it has made 151, or 3.02 s, so the end falls between the two checks.
    for (int i = 0; i < 250; ++i) {
        Step(1, 0.02f);
        if (seen.back() != ui->riderTimerTxt->text()) seen.push_back(ui->riderTimerTxt->text());
        if (i == 145) { EXPECT_TRUE(gm->ShowMarker) << "2.92 s: the ride goes on"; }
        if (i == 150) {
            EXPECT_FALSE(gm->ShowMarker) << "3 s: the ride ends";
            gm->ActivateMarker(true);  // a later ride's marker stays
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3s", "2s", "1s", "0s"}));
    EXPECT_TRUE(gm->ShowMarker);
    EXPECT_FALSE(ui->IsInvoking("UpdateRiderTimer"));
}

TEST_F(HudActions, aNewRiderReplacesTheCountdownRunning) {
    Build();
    GameObject* countdown = Label("Rider Timer")->gameObject();
    ui->SetRiderTimerTxt(countdown, 10);
    Step(25, 0.02f);
    ui->SetRiderTimerTxt(countdown, 10);
    // Half a second passes before the second start and 1.2 s after it. A first countdown left
    // running would tick once in that time as well, and the text would be 8s instead of 9s.
    Step(60, 0.02f);
    EXPECT_EQ(ui->riderTimerTxt->text(), "9s") << "one second of one countdown";
}

// --- Dialogue -------------------------------------------------------------------------------

// What the story is asked to do by name: the giver's race and the controller's cut scene.
class StoryRecorder final : public Behaviour {
public:
    std::vector<std::string> calls;
    void StartRace(int id) { calls.push_back("StartRace " + std::to_string(id)); }
    void StartCutScene() { calls.push_back("StartCutScene"); }
    // The calls arrive by name, so the methods have to be declared under exactly these strings.
    // One recorder sits beside the mission and one beside the controller, which tells the two
    // receivers apart.
    static void Declare(Declarations<StoryRecorder>& d) {
        d.Method("StartRace", &StoryRecorder::StartRace);
        d.Method("StartCutScene", &StoryRecorder::StartCutScene);
    }
};

class DialogueTest : public HudActions {
protected:
    // The giver's graph needs the Idle state because gestures start from it, and the Gesture state
    // so that a test can keep him busy. The twelve goals cover the goal numbers the dialogue tests
    // set, up to 9.
    void SetUp() override {
        Build();
        auto graph = std::make_shared<AnimatorController>("Giver");
        for (const char* t : {"Talk1", "Talk2", "Talk3", "Talk4", "Idle"}) graph->AddTrigger(t);
        auto& base = graph->AddLayer("Base");
        base.AddState("Idle");
        base.AddState("Gesture");
        GameObject* giverObj = GameObject::Create("Giver");
        talker = giverObj->AddComponent<Animator>();
        talker->SetRuntimeAnimatorController(graph);
        giverRecord = giverObj->AddComponent<StoryRecorder>();
        Mission* giver = giverObj->AddComponent<Mission>([this](Mission& m) { m.TalkerAnim = talker; });
        GameObject* storyObj = GameObject::Create("Story");
        storyRecord = storyObj->AddComponent<StoryRecorder>();
        story = storyObj->AddComponent<MissionControl>([&](MissionControl& s) {
            s.missions = {giver};
            for (int i = 0; i < 12; ++i) s.missionGoals.push_back("Goal " + std::to_string(i));
        });
        Step();
    }
    // The director's dialogue camera starts with three lines.
    void Talk() {
        gm->StartCutSceneCam(true, nullptr, {"Hey.", "Listen.", "Go."});
        ASSERT_TRUE(animator->GetBool("ShowDLG"));
    }
    // No transition in this graph uses up the triggers, so they are cleared before a call whose
    // own trigger is to be checked.
    void ResetTriggers() {
        for (const char* t : {"Talk1", "Talk2", "Talk3", "Talk4", "Idle"}) talker->ResetTrigger(t);
    }
    // Leaves out Talk1, which belongs to the opening line; the three counted here are the ones
    // later lines choose from.
    int TalkTriggers() const {
        int n = 0;
        for (const char* t : {"Talk2", "Talk3", "Talk4"}) n += talker->GetBool(t) ? 1 : 0;
        return n;
    }

    Animator* talker = nullptr;
    StoryRecorder* giverRecord = nullptr;
    StoryRecorder* storyRecord = nullptr;
    MissionControl* story = nullptr;
};

TEST_F(DialogueTest, eachLineGesturesOnlyFromIdle) {
    Talk();
    EXPECT_TRUE(talker->GetBool("Talk1"));
    EXPECT_EQ(ui->dlgText->text(), "Hey.");
    ResetTriggers();
    ui->NextDialouge();
    EXPECT_EQ(ui->dlgText->text(), "Listen.");
    EXPECT_EQ(TalkTriggers(), 1);
    ResetTriggers();
    // Moves the giver out of Idle, and the step makes it take effect. The text must still go on to
    // the next line although no gesture is started.
    talker->Play("Gesture", 0);
    Step();
    ui->NextDialouge();
    EXPECT_EQ(ui->dlgText->text(), "Go.");
    EXPECT_EQ(TalkTriggers(), 0) << "a giver in a gesture finishes it";
    EXPECT_TRUE(animator->GetBool("ShowDLG"));
}

TEST_F(DialogueTest, theGiverUsesAllThreeGestures) {
    // With 61 lines, all 40 calls stay short of the last one, where the talk would end.
    ui->dialogues.assign(61, "Line.");
    ui->currDlg = 0;
    ui->ShowDialogue(true);
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        ResetTriggers();
        ui->NextDialouge();
        for (const char* t : {"Talk2", "Talk3", "Talk4"}) {
            if (talker->GetBool(t)) seen.insert(t);
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Talk2", "Talk3", "Talk4"}));
}

struct LastLineCase {
    const char* name;
    int goal;
    std::vector<std::string> giverCalls, storyCalls;
    bool statusShown;
};
// The race is asked of the mission's giver and the cut scene of the story controller. Goal 9 is
// the one row in which the mission status stays hidden.
const LastLineCase kLastLines[] = {
    {"goalTwoStartsTheStoryRace", 2, {"StartRace 0"}, {}, true},
    {"goalNineRunsTheCutScene", 9, {}, {"StartCutScene"}, false},
    {"otherGoalsShowTheirGoal", 5, {}, {}, true},
};

class LastLine : public DialogueTest, public testing::WithParamInterface<LastLineCase> {};

TEST_P(LastLine, endsTheTalkWithTheGoal) {
    const LastLineCase& c = GetParam();
    story->currGoal = c.goal;
    Talk();
    // Two calls bring up the second and third lines. The third call, with none left, has to close
    // the dialogue, set the line back to 0 and act on the goal.
    ui->NextDialouge();
    ui->NextDialouge();
    // Clears what the lines set, so the Idle trigger found later comes from the end of the talk.
    ResetTriggers();
    EXPECT_TRUE(giverRecord->calls.empty() && storyRecord->calls.empty()) << "not before the last line";
    ui->NextDialouge();
    EXPECT_FALSE(animator->GetBool("ShowDLG"));
    EXPECT_EQ(ui->currDlg, 0);
    EXPECT_FALSE(gm->PlayingCutScene) << "the player's own view is back";
    EXPECT_EQ(ui->missionText->text(), "Goal " + std::to_string(c.goal));
    EXPECT_EQ(animator->GetBool("MS"), c.statusShown);
    EXPECT_TRUE(talker->GetBool("Idle"));
    EXPECT_EQ(giverRecord->calls, c.giverCalls);
    EXPECT_EQ(storyRecord->calls, c.storyCalls);
}

INSTANTIATE_TEST_SUITE_P(Table, LastLine, testing::ValuesIn(kLastLines),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HudActions, theMissionStatusAndItsCounter) {
    Build();
    ui->ShowMissionStatus(true);
    EXPECT_TRUE(animator->GetBool("MS"));
    ui->UpdateMissionCounter("3/5");
    EXPECT_EQ(ui->timerTxt->text(), "3/5");
    ui->ShowMissionStatus(false);
    EXPECT_FALSE(animator->GetBool("MS"));
}

// --- Pause, restart, menu -------------------------------------------------------------------

TEST_F(HudActions, everyGameOverLineCanComeUp) {
    Build([](UIManager& u) { u.gameOverMsgs = {"One", "Two", "Three"}; });
    std::set<std::string> seen;
    // Sixty draws from three lines, with the random seed fixed by the setup, are enough to meet
    // each of them.
    for (int i = 0; i < 60; ++i) {
        ui->GameOver(true);
        seen.insert(ui->gameOverTxt->text());
        ui->GameOver(false);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"One", "Two", "Three"}));
}

// The player's camera blurs behind the pause screen and clears when play goes on.
TEST_F(HudActions, pauseBlursTheViewAndResumeClearsIt) {
    Build();
    auto graph = std::make_shared<AnimatorController>("Body");
    graph->AddBool("ShowFx");
    graph->AddLayer("Base").AddState("Idle");
    player->anim = player->gameObject()->AddComponent<Animator>();
    player->anim->SetRuntimeAnimatorController(graph);
    Step();
    ui->PauseGame();
    EXPECT_TRUE(player->anim->GetBool("ShowFx"));
    ui->ResumeGame();
    EXPECT_FALSE(player->anim->GetBool("ShowFx"));
}

TEST_F(HudActions, restartFromThePauseScreenReloadsAfterATenthOfASecond) {
    Build();
    ui->PauseGame();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.f);
    ui->Restart();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(pm->deaths, 0);
    // The count of deaths stands for the reload here. Four steps make 0.08 s, before the 0.1 s are
    // up, and six make 0.12 s, after it. The further second shows that the reload doesn't repeat.
    Step(4, 0.02f);
    EXPECT_EQ(pm->deaths, 0) << "0.08 s";
    Step(2, 0.02f);
    EXPECT_EQ(pm->deaths, 1) << "the reload ran once";
    Step(50, 0.02f);
    EXPECT_EQ(pm->deaths, 1);
}

TEST_F(HudActions, theMenuRunsTheWorldAgainWithTheFirstHerosLook) {
    Build();
    player->playerMat = std::make_shared<Material>();
    player->jackTex = std::make_shared<Texture2D>(2, 2);
    player->mikeTex = std::make_shared<Texture2D>(2, 2);
    player->BecomeMike();
    ui->PauseGame();
    ui->GoToMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(player->playerMat->mainTexture(), player->jackTex) << "the menu shows the first hero";
}

// --- Money pickups --------------------------------------------------------------------------

struct PickupCase {
    const char* name;
    const char* tag;
    int minGain, maxGain;
    bool destroyed, switchedOff;
};
const PickupCase kPickups[] = {
    {"moneyPaysTenToThirtyFiveAndGoes", "Money", 10, 35, true, false},
    {"aPropPaysOneAndIsSwitchedOff", "Phzx", 1, 1, false, true},
    {"anythingElseIsLeft", "Untagged", 0, 0, false, false},
};

class MoneyPickup : public HudActions, public testing::WithParamInterface<PickupCase> {};

// Each round puts one new object 3 m ahead of the camera, lets the probe see it, and collects. For
// money both ends of 10 to 35 have to turn up within 40 draws from 26 values, so this depends on
// the seed set in the build; a change in how many numbers are drawn beforehand may change the
// outcome.
TEST_P(MoneyPickup, takesWhatTheProbeSees) {
    const PickupCase& c = GetParam();
    Build();
    Grabber* probe = playerCam->gameObject()->AddComponent<Grabber>();
    ui->grabber = probe;
    int low = 1 << 30, high = -1;
    for (int i = 0; i < 40; ++i) {
        GameObject* note = GameObject::Create("Note");
        note->SetTag(c.tag);
        note->AddComponent<BoxCollider>();
        note->transform()->SetPosition(playerCam->position() + playerCam->forward() * 3.f);
        Step();
        ASSERT_EQ(probe->GetObjectInView(), note);
        const int before = bank->MyMoney;
        // The reference turns empty once the object is destroyed, so it can be tested after the
        // step, where the plain pointer can't.
        Ref<GameObject> seen = note;
        ui->CollectMoney();
        const int gain = bank->MyMoney - before;
        low = std::min(low, gain);
        high = std::max(high, gain);
        Step();
        EXPECT_EQ(!seen, c.destroyed);
        if (seen) {
            EXPECT_EQ(!seen->activeSelf(), c.switchedOff);
            Object::DestroyImmediate(seen.get());
        }
    }
    EXPECT_EQ(low, c.minGain);
    EXPECT_EQ(high, c.maxGain);
}

INSTANTIATE_TEST_SUITE_P(Table, MoneyPickup, testing::ValuesIn(kPickups),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HudActions, nothingInViewCollectsNothing) {
    Build();
    ui->grabber = playerCam->gameObject()->AddComponent<Grabber>();
    const int before = bank->MyMoney;
    ui->CollectMoney();
    EXPECT_EQ(bank->MyMoney, before);
}

TEST_F(HudActions, theDoorButtonOpensTheDoorThePlayersProbeSees) {
    Build();
    FxManager* fx = GameObject::Create("Fx")->AddComponent<FxManager>();
    player->gb = playerCam->gameObject()->AddComponent<Grabber>();
    GameObject* door = GameObject::Create("Shop Door");
    door->SetTag("HDoor");
    door->AddComponent<BoxCollider>();
    // The door still stands at the origin here, out of the probe's sight.
    Step();
    ui->OpenDoor();
    EXPECT_FALSE(fx->doorToOpen) << "nothing in view";
    door->transform()->SetPosition(playerCam->position() + playerCam->forward() * 2.f);
    Step();
    ui->OpenDoor();
    EXPECT_EQ(fx->doorToOpen.get(), door->transform());
}

// --- The phone's put-away, the click and the links ------------------------------------------

TEST_F(HudActions, thePhoneWooshesAndItsClockIsRightAtOnce) {
    Build();
    FxManager* fx = GameObject::Create("Fx")->AddComponent<FxManager>();
    Step();
    sounds->woosh = Clip("woosh");
    fx->MyTime = 9.5f;
    int shots = OneShots();
    ui->ShowMobile(true);
    EXPECT_TRUE(animator->GetBool("ShowMob"));
    EXPECT_EQ(ui->dateTxt->text(), "09:30") << "written by the call, not the next frame";
    EXPECT_EQ(OneShots(), shots + 1);
    // The click is given its clip only now, so the first call could count a single sound and this
    // one has to add two.
    sounds->DigiButton = Clip("click");
    shots = OneShots();
    ui->ShowMobile(false);
    EXPECT_FALSE(animator->GetBool("ShowMob"));
    EXPECT_EQ(OneShots(), shots + 2) << "the woosh and the click";
}

TEST_F(HudActions, theDriveButtonPutsThePhoneAway) {
    Build();
    ui->ShowMobile(true);
    ui->PlayMG_Btn->SetActive(true);
    ui->wanted_msg->SetActive(true);
    ui->vType = VehicleType::Plane;  // nothing in reach: the phone goes all the same
    ui->EnterExitCar();
    EXPECT_FALSE(animator->GetBool("ShowMob"));
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
    EXPECT_FALSE(ui->wanted_msg->activeSelf());
}

TEST_F(HudActions, theStoreLinksAreOurOwnHttpsPages) {
    Build();
    std::vector<std::string> logs;
    Debug::messageReceived().Add([&](const std::string& text, LogType) { logs.push_back(text); });
    // In headless mode the links are checked by the lines they log, in the order they are opened.
    Application::SetHeadless(true);
    ui->OpenZanth();
    ui->OpenQmft();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0], std::string("open link: ") + UIManager::kZanthStoreUrl);
    EXPECT_EQ(logs[1], std::string("open link: ") + UIManager::kQmftStoreUrl);
    EXPECT_NE(std::string(UIManager::kZanthStoreUrl), UIManager::kQmftStoreUrl);
}

// --- Saving ---------------------------------------------------------------------------------

class SaveReport : public HudActions {
protected:
    void SetUp() override {
        Build();
        shop = GameObject::Create("Inventory")->AddComponent<Inventory>();
        Step();
    }
    // Reads the whole file as raw bytes; a file that can't be opened gives an empty string.
    std::string Bytes(const char* name) const {
        std::ifstream in(dataDir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Inventory* shop = nullptr;
};

TEST_F(SaveReport, aWrittenSaveSaysSo) {
    bank->CollectMoney(400);
    ui->SaveGame();
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Saved!");
    for (const char* f : {"GunSave.vurto", "BankSave.vurto", "PDealer.vurto"}) {
        EXPECT_TRUE(std::filesystem::exists(dataDir / f)) << f;
    }
}

TEST_F(SaveReport, aReadOnlyDataFolderSaysNotSavedAndKeepsTheLastSave) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    // This first save gives the later failed one something to lose. The 400 collected after it
    // would change the bank's file if the failed save wrote any of it.
    ASSERT_TRUE(shop->SaveGameAll());
    const std::string kept = Bytes("BankSave.vurto");
    // Read and execute without write still lets files be found and opened but stops new ones from
    // being made.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bank->CollectMoney(400);
    // Collecting money may have set the flash, so it is cleared to make the check below speak for
    // the save alone.
    animator->ResetTrigger("Flash");
    ui->SaveGame();
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Not Saved!");
    EXPECT_FALSE(animator->GetBool("Flash")) << "no mission path";
    EXPECT_EQ(Bytes("BankSave.vurto"), kept);
}

TEST_F(SaveReport, aDataFolderThatCannotBeMadeSaysNotSaved) {
    // Below a plain file no folder can be made, whoever runs the game.
    const std::filesystem::path file = dataDir / "not-a-folder";
    std::ofstream(file) << "x";
    Application::SetPersistentDataPath(file / "data");
    EXPECT_FALSE(shop->SaveGameAll());
    ui->SaveGame();
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Not Saved!");
    EXPECT_FALSE(animator->GetBool("Flash"));
    // The data path is global, so it is set back for whatever runs after.
    Application::SetPersistentDataPath(dataDir);
}

// One file that cannot be replaced (a folder holds its name) spoils the save's report; the
// other two are written all the same.
class OneFileBlocked : public SaveReport, public testing::WithParamInterface<const char*> {};

TEST_P(OneFileBlocked, failsTheWholeSave) {
    const std::string blocked = GetParam();
    // A folder with something inside can't be replaced by a file of the same name, whatever the
    // user's rights.
    std::filesystem::create_directories(dataDir / blocked / "in-the-way");
    EXPECT_FALSE(shop->SaveGameAll());
    for (const char* f : {"GunSave.vurto", "BankSave.vurto", "PDealer.vurto"}) {
        if (f != blocked) { EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / f)) << f; }
    }
    ui->SaveGame();
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Not Saved!");
}

// Test names may not hold a dot, so the part from the dot on is cut: GunSave.vurto gives GunSave.
INSTANTIATE_TEST_SUITE_P(Files, OneFileBlocked, testing::Values("GunSave.vurto", "BankSave.vurto", "PDealer.vurto"),
                         [](const auto& i) { return std::string(i.param).substr(0, std::string(i.param).find('.')); });

TEST_F(SaveReport, theSaveZoneReportsTheSameWay) {
    GameObject* zone = GameObject::Create("Save Pad");
    zone->SetTag("Save");
    Collider* pad = zone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
    const std::filesystem::path file = dataDir / "not-a-folder";
    std::ofstream(file) << "x";
    Application::SetPersistentDataPath(file / "data");
    // The entry is raised by hand, so no player has to walk onto the pad. Entering a second time
    // with the good path back must report success, so one failed save doesn't stop the next.
    ComponentEvents::TriggerEnter(*player, *pad);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Not Saved!");
    Application::SetPersistentDataPath(dataDir);
    ComponentEvents::TriggerEnter(*player, *pad);
    EXPECT_EQ(ui->taskCompleteTxt->text(), "Game Saved!");
}

}  // namespace
