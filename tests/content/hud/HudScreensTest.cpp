/*
 * Builds the HUD on a 1280 x 720 screen without a player at the controls and checks its screens by
 * pressing real points on it. Touches go in through InputFeed, a Step lets the HUD react, and the
 * result is read back from the UIManager, its animator, the scene objects or the time scale. Parts
 * are found by their path under the HUD's root, so renaming or moving an object there breaks the
 * tests that name it. Tables drive the button, panel and cover tests, with a new HUD for each row.
 * The last fixture instead registers scenes of its own, because a restart replaces the whole HUD.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "content/boot/BootScene.h"
#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/hud/HudAnimator.h"
#include "content/hud/HudScreens.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/FirstLoad.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"

namespace {

// The handlers the screens' buttons reach that come with the HUD's screen logic; rows that
// need them wait for it.
// The world's services with the HUD on a 1280 x 720 screen, the tutorial put away.
class HudScreensScene : public EngineFixture {
protected:
    // The order matters: the data folder and the screen size are set before anything is built, the
    // world's services come before the HUD, and one frame runs before the tutorial is closed. An
    // open tutorial would take the touches meant for the controls, as the cover tests show.
    void SetUp() override {
        // The running test's name goes into the folder name, so tests do not read each other's
        // saves. In a table test that name holds a slash, as in
        // aRealTapReachesTheHandler/pauseResumes, which makes the folder a nested one.
        const auto dir = TempPath(std::string("korvath-hudscreens-") +
                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run of the same test left behind, so each run starts without
        // saved data.
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Screen::ReportSize(1280, 720);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
        setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
        gm = WorldDirector::Build(setup);
        ui = Hud::Build();
        Step();
        ui->ShowTutorial(false);
        Step(2);
    }

    // Looks a part up by its path below the HUD's root. A missing one is reported with its path
    // and comes back as null; the helpers below use the result unchecked, so they need a path that
    // exists.
    GameObject* Part(const std::string& path) const {
        Transform* t = ui->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    float Alpha(const std::string& path) const { return Part(path)->GetComponent<CanvasGroup>()->alpha; }
    // Averages two opposite corners of the rectangle: corners at x 100 and x 180 give 140. The
    // result is passed to InputFeed as a screen point, so it must be taken when the part is where
    // the finger should land.
    Vector2 Centre(const std::string& path) const {
        const auto c = Part(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // The press and the release each get a frame of their own, so the HUD sees a finger go down
    // and then come up. The second Step means the handler has had its frame by the time the caller
    // checks.
    void Tap(Vector2 p) {
        InputFeed::PointerDown(0, p);
        Step();
        InputFeed::PointerUp(0, p);
        Step();
    }
    void Tap(const std::string& path) { Tap(Centre(path)); }
    bool Bool(const char* name) const { return ui->anim->GetBool(name); }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
};

// --- Each button reaches its handler --------------------------------------------------------

struct ButtonCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores, as gtest demands.
    const char* name;
    const char* path;
    // Brings the HUD to the state where the button shows. It may be null when the button is there
    // from the start.
    std::function<void(UIManager&)> prepare;
    // Runs right after the tap and is called without a null check, so a row must supply it.
    std::function<void(UIManager&)> check;
};

// Rows open their screen by calling the UIManager directly and leave only the button under test to
// the tap. A row that sets the time scale away from 1 first does so to let its check tell whether
// the handler put it back.
const ButtonCase kButtons[] = {
    {"pauseResumes", "Pause/Card/Resume", [](UIManager& u) { u.PauseGame(); },
     [](UIManager& u) {
         EXPECT_EQ(Time::timeScale(), 1.f);
         EXPECT_FALSE(u.anim->GetBool("Pause"));
     }},
    {"pauseSaves", "Pause/Card/Save", [](UIManager& u) { u.PauseGame(); },
     [](UIManager& u) { EXPECT_NE(u.taskCompleteTxt->text().find("Saved"), std::string::npos); }},
    {"pauseRestartsWithTheWorldRunning", "Pause/Card/Restart", [](UIManager& u) { u.PauseGame(); },
     [](UIManager&) { EXPECT_EQ(Time::timeScale(), 1.f); }},
    {"pauseGoesToTheMenu", "Pause/Card/Menu", [](UIManager& u) { u.PauseGame(); },
     [](UIManager&) { EXPECT_EQ(Time::timeScale(), 1.f); }},
    {"gameOverRestartRunsTheWorld", "Game Over/Restart",
     [](UIManager& u) {
         u.GameOver(true);
         Time::SetTimeScale(0.2f);  // the death's slow motion
     },
     [](UIManager&) { EXPECT_EQ(Time::timeScale(), 1.f); }},
    {"dialogueNextShowsTheNextLine", "Dialogue/Next",
     [](UIManager& u) {
         // Three lines keep the expected one, index 1, apart from both the first and the last, so
         // a jump to either end would fail.
         u.dialogues = {"First line", "Second line", "Last line"};
         // Counting starts from 0 here, so a single tap must give 1 and the text "Second line".
         u.currDlg = 0;
         u.ShowDialogue(true);
     },
     [](UIManager& u) {
         EXPECT_EQ(u.currDlg, 1);
         EXPECT_EQ(u.dlgText->text(), "Second line");
     }},
    {"sleepStartsTheSleepScene", "Sleep", [](UIManager& u) { u.sleepBtn->SetActive(true); },
     [](UIManager& u) { EXPECT_EQ(u.GetComponent<CanvasGroup>()->alpha, 0.f) << "the HUD fades for the night"; }},
    {"playEntersTheMiniGame", "Play Mini-game",
     [](UIManager& u) {
         GameObject* game = GameObject::Create("Mini Game");
         // Switched off first, so that finding it active afterwards proves the tap started it.
         game->SetActive(false);
         u.currentMiniGame = game;
         u.PlayMG_Btn->SetActive(true);
     },
     [](UIManager& u) { EXPECT_TRUE(u.currentMiniGame->activeSelf()); }},
    {"phoneButtonTakesThePhoneOut", HudScreens::kPhoneButton, nullptr,
     [](UIManager& u) { EXPECT_TRUE(u.anim->GetBool("ShowMob")); }},
    {"phoneCloses", "Phone/Body/Screen/Close", [](UIManager& u) { u.anim->SetBool("ShowMob", true); },
     [](UIManager& u) { EXPECT_FALSE(u.anim->GetBool("ShowMob")); }},
    {"heroTapOpensTheSelection", "Heroes/Hero 0/Face", nullptr,
     [](UIManager& u) { EXPECT_TRUE(u.showingChars); }},
    {"stuntHelpLetsTimeRun", "Stunt Help/Card/Close",
     [](UIManager& u) {
         u.stuntHelp->SetActive(true);
         // Stopped by hand, because switching the help object on directly is no proof that time
         // stands still; the check then needs the button to set it to 1.
         Time::SetTimeScale(0.f);
     },
     [](UIManager& u) {
         EXPECT_EQ(Time::timeScale(), 1.f);
         EXPECT_FALSE(u.stuntHelp->activeSelf());
     }},
    {"tutorialNextTurnsThePage", "Tutorial/Page/Page 0/Next", [](UIManager& u) { u.ShowTutorial(true); },
     [](UIManager& u) {
         EXPECT_EQ(u.pgid, 1);
         EXPECT_TRUE(u.tutPages[1]->activeSelf());
         EXPECT_FALSE(u.tutPages[0]->activeSelf());
     }},
    {"tutorialCornerCloses", "Tutorial/Page/Close", [](UIManager& u) { u.ShowTutorial(true); },
     [](UIManager& u) { EXPECT_FALSE(u.Tutorial->activeSelf()); }},
    {"tutorialBackTurnsBack", "Tutorial/Page/Page 1/Back",
     [](UIManager& u) {
         u.ShowTutorial(true);
         // One step on from page 0 puts page 1 up, the page whose Back button the row taps.
         u.NavTutorial(1);
     },
     [](UIManager& u) {
         EXPECT_EQ(u.pgid, 0);
         EXPECT_TRUE(u.tutPages[0]->activeSelf());
         EXPECT_FALSE(u.tutPages[1]->activeSelf());
     }},
    {"tutorialLastPageLetsThePlayerGo", "Tutorial/Page/Page 4/Play",
     [](UIManager& u) {
         u.ShowTutorial(true);
         // Four steps from page 0 lead to page 4, the one named in the path. A change in the
         // number of pages means changing both this count and the path.
         for (int i = 0; i < 4; ++i) u.NavTutorial(1);
     },
     [](UIManager& u) { EXPECT_FALSE(u.Tutorial->activeSelf()); }},
};

// Joins the HUD fixture to the table, so SetUp runs anew for each row and no row sees the state
// another one left.
class HudScreensButtons : public HudScreensScene, public testing::WithParamInterface<ButtonCase> {};

TEST_P(HudScreensButtons, aRealTapReachesTheHandler) {
    const ButtonCase& c = GetParam();
    if (c.prepare) c.prepare(*ui);
    Step(40);  // the screen fades in on unscaled time
    // Checks the parents too: a button that is active itself but sits in a hidden panel could not
    // be tapped, and the failure would otherwise look like a broken handler.
    ASSERT_TRUE(Part(c.path)->activeInHierarchy()) << c.path;
    Tap(c.path);
    c.check(*ui);
}

// Names the tests after their rows, for example
// Table/HudScreensButtons.aRealTapReachesTheHandler/phoneCloses, which can be used to run one row
// alone.
INSTANTIATE_TEST_SUITE_P(Table, HudScreensButtons, testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The animator's screens -----------------------------------------------------------------

struct StateCase {
    const char* name;
    // The animator bool that the test sets and clears; the panel at the path below must follow it.
    const char* param;
    const char* path;
};

// Serves twice: as the list of cases and, inside the test, as the list of panels that must stay
// hidden. A new row is therefore also checked against the existing ones, and needs a path of its
// own.
const StateCase kStates[] = {
    {"pause", "Pause", HudPaths::kPause},
    {"gameOver", "GameOver", HudPaths::kGameOver},
    {"dialogue", "ShowDLG", HudPaths::kDialogue},
    {"missionStatus", "MS", HudPaths::kMission},
    {"phone", "ShowMob", HudScreens::kPhone},
};

class HudScreensStates : public HudScreensScene, public testing::WithParamInterface<StateCase> {};

TEST_P(HudScreensStates, theBoolShowsItsPanelAndTakesItAway) {
    const StateCase& c = GetParam();
    EXPECT_FALSE(Part(c.path)->activeSelf()) << "hidden at start";
    ui->anim->SetBool(c.param, true);
    // Gives the fade time to finish, since the alpha is compared with its end value of 1.
    Step(40);
    EXPECT_TRUE(Part(c.path)->activeSelf());
    EXPECT_NEAR(Alpha(c.path), 1.f, 1e-3f);
    // The others stay as they were.
    for (const StateCase& other : kStates) {
        // One side is made a std::string so that the text is compared; two plain char pointers
        // would compare addresses.
        if (std::string(other.path) != c.path) {
            EXPECT_FALSE(Part(other.path)->activeSelf()) << other.path;
        }
    }
    ui->anim->SetBool(c.param, false);
    Step(40);
    // The panel has to be switched off once it has gone, not merely left transparent.
    EXPECT_FALSE(Part(c.path)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, HudScreensStates, testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudScreensScene, slidingPanelsComeToRestOnTheScreen) {
    ui->anim->SetBool("ShowDLG", true);
    ui->anim->SetBool("MS", true);  // after the dialogue's own hide of the status
    ui->anim->SetBool("ShowMob", true);
    Step(40);
    // These three compare the resting height with the animator's own constants, within half a
    // unit, so moving a panel's rest position needs no change here.
    EXPECT_NEAR(Part(HudPaths::kDialogue)->GetComponent<RectTransform>()->anchoredPosition().y, HudPaths::kDialogueIn,
                0.5f);
    EXPECT_NEAR(Part(HudPaths::kMission)->GetComponent<RectTransform>()->anchoredPosition().y, HudPaths::kMissionIn,
                0.5f);
    EXPECT_NEAR(Part(HudScreens::kPhone)->GetComponent<RectTransform>()->anchoredPosition().y, HudScreens::kPhoneIn,
                0.5f);
    for (const char* path : {HudPaths::kDialogue, HudPaths::kMission, HudScreens::kPhone}) {
        // The right anchored position does not prove that a panel fits, as its size and anchors
        // count too. So its lower left and upper right corners are held against the 1280 x 720
        // screen.
        const auto c = Part(path)->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(c[0].x, 0.f) << path;
        EXPECT_GE(c[0].y, 0.f) << path;
        EXPECT_LE(c[2].x, 1280.f) << path;
        EXPECT_LE(c[2].y, 720.f) << path;
    }
}

// --- Game over stands over the controls -----------------------------------------------------

TEST_F(HudScreensScene, gameOverLeavesThePlayControlsInertUntilItGoes) {
    // The three points are taken while the controls are still up, and used again for the touches
    // under the game over and after the revive.
    const Vector2 fire = Centre("FPS Controls/Fire");
    const Vector2 jump = Centre("FPS Controls/Jump");
    const Vector2 stick = Centre("FPS Controls/Move Stick");
    auto* trigger = Part("FPS Controls/Fire")->GetComponent<TouchControls>();

    ui->GameOver(true);
    Step(60);
    EXPECT_NEAR(Alpha(HudPaths::kFootControls), 0.f, 1e-3f) << "the controls fade out under it";
    // Fading and taking touches are separate settings of the group: at alpha 0 it could still
    // catch a finger, so both are checked.
    EXPECT_FALSE(Part(HudPaths::kFootControls)->GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_NEAR(Alpha(HudPaths::kCrosshairs), 0.f, 1e-3f);
    // The line shown is picked from a list, so the test asks whether it belongs to the list and
    // not which one it is.
    EXPECT_NE(std::set<std::string>(ui->gameOverMsgs.begin(), ui->gameOverMsgs.end())
                  .count(ui->gameOverTxt->text()),
              0u);

    // Three fingers with their own ids press at the same time, one for each control, so that none
    // can hide what another does.
    InputFeed::PointerDown(0, fire);
    InputFeed::PointerDown(1, jump);
    InputFeed::PointerDown(2, stick);
    Step();
    // A drag of 80 to the right, which on a live stick would give a sideways axis value; the check
    // below wants exactly 0.
    InputFeed::PointerMove(2, stick + Vector2(80.f, 0.f));
    Step(3);
    EXPECT_FALSE(trigger->active()) << "a tap where fire was does not shoot";
    EXPECT_FALSE(VirtualInput::GetButton("Jump"));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.f);
    // Each finger is lifted where it last was: 0 on fire, 1 on jump and 2 at the dragged end of
    // the stick. None may stay down, because finger 0 presses again after the revive.
    for (int id : {0, 1, 2}) InputFeed::PointerUp(id, id == 2 ? stick + Vector2(80.f, 0.f) : id == 0 ? fire : jump);
    Step();

    // A revive takes the screen away: the controls answer again.
    ui->GameOver(false);
    Step(30);
    EXPECT_NEAR(Alpha(HudPaths::kFootControls), 1.f, 1e-3f);
    // The same finger at the same point now works, which shows that the game over was what stopped
    // it before.
    InputFeed::PointerDown(0, fire);
    Step();
    EXPECT_TRUE(trigger->active());
    InputFeed::PointerUp(0, fire);
    Step();
}

TEST_F(HudScreensScene, gameOverAlsoCoversTheVehiclePanels) {
    // The fade and the touch blocking are read from a CanvasGroup, so each vehicle panel must have
    // one, even though only the car's is followed through below.
    for (const char* panel : HudPaths::kVehiclePanels) ASSERT_NE(Part(panel)->GetComponent<CanvasGroup>(), nullptr);
    ui->CarControls->SetActive(true);  // died at the wheel
    ui->FPSControls->SetActive(false);
    ui->GameOver(true);
    Step(60);
    EXPECT_NEAR(Alpha("Car Controls"), 0.f, 1e-3f);
    EXPECT_FALSE(Part("Car Controls")->GetComponent<CanvasGroup>()->blocksRaycasts);
    ui->GameOver(false);
    Step(30);
    EXPECT_NEAR(Alpha("Car Controls"), 1.f, 1e-3f);
    EXPECT_TRUE(Part("Car Controls")->GetComponent<CanvasGroup>()->blocksRaycasts);
}

// The screens that hold the world still take the touches meant for the controls under them.
struct CoverCase {
    const char* name;
    // Brings the covering screen up; it is called without a null check.
    std::function<void(UIManager&)> open;
};
const CoverCase kCovers[] = {
    {"pause", [](UIManager& u) { u.PauseGame(); }},
    {"tutorial", [](UIManager& u) { u.ShowTutorial(true); }},
    {"stuntHelp", [](UIManager& u) { u.stuntHelp->SetActive(true); }},
};

class HudScreensCover : public HudScreensScene, public testing::WithParamInterface<CoverCase> {
protected:
    // Reads the button while the finger is still down, since a release may end the active state,
    // and lifts the finger before returning so that the next call starts clean.
    bool FireTaken() {
        const Vector2 fire = Centre("FPS Controls/Fire");
        InputFeed::PointerDown(0, fire);
        Step();
        const bool on = Part("FPS Controls/Fire")->GetComponent<TouchControls>()->active();
        InputFeed::PointerUp(0, fire);
        Step();
        return on;
    }
};

TEST_P(HudScreensCover, theFireButtonUnderItTakesNoTouch) {
    // Proves first that the uncovered button does take a finger. Without this, the false below
    // could just as well come from a wrong point or a dead button.
    ASSERT_TRUE(FireTaken());
    GetParam().open(*ui);
    Step(40);
    EXPECT_FALSE(FireTaken());
}

INSTANTIATE_TEST_SUITE_P(Table, HudScreensCover, testing::ValuesIn(kCovers),
                         [](const auto& info) { return std::string(info.param.name); });

// The phone's own clock reads the HUD's, minute by minute.
TEST_F(HudScreensScene, thePhonesClockReadsTheTimeOfDay) {
    FxManager* fx = FxManager::Instance();
    // Uses the FxManager that is already there and makes one only if there is none, as the clock
    // needs a time of day to read.
    if (!fx) fx = GameObject::Create("Fx")->AddComponent<FxManager>();
    ui->ShowMobile(true);
    // Two different times, so a clock that was set once and never refreshed fails on the second.
    // As hours, 7.25 stands for a quarter past seven and 21.5 for half past nine in the evening.
    for (float hours : {7.25f, 21.5f}) {
        fx->MyTime = hours;
        Step(2);
        EXPECT_EQ(Part("Phone/Body/Screen/Clock")->GetComponent<Text>()->text(), UIManager::ClockText(hours));
    }
}

// The death's slow motion keeps its name off the game over, and a later power shows it again.
TEST_F(HudScreensScene, theSlowMotionNameStaysOffTheGameOver) {
    // The label is on before the game over, so the alpha of 0 must come from the game over hiding
    // it.
    ui->slowMoTxt->SetActive(true);
    ui->GameOver(true);
    Step(60);
    EXPECT_NEAR(Alpha(HudPaths::kPowerLabel), 0.f, 1e-3f);
    ui->GameOver(false);
    Step(30);
    EXPECT_NEAR(Alpha(HudPaths::kPowerLabel), 1.f, 1e-3f);
}

// A hero not won yet wears a padlock and a grey ring; won, he gets his own colour back.
TEST_F(HudScreensScene, aHeroNotWonYetWearsAPadlock) {
    ui->ShowVrelSelection();
    Step(2);
    // Counts a colour as grey when red and green, and green and blue, each differ by less than
    // 0.1. So 0.5, 0.55, 0.6 passes, while 0.5, 0.5, 0.7 does not.
    auto grey = [](Color c) { return std::fabs(c.r - c.g) < 0.1f && std::fabs(c.g - c.b) < 0.1f; };
    for (const char* hero : {"Heroes/Hero 1/Face", "Heroes/Hero 2/Face"}) {
        const std::string face(hero);
        EXPECT_TRUE(Part(face + "/Padlock")->activeInHierarchy()) << hero;
        EXPECT_TRUE(grey(Part(face + "/Ring")->GetComponent<Image>()->color())) << hero;
    }
    // Wins hero 1 alone; hero 2 is looked at again below to show that his padlock stays.
    ui->EnableRichieButton();
    Step();
    EXPECT_FALSE(Part("Heroes/Hero 1/Face/Padlock")->activeSelf());
    EXPECT_FALSE(grey(Part("Heroes/Hero 1/Face/Ring")->GetComponent<Image>()->color())) << "his own colour";
    EXPECT_TRUE(Part("Heroes/Hero 2/Face/Padlock")->activeSelf());
    EXPECT_EQ(Part("Heroes/Hero 0/Face")->transform()->Find("Padlock"), nullptr) << "the first hero is always there";
}

// Every line the game over can pick is a real line and fits on the phone's screen.
TEST_F(HudScreensScene, everyGameOverLineFitsTheScreen) {
    const auto lines = HudScreens::GameOverLines();
    EXPECT_GE(lines.size(), 12u);
    // A set drops repeats, so the two sizes agree only when no line occurs twice.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "no line twice";
    EXPECT_EQ(ui->gameOverMsgs, lines);
    ui->GameOver(true);
    Step(60);
    Text* t = ui->gameOverTxt.get();
    for (const std::string& line : lines) {
        // Puts each line in by hand over the one that was picked, so the test does not depend on
        // chance to see them all.
        t->SetText(line);
        Step();
        const auto c = t->rectTransform()->GetWorldCorners();
        EXPECT_LE(t->Generate().size.x, c[2].x - c[0].x + 0.5f) << line;
        // A line could also pass the width check by being shrunk, so the size really used must
        // stay at 40 or more.
        EXPECT_GE(t->Generate().fontSizeUsed, 40) << line;
    }
}

// The counter chip at the mission status's right end holds the story's longest count at full
// size, inside the status and clear of the goal text.
TEST_F(HudScreensScene, theMissionCounterFitsItsChip) {
    ui->ShowMissionStatus(true);
    ui->missionText->SetText("Bring Kiril the cash");
    for (const char* count : {"0/3 Collected", "2/3 Collected", "02:45"}) {
        ui->UpdateMissionCounter(count);
        Step();
        Text* t = ui->timerTxt.get();
        const auto c = t->rectTransform()->GetWorldCorners();
        EXPECT_LE(t->Generate().size.x, c[2].x - c[0].x + 0.5f) << count;
        EXPECT_GE(t->Generate().fontSizeUsed, 18) << count;
        // Wrapping would make the text narrower and let it pass the width check, so it must stay
        // on one line.
        EXPECT_EQ(t->Generate().lineCount, 1) << count;
        // Relies on the nesting: the text's parent is the chip, and the chip's parent is the
        // mission status. Putting another object in between would make these lines measure the
        // wrong rectangles.
        const auto chip = t->transform()->parent()->GetComponent<RectTransform>()->GetWorldCorners();
        const auto status = t->transform()->parent()->parent()->GetComponent<RectTransform>()->GetWorldCorners();
        // This is the goal's whole rectangle and not just its letters, so the chip stays clear of
        // longer goals too, as long as they keep within it.
        const auto goal = ui->missionText->rectTransform()->GetWorldCorners();
        EXPECT_LE(chip[2].x, status[2].x) << count;
        EXPECT_GE(chip[0].x, goal[2].x) << "the chip covers the goal text";
    }
}

// Between counts (the race over, the pickups done, any goal with nothing to count) the chip
// goes with its text instead of sitting empty beside the goal.
TEST_F(HudScreensScene, theMissionCounterChipShowsOnlyWithACount) {
    ui->ShowMissionStatus(true);
    // The chip is the Image on the text's parent. Its enabled flag is what changes, so the object
    // itself can stay active.
    const Image* chip = ui->timerTxt->transform()->parent()->GetComponent<Image>();
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->enabled()) << "nothing counted yet";
    // No Step follows, so the chip has to change within the call itself and not on the next frame.
    ui->UpdateMissionCounter("2/3 Collected");
    EXPECT_TRUE(chip->enabled());
    ui->UpdateMissionCounter("");
    EXPECT_FALSE(chip->enabled());
    EXPECT_EQ(ui->timerTxt->text(), "");
}

// --- Tutorial -------------------------------------------------------------------------------

TEST_F(HudScreensScene, theTutorialHasAPagePerControlAndStepsThroughThem) {
    const int pages = static_cast<int>(ui->tutPages.size());
    ASSERT_GE(pages, 4);
    // The loop below uses one index for both the built pages and their descriptions, so the two
    // lists must be equally long.
    ASSERT_EQ(pages, static_cast<int>(HudScreens::TutorialPages().size()));
    ui->ShowTutorial(true);
    Step(2);
    for (int i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        Transform* page = ui->tutPages[static_cast<std::size_t>(i)]->transform();
        EXPECT_EQ(page->gameObject()->activeSelf(), i == 0) << "only the first page shows at first";
        EXPECT_EQ(page->Find("Title")->GetComponent<Text>()->text(), HudScreens::TutorialPages()[i].title);
        // The first page has no way back, and the last has Play in place of Next. With five pages,
        // page 0 has Next alone, pages 1 to 3 have Back and Next, and page 4 has Back and Play.
        EXPECT_EQ(page->Find("Back") != nullptr, i > 0);
        EXPECT_EQ(page->Find("Next") != nullptr, i + 1 < pages);
        EXPECT_EQ(page->Find("Play") != nullptr, i + 1 == pages);
    }
    // Taps Next on each page but the last, so five pages take four taps, on pages 0 to 3, and end
    // on index 4.
    for (int i = 0; i + 1 < pages; ++i) Tap("Tutorial/Page/Page " + std::to_string(i) + "/Next");
    EXPECT_EQ(ui->pgid, pages - 1);
    EXPECT_TRUE(ui->tutPages.back()->activeSelf());
    Tap("Tutorial/Page/Page " + std::to_string(pages - 1) + "/Back");
    EXPECT_EQ(ui->pgid, pages - 2);
    EXPECT_TRUE(ui->tutPages[static_cast<std::size_t>(pages - 2)]->activeSelf());
    Tap("Tutorial/Page/Page " + std::to_string(pages - 2) + "/Next");
    Tap("Tutorial/Page/Page " + std::to_string(pages - 1) + "/Play");
    EXPECT_FALSE(ui->Tutorial->activeSelf());
}

// --- Hero selection -------------------------------------------------------------------------

TEST_F(HudScreensScene, theHeroPickerFramesTheOpenSelection) {
    GameObject* picker = Part(HudScreens::kHeroPicker);
    EXPECT_FALSE(picker->activeSelf());
    // A lower sibling index is drawn earlier, so the backing lies under the hero buttons and does
    // not cover them.
    EXPECT_LT(picker->transform()->GetSiblingIndex(), Part("Heroes")->transform()->GetSiblingIndex())
        << "behind the hero buttons";
    ui->ChangeVrelUI(0);
    // The selection is opened by setting its state directly, without a tap, so this test covers
    // the backing and not the hero button. The frames that follow let the buttons slide out before
    // they are measured.
    ui->showingChars = true;
    for (const Ref<Transform>& t : ui->otherChars) t->gameObject()->SetActive(true);
    Step(60);
    EXPECT_TRUE(picker->activeSelf());
    // The slid-out buttons lie inside the backing.
    const auto box = picker->GetComponent<RectTransform>()->GetWorldCorners();
    for (const Ref<Transform>& t : ui->otherChars) {
        const auto c = t->GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_GE(c[0].x, box[0].x);
        EXPECT_GE(c[0].y, box[0].y);
        EXPECT_LE(c[2].x, box[2].x);
        EXPECT_LE(c[2].y, box[2].y);
    }
    ui->showingChars = false;
    Step();
    EXPECT_FALSE(picker->activeSelf());
}

// --- The beds at the sleep spots ------------------------------------------------------------

TEST_F(HudScreensScene, aBedStandsBesideEachSleepSpot) {
    // The beds belong to these two districts, which the fixture does not build by itself; without
    // them the rays below would find no bed.
    CityDistricts::Build(CityDistricts::District::East);
    CityDistricts::Build(CityDistricts::District::Harbour);
    Step();
    const Vector3 beds[2] = {GameManager::kSleepSpotNear, GameManager::kSleepSpotFar};
    const float yaws[2] = {0.f, GameManager::kSleepFarYaw};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Goes 0.65 from the spot along its own right-hand side, turned by its yaw. The near spot
        // has yaw 0, so there it is simply 0.65 added to x.
        const Vector3 bed = beds[i] + Quaternion::Euler(0.f, yaws[i], 0.f) * Vector3(0.65f, 0.f, 0.f);
        // Looks straight down from height 2.9 over a length of 3, so it can hit anything down to
        // -0.1.
        const auto hit = Physics::Raycast(Vector3(bed.x, 2.9f, bed.z), Vector3::down, 3.f);
        ASSERT_TRUE(hit);
        // The layout's spot lies 1 above the porch floor. What the ray hits must then be between
        // 0.05 and 0.6 above that floor: higher than the bare boards, but low enough to lie on.
        const float floor = WorldLayout::kSleepSpots[static_cast<std::size_t>(i)].y - 1.f;
        EXPECT_GT(hit->point.y, floor + 0.05f) << "something to lie on above the porch floor";
        EXPECT_LT(hit->point.y, floor + 0.6f);
        // Within the sleep button's reach of the spot, and not on it.
        const float d = Vector3::Distance(Vector3(bed.x, 0.f, bed.z),
                                          Vector3(WorldLayout::kSleepSpots[i].x, 0.f, WorldLayout::kSleepSpots[i].z));
        EXPECT_GT(d, 1.f);
        EXPECT_LT(d, 3.f + 1.f);
    }
}

// --- Dying and restarting -------------------------------------------------------------------

// The boot object with its loading screen, an empty menu and a small world as scene 2, the
// hero standing in it: the way a death and a restart go in the game.
class RestartFromGameOver : public EngineFixture {
protected:
    // The scenes are registered before the first load. Boot runs first and gets some frames, and
    // then the world is loaded over it, as a later restart will do again.
    void SetUp() override {
        const auto dir = TempPath("korvath-hudscreens-restart");
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Screen::ReportSize(1280, 720);
        BootScene::Register();
        SceneManager::RegisterScene(1, "Menu", [] {});
        // This function runs on each load of scene 2, so a restart builds another director and
        // another HUD. Anything the new world needs must be made in here and not in SetUp.
        SceneManager::RegisterScene(2, "World", [] {
            WorldDirector::Setup setup;
            setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
            setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
            WorldDirector::Build(setup);
            Hud::Build();
            GameObject::Create("First Load")->AddComponent<FirstLoad>();  // clears the loading screen
        });
        SceneManager::LoadScene(0);
        Step(10);
        SceneManager::LoadScene(2);
        Step(10);
    }
    // Takes the HUD as an argument because this fixture meets two of them, the one before the
    // restart and the one after it.
    Vector2 Centre(UIManager* ui, const char* path) const {
        const auto c = ui->transform()->Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    bool Fires(UIManager* ui) {
        const Vector2 fire = Centre(ui, "FPS Controls/Fire");
        InputFeed::PointerDown(0, fire);
        Step();
        const bool on = ui->transform()->Find("FPS Controls/Fire")->GetComponent<TouchControls>()->active();
        InputFeed::PointerUp(0, fire);
        Step();
        return on;
    }
};

TEST_F(RestartFromGameOver, theRestartButtonIsTheWayBackIntoTheWorld) {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(ui && gm && gm->player);
    ui->ShowTutorial(false);
    Step(2);
    // Shows that the fire button works before the death, so that the later refusal means
    // something.
    ASSERT_TRUE(Fires(ui));

    gm->player->TakeDamage(1000);
    Step(90);
    ASSERT_TRUE(ui->anim->GetBool("GameOver"));
    EXPECT_FALSE(Fires(ui)) << "dead, the fire button takes no touch";

    const Vector2 restart = Centre(ui, "Game Over/Restart");
    InputFeed::PointerDown(0, restart);
    Step();
    InputFeed::PointerUp(0, restart);
    // The old HUD is gone once the world is loaded again (the new one may take its address).
    const Ref<UIManager> old = ui;
    UIManager* fresh = nullptr;
    // Waits until the old HUD is gone and a new one has registered, as either may happen first.
    // The limit of 600 frames makes a restart that never comes fail the test and not hang it.
    for (int i = 0; i < 600 && (old || !fresh); ++i) {
        Step();
        fresh = UIManager::Instance();
    }
    ASSERT_FALSE(old) << "the world was loaded again";
    ASSERT_NE(fresh, nullptr);
    Step(30);
    // The new world may bring its tutorial up again, which would take the touch that the last
    // check sends to the fire button.
    fresh->ShowTutorial(false);
    Step(2);
    EXPECT_FALSE(fresh->anim->GetBool("GameOver"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    ASSERT_TRUE(GameManager::Instance() && GameManager::Instance()->player);
    EXPECT_TRUE(GameManager::Instance()->player->IsAlive);
    EXPECT_TRUE(Fires(fresh)) << "the controls answer in the new world";
}

}  // namespace
