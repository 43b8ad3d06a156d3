/*
 * Builds a HUD in a test scene, drives it through its public calls, key presses and stepped
 * frames, and reads the result back from texts, images, transforms and animator flags. A HUD test
 * first calls BuildHud, whose optional callback wires extra widgets or stored settings, and then
 * Step, so that start-up work sees them. Time passes only through Step, at 60 frames a second
 * unless a frame time is given, so delays are written as frame counts. Time and PlayerPrefs are
 * static state; the checks count on a time scale of 1 and no stored launch count at the outset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "director/FxManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/prefs/PlayerPrefs.h"
#include "HudFixture.h"

namespace {

// --- Readouts -----------------------------------------------------------------------------

struct HealthCase {
    const char* name;
    // Health is the value after the hit, on a scale of 100. The 60 and 15 row expects a fill of
    // 0.6, not 0.45, so the call must not subtract the damage again.
    int health, damage;
    bool hurts;
};
const HealthCase kHealth[] = {
    {"healingMovesTheBarOnly", 40, 0, false},
    {"damagePlaysTheHurtVignette", 60, 15, true},
    {"negativeDamageIsNoHurt", 80, -5, false},
};

class HealthBar : public HudFixture, public testing::WithParamInterface<HealthCase> {};

TEST_P(HealthBar, fillsByHealthAndHurtsOnlyOnDamage) {
    BuildHud();
    Step();
    ui->UpdateHealthBar(GetParam().health, GetParam().damage);
    EXPECT_FLOAT_EQ(ui->healthBarImg->fillAmount(), GetParam().health / 100.f);
    EXPECT_EQ(Triggered("Hurt"), GetParam().hurts);
}

// The generator's strings become part of the test names, so the names in a table must be unique
// and hold only letters, digits and underscores. The same holds for the other tables here.
INSTANTIATE_TEST_SUITE_P(Table, HealthBar, testing::ValuesIn(kHealth),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudFixture, wantedStarsShowTheLevelAndTheEscapeFill) {
    BuildHud();
    Step();
    // The order matters: none, all, then two. Coming down from five proves that stars 2 to 4 are
    // set back to the empty sprite, which a call that only fills stars would miss.
    ui->UpdateWantedText(0, 0.f);
    for (const Ref<Image>& s : ui->stars) EXPECT_EQ(s->sprite(), emptyStar);
    EXPECT_FLOAT_EQ(ui->starFill->fillAmount(), 0.f);
    ui->UpdateWantedText(5, 1.f);
    for (const Ref<Image>& s : ui->stars) EXPECT_EQ(s->sprite(), fullStar);
    EXPECT_FLOAT_EQ(ui->starFill->fillAmount(), 1.f);
    ui->UpdateWantedText(2, 0.4f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui->stars[i]->sprite(), i < 2 ? fullStar : emptyStar) << i;
}

TEST_F(HudFixture, moneyShowsTheBalanceAndTheChangeForOneSecond) {
    BuildHud();
    Step();
    EXPECT_EQ(ui->moneyText->text(), "100$") << "the balance is written at start";
    // The balance must be stored before the call, because the text comes from the bank and the
    // argument is only the change: 125 with a change of 25 reads "125$", not "150$".
    bank->MyMoney = 125;
    ui->UpdateMoneyText(25, true);
    EXPECT_EQ(ui->moneyText->text(), "125$");
    EXPECT_EQ(ui->moneyAddedText->text(), "+ 25");
    Step(54);  // 0.9 s
    EXPECT_EQ(ui->moneyAddedText->text(), "+ 25");
    // Brings the total to 63 frames, or 1.05 s, just past the one second the change stays up. The
    // earlier check at 0.9 s catches a text that goes too soon.
    Step(9);
    EXPECT_EQ(ui->moneyAddedText->text(), "");

    ui->UpdateMoneyText(-50, false);
    EXPECT_EQ(ui->moneyAddedText->text(), "") << "a silent update shows no change";
    // Shows a change without touching the balance. The sign formats differ: a gain has a plus and
    // a space, a loss has its bare minus, and zero has no sign.
    ui->ShowEarnedText(-50);
    EXPECT_EQ(ui->moneyAddedText->text(), "-50");
    ui->ShowEarnedText(0);
    EXPECT_EQ(ui->moneyAddedText->text(), "0");
}

TEST_F(HudFixture, theSpeedometerTurnsItsNeedleAndRoundsTheSpeed) {
    BuildHud([this](UIManager& u) {
        u.speedTxt = Label("Speed");
        u.speedNeedle = Rect("Needle")->GetComponent<RectTransform>();
    });
    Step();
    ui->UpdateSpeedometer(84.6f);
    EXPECT_EQ(ui->speedTxt->text(), "85 kmh");
    // The needle turns by minus the speed in degrees, and Euler angles read back within 0 to 360,
    // so -84.6 appears as 275.4. The angle keeps the fraction that the text rounds away.
    EXPECT_NEAR(ui->speedNeedle->transform()->localEulerAngles().z, 360.f - 84.6f, 1e-3f);
}

TEST(HudClock, writesHoursAndMinutesWithTwoDigits) {
    EXPECT_EQ(UIManager::ClockText(13.5f), "13:30");
    // Minutes are cut, not rounded: 0.999 of an hour is 59.94 minutes and gives 59. Rounding would
    // produce 60 minutes, or would have to carry into the hour.
    EXPECT_EQ(UIManager::ClockText(7.999f), "07:59");
    EXPECT_EQ(UIManager::ClockText(0.25f), "00:15");
}

TEST_F(HudFixture, theClockFollowsTheTimeOfDayAndResumingKeepsASlowMotionRunning) {
    FxManager* fx = nullptr;
    BuildHud([&](UIManager& u) {
        u.dateTxt = Label("Clock");
        // The effects manager is created inside the callback so that it exists before the first
        // Step. It supplies both the time of day for the clock and the slow motion that a pause
        // has to preserve.
        fx = GameObject::Create("Fx")->AddComponent<FxManager>();
    });
    Step();
    fx->MyTime = 21.75f;
    Step();
    EXPECT_EQ(ui->dateTxt->text(), "21:45");

    fx->SLowMo(0.2f);
    // Pausing takes the time scale to 0, so the 0.2 has to be remembered elsewhere. Resuming with
    // a fixed 1 would pass the plain pause test further down but end the power here.
    ui->PauseGame();
    ui->ResumeGame();
    EXPECT_NEAR(Time::timeScale(), 0.2f, 1e-5f) << "the power's slow time comes back, not full speed";
}

TEST_F(HudFixture, aCrosshairBlinkTurnsWhiteAfterATenthOfASecond) {
    BuildHud([this](UIManager& u) {
        for (const char* n : {"Dot", "Spread", "Zoom"}) Picture(n);
        u.ch_dot = Find("Dot");
        u.ch_spread = Find("Spread");
        u.ch_zoom = Find("Zoom");
    });
    Step();
    // Three images must have been gathered from the three objects wired above. Without this stop,
    // the colour loops below would pass on an empty list without checking anything.
    ASSERT_EQ(ui->crosshairs.size(), 3u);
    ui->BlinkCrossHair(Color::red);
    EXPECT_TRUE(Triggered("CrossHit"));
    for (const Ref<Image>& c : ui->crosshairs) EXPECT_EQ(c->color(), Color::red);
    // Seven frames are about 0.117 s, the first whole frame count clearly beyond the 0.1 s blink.
    Step(7);
    for (const Ref<Image>& c : ui->crosshairs) EXPECT_EQ(c->color(), Color::white);
}

// --- Messages -----------------------------------------------------------------------------

struct MessageCase {
    // Matching is by the words in the text and is case-sensitive, with success tested before
    // failure. "Comp or Fail" holds both words and takes the complete path, while "mission
    // complete" matches neither and stays a plain banner.
    const char* name;
    const char* text;
    bool flashes, notifies;
    float thumbs;  // scale of the thumbs afterwards; 0.5 means untouched
};
const MessageCase kMessages[] = {
    {"completeFlashesThumbsUpAndNotifies", "Mission Complete!", true, true, 1.f},
    {"failFlashesThumbsDown", "Mission Failed", true, false, -1.f},
    {"bothWordsTakeTheCompletePath", "Comp or Fail", true, true, 1.f},
    {"lowerCaseIsAPlainBanner", "mission complete", false, false, 0.5f},
    {"plainTextIsABannerOnly", "Game Saved!", false, false, 0.5f},
};

class Messages : public HudFixture, public testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, showTheBannerAndActOnTheirWords) {
    BuildHud();
    Step();
    // Puts the thumbs at a scale that neither outcome produces. Complete gives 1 and fail gives
    // -1, which turns the thumb upside down, so a remaining 0.5 proves that the message left them
    // alone.
    for (const Ref<RectTransform>& t : ui->thumbs) t->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    // Mission status starts shown, so a false value afterwards can only come from the message. A
    // plain banner has to leave it true.
    animator->SetBool("MS", true);
    ui->ShowMessage(GetParam().text);
    EXPECT_EQ(ui->taskCompleteTxt->text(), GetParam().text);
    EXPECT_TRUE(Triggered("ShowMsg"));
    EXPECT_EQ(Triggered("Flash"), GetParam().flashes);
    EXPECT_EQ(Triggered("Notif"), GetParam().notifies);
    EXPECT_EQ(animator->GetBool("MS"), !GetParam().flashes) << "mission status hidden on complete and fail";
    for (const Ref<RectTransform>& t : ui->thumbs) EXPECT_FLOAT_EQ(t->transform()->localScale().y, GetParam().thumbs);
}

INSTANTIATE_TEST_SUITE_P(Table, Messages, testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudFixture, otherMessagesPopUpInABrightColourAndNotificationsCloseOnTheirLayer) {
    BuildHud();
    Step();
    ui->ShowActionMessage(true);
    EXPECT_EQ(ui->actionText->text(), "HeadShot");
    EXPECT_TRUE(Triggered("AT"));
    float h = 0, s = 0, v = 0;
    // The colour is checked as hue, saturation and value because each of the three has a lower
    // bound of 0.5. The small tolerance absorbs rounding in the conversion to RGB and back.
    Color::RGBToHSV(ui->actionText->color(), h, s, v);
    EXPECT_GE(h, 0.5f - 1e-4f);
    EXPECT_GE(s, 0.5f - 1e-4f);
    EXPECT_GE(v, 0.5f - 1e-4f);
    ui->ShowActionMessage(false);
    EXPECT_EQ(ui->actionText->text(), "Ouch!");

    ui->ShowNotification(false);
    // The animator needs a frame to enter the closing state before it can be read on layer 11.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(11).IsName("NTimer"));
}

// --- Keys ---------------------------------------------------------------------------------

struct FKeyCase {
    const char* name;
    // The buttons switched on before the key press. Their order in the list does not set the
    // priority, since they are all active by the time F is pressed; the HUD's own order decides.
    std::vector<const char*> shown;
    bool entersVehicle;  // the drive path hides the mini-game prompt
};
const FKeyCase kFKey[] = {
    {"driveWinsOverGrab", {"Drive", "Grab"}, true},
    {"grabAloneDoesNotDrive", {"Grab"}, false},
    {"moneyBeforeGrabDoesNotDrive", {"Money Button", "Grab"}, false},
    {"nothingShownDoesNothing", {}, false},
};

class FKey : public HudFixture, public testing::WithParamInterface<FKeyCase> {};

TEST_P(FKey, actsOnTheFirstShownButtonOnly) {
    BuildHud();
    Step();
    for (const char* n : GetParam().shown) Find(n)->SetActive(true);
    // The mini-game prompt serves as the witness. Driving hides it, so its state after the key
    // press tells whether the drive path ran, even though no vehicle is set up here.
    ui->PlayMG_Btn->SetActive(true);
    PressKey(KeyCode::F);
    EXPECT_EQ(ui->PlayMG_Btn->activeSelf(), !GetParam().entersVehicle);
}

INSTANTIATE_TEST_SUITE_P(Table, FKey, testing::ValuesIn(kFKey),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudFixture, escapePausesAndResumesOnlyWhileThePauseMayOpen) {
    BuildHud();
    Step();
    gm->CanPauseGame = false;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(animator->GetBool("Pause"));

    gm->CanPauseGame = true;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(animator->GetBool("Pause"));

    // The permission blocks the key in both directions. With the game already paused, Escape must
    // not resume it until the permission returns.
    gm->CanPauseGame = false;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.f) << "a busted sequence keeps the pause screen too";

    gm->CanPauseGame = true;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(animator->GetBool("Pause"));
}

TEST_F(HudFixture, escapeClosesAnOpenMapInsteadOfPausing) {
    BuildHud();
    Step();
    GameObject* picture = ui->mapImage->gameObject();
    // One child that must survive beside two that must go: the map's own drawing stays, while the
    // cloned island overlay and the police icon are removed when the map closes.
    Rect("Map Drawing", picture);
    Rect("Island Drawing(Clone)", picture);  // a copy of the island template
    GameObject* icon = Rect("Police Icon", picture);
    ui->mapPoliceLocations = {icon->transform()};
    ui->Map->SetActive(true);
    // Stands in for the stopped world behind an open map. Closing has to bring the time scale back
    // to 1 without raising the pause flag.
    Time::SetTimeScale(0.f);

    PressKey(KeyCode::Escape);
    EXPECT_FALSE(ui->Map->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(animator->GetBool("Pause"));
    EXPECT_TRUE(ui->mapPoliceLocations.empty());
    ASSERT_EQ(picture->transform()->childCount(), 1) << "the overlay and the icon are gone";
    EXPECT_EQ(picture->transform()->GetChild(0)->gameObject()->name(), "Map Drawing");
}

// --- Set-up -------------------------------------------------------------------------------

TEST_F(HudFixture, theFirstLaunchShowsTheTutorialAndCountsLaunches) {
    BuildHud();
    Step();
    EXPECT_TRUE(ui->Tutorial->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("SC"), 1);
    EXPECT_FALSE(ui->fps->gameObject()->activeSelf()) << "no frame-rate text unless the setting is on";
    EXPECT_FALSE(ui->IsInvoking("UpdateFPS"));
    // The proximity check runs as a repeating call from start-up. Later tests call it directly
    // instead of waiting for its turn.
    EXPECT_TRUE(ui->IsInvoking("CheckNearMiniGame"));
    EXPECT_FALSE(ui->newsText->text().empty());
    EXPECT_EQ(ui->newsText->text().find('$'), std::string::npos) << "a dollar sign is a line break";
}

TEST_F(HudFixture, laterLaunchesSkipTheTutorialAndAnUnlockedHeroIsLit) {
    BuildHud([](UIManager&) {
        // Stored values have to be written in the callback, since they are read at start-up. A
        // count of 3 skips the tutorial and becomes 4; the unlock value of 1 lights button 1 and
        // leaves button 2 grey.
        PlayerPrefs::SetInt("SC", 3);
        PlayerPrefs::SetInt("HEROS", 1);
    });
    Step();
    EXPECT_FALSE(ui->Tutorial->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("SC"), 4);
    EXPECT_EQ(ui->charButtons[1]->GetChild(0)->gameObject()->GetComponent<Image>()->color(), Color::white);
    EXPECT_EQ(ui->charButtons[2]->GetChild(0)->gameObject()->GetComponent<Image>()->color(), Color::grey);
}

TEST_F(HudFixture, theFrameRateShowsTwiceASecondWhenTheSettingIsOn) {
    BuildHud([this](UIManager&) { pm->ShowFps = true; });
    Step();
    EXPECT_TRUE(ui->fps->gameObject()->activeSelf());
    // Each batch of 30 frames lasts half a second, one refresh period, so two batches cover a full
    // refresh even if the first falls slightly out of step.
    Step(30);
    Step(30);
    EXPECT_EQ(ui->fps->text(), "60");
}

// --- Screens ------------------------------------------------------------------------------

TEST_F(HudFixture, theDialogueShowsItsCurrentLineAndResetsWhenHidden) {
    BuildHud();
    Step();
    ui->dialogues = {"Hey.", "Get in the car."};
    // Selects the second line, so a dialogue that restarted from the first would show the wrong
    // text. It also makes the later reset to 0 visible.
    ui->currDlg = 1;
    ui->driveButton->SetActive(true);
    animator->SetBool("MS", true);
    ui->ShowDialogue(true);
    EXPECT_TRUE(animator->GetBool("ShowDLG"));
    EXPECT_FALSE(animator->GetBool("MS"));
    EXPECT_EQ(ui->dlgText->text(), "Get in the car.");
    EXPECT_FALSE(ui->driveButton->activeSelf());
    // Switched on again because opening the talk has hidden it. Otherwise the last check would
    // pass without the closing call doing anything.
    ui->driveButton->SetActive(true);
    ui->ShowDialogue(false);
    EXPECT_FALSE(animator->GetBool("ShowDLG"));
    EXPECT_EQ(ui->currDlg, 0);
    EXPECT_FALSE(ui->driveButton->activeSelf()) << "closing the talk too";
}

TEST_F(HudFixture, gameOverPicksALineAndPauseStopsTheWorld) {
    BuildHud();
    Step();
    ui->GameOver(true);
    EXPECT_TRUE(animator->GetBool("GameOver"));
    EXPECT_EQ(ui->gameOverTxt->text(), "Wasted");
    ui->GameOver(false);
    EXPECT_FALSE(animator->GetBool("GameOver"));

    ui->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.f);
    ui->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(animator->GetBool("Pause"));
}

struct HeroCase {
    int hero;
    // Indices of the remaining buttons, counted onward from the hero and wrapping at three: hero 2
    // gives 0 and then 1.
    int first, second;
};
const HeroCase kHeroes[] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};

class HeroButtons : public HudFixture, public testing::WithParamInterface<HeroCase> {};

TEST_P(HeroButtons, putTheHeroInFrontAndTheOtherTwoInOrder) {
    BuildHud();
    Step();
    // The director hid the others at its start; the hero choice shows them all again.
    for (const Ref<Transform>& b : ui->charButtons) b->gameObject()->SetActive(true);
    pm->selectedCharacter = GetParam().hero;
    ui->ChangeVrelUI(GetParam().hero);
    Transform* parent = ui->charButtons[0]->parent();
    // The chosen hero's button must be the last child of the shared parent, which is what puts it
    // in front of its siblings.
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), ui->charButtons[GetParam().hero].get());
    ASSERT_EQ(ui->otherChars.size(), 2u);
    EXPECT_EQ(ui->otherChars[0].get(), ui->charButtons[GetParam().first].get());
    EXPECT_EQ(ui->otherChars[1].get(), ui->charButtons[GetParam().second].get());
    EXPECT_EQ(ui->policeStatusTxt->text(), GetParam().hero == 0 ? "Jack" : "Richie");

    // Depends on the list that ChangeVrelUI has just filled. The chosen button has to stay active.
    ui->DisableOtherChars();
    EXPECT_FALSE(ui->otherChars[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui->otherChars[1]->gameObject()->activeSelf());
    EXPECT_TRUE(ui->charButtons[GetParam().hero]->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, HeroButtons, testing::ValuesIn(kHeroes),
                         [](const auto& info) { return "hero" + std::to_string(info.param.hero); });

TEST_F(HudFixture, heroButtonsSlideOutWhileTheSelectionIsOpenAndBackWhenClosed) {
    BuildHud();
    Step();
    // Fills otherChars first, since the slide moves the buttons in that list: the first goes
    // sideways to x 150, the second down to y -75. Closing gathers all three at (50, 0).
    ui->ChangeVrelUI(0);
    ui->showingChars = true;
    Step(60);
    EXPECT_NEAR(ui->otherChars[0]->localPosition().x, 150.f, 0.01f);
    EXPECT_NEAR(ui->otherChars[1]->localPosition().y, -75.f, 0.01f);
    ui->showingChars = false;
    Step(60);
    for (const Ref<Transform>& b : ui->charButtons) {
        EXPECT_NEAR(b->localPosition().x, 50.f, 0.01f);
        EXPECT_NEAR(b->localPosition().y, 0.f, 0.01f);
    }
}

TEST_F(HudFixture, theSecondHeroButtonLightsUpWhenUnlocked) {
    BuildHud([this](UIManager& u) {
        Image* face = Picture("Richie Face");
        face->SetColor(Color::grey);
        // The button starts disabled and its picture grey, so both halves of the unlock are
        // visible: the colour and the ability to be pressed.
        face->gameObject()->AddComponent<Button>()->SetEnabled(false);
        u.RichieBtn = face;
    });
    Step();
    ui->EnableRichieButton();
    EXPECT_EQ(ui->RichieBtn->color(), Color::white);
    EXPECT_TRUE(ui->RichieBtn->GetComponent<Button>()->enabled());
}

TEST_F(HudFixture, theHeroNameReturnsToTheStatusLine) {
    BuildHud();
    Step();
    ui->policeStatusTxt->SetText("Escaped!");
    pm->selectedCharacter = 1;
    ui->ShowVrelName();
    EXPECT_EQ(ui->policeStatusTxt->text(), "Richie");
}

TEST_F(HudFixture, miniGamePromptsFollowThePlayerAndTheWantedLevel) {
    GameObject* bowling = nullptr;
    BuildHud([&](UIManager& u) {
        bowling = GameObject::Create("Bowling");
        u.MiniGames = {bowling};
    });
    Step();
    player->transform()->SetPosition({0.f, 0.f, 0.f});
    bowling->transform()->SetPosition({14.f, 0.f, 0.f});
    // At 14 m the mini-game is near enough to become current, but a wanted level swaps its play
    // button for the warning. Clearing the level swaps them back on the next check.
    gm->wantedLevel = 1;
    ui->CheckNearMiniGame();
    EXPECT_EQ(ui->currentMiniGame.get(), bowling);
    EXPECT_TRUE(ui->wanted_msg->activeSelf());
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());

    gm->wantedLevel = 0;
    ui->CheckNearMiniGame();
    EXPECT_TRUE(ui->PlayMG_Btn->activeSelf());
    EXPECT_FALSE(ui->wanted_msg->activeSelf());

    gm->InTheCar = true;
    // This is 86 m from the mini-game, far enough to hide the prompt on foot. It stays because the
    // check leaves prompts alone in a vehicle.
    player->transform()->SetPosition({100.f, 0.f, 0.f});
    ui->CheckNearMiniGame();
    EXPECT_TRUE(ui->PlayMG_Btn->activeSelf()) << "prompts keep their state in a vehicle";

    gm->InTheCar = false;
    player->transform()->SetPosition({228.f, 2.f, 165.f});
    ui->CheckNearMiniGame();
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());
    EXPECT_EQ(ui->currentMiniGame.get(), bowling) << "the last mini-game stays current";
    EXPECT_TRUE(ui->sleepBtn->activeSelf()) << "2 m from a bed";
}

// --- Powers -------------------------------------------------------------------------------

// The power buttons and their caption, and the effects manager that runs the powers.
class PowerCaption : public HudFixture {
protected:
    // Must run first in each test of this class, as the pointers below are null until then. The
    // caption starts hidden so that a power has to show it, and the effects manager is added
    // before the first Step.
    void Build() {
        BuildHud([this](UIManager& u) {
            slowBtn = Picture("Slow Motion");
            freezeBtn = Picture("Freeze");
            caption = Rect("Power Caption");
            caption->SetActive(false);
            u.SlowMoBTN = slowBtn;
            u.freezeBtn = freezeBtn;
            u.slowMoTxt = caption;
        });
        fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
        Step();
    }
    // Tests a range rather than an exact colour, so a slightly different shade of yellow still
    // counts as lit.
    static bool Yellow(const Image* i) { return i->color().r > 0.9f && i->color().g > 0.8f && i->color().b < 0.1f; }

    Image* slowBtn = nullptr;
    Image* freezeBtn = nullptr;
    GameObject* caption = nullptr;
    FxManager* fx = nullptr;
};

TEST_F(PowerCaption, theFreezeLightsItsButtonAndTheThawTakesTheCaptionAway) {
    Build();
    gm->FreezeStuffAround();
    EXPECT_TRUE(Yellow(freezeBtn));
    EXPECT_TRUE(caption->activeSelf());
    Step(5);
    gm->UnFreezeRBs();
    // After a thaw the button is faded to an alpha of 0.3, unlike the slow-motion button, which
    // returns to full white when its meter runs out.
    EXPECT_EQ(freezeBtn->color(), Color(1.f, 1.f, 1.f, 0.3f));
    EXPECT_FALSE(caption->activeSelf());
}

TEST_F(PowerCaption, theGameOversSlowMotionCaptionGoesWhenItsMeterRunsOut) {
    Build();
    gm->GameOver();
    EXPECT_TRUE(caption->activeSelf());
    // Runs until the meter ends, with a cap so that a stuck slow motion fails instead of hanging:
    // 20000 frames of 0.05 s are 1000 s. The check after the loop tells the two endings apart.
    for (int i = 0; i < 20000 && fx->IsSlowMo; ++i) Step(1, 0.05f);
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_EQ(slowBtn->color(), Color::white);
}

// --- Map ----------------------------------------------------------------------------------

TEST_F(HudFixture, theMinimapFollowsTurnsAndZoomsOutWhileDriving) {
    BuildHud();
    Step();
    player->transform()->SetPosition({100.f, 0.f, -50.f});
    player->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    Step(120);
    const Vector2 at = ui->miniMap->anchoredPosition();
    // The map moves against its source at 1.285 units a metre, with world z becoming map y: x 100
    // gives -128.5 and z -50 gives 64.25. Height plays no part.
    EXPECT_NEAR(at.x, -128.5f, 1e-3f);
    EXPECT_NEAR(at.y, 64.25f, 1e-3f);
    Transform* turn = ui->miniMapRotAnchor->transform();
    EXPECT_NEAR(turn->localEulerAngles().z, 90.f, 0.1f);

    gm->InTheCar = true;
    Step(10);
    const float partway = turn->localScale().x;
    EXPECT_LT(partway, 1.f);
    EXPECT_GT(partway, 0.5f) << "the zoom eases rather than jumps";
    // Out at twice the frame time a frame, back in at three times: each step closes that
    // share of what is left.
    const float dt = Time::deltaTime();
    // At 60 frames a second each step keeps 29/30 of the remaining gap. Ten steps leave about
    // 0.712 of it, so the scale is near 0.856 on its way from 1 to 0.5.
    EXPECT_NEAR(partway, 0.5f + 0.5f * std::pow(1.f - 2.f * dt, 10.f), 1e-4f);
    Step(300);
    EXPECT_NEAR(turn->localScale().x, 0.5f, 1e-3f);
    gm->InTheCar = false;
    Step();
    const float back = turn->localScale().x;
    // A single frame back on foot closes 3/60 of the gap of 0.5, giving 0.525. The wider tolerance
    // covers the small remainder left from zooming out.
    EXPECT_NEAR(back, 0.5f + 0.5f * 3.f * Time::deltaTime(), 1e-3f);
    Step(300);
    EXPECT_NEAR(turn->localScale().x, 1.f, 1e-3f);
    // Settled, the map is not written again, so its drawing keeps its matrices and quads.
    const std::uint64_t settled = turn->version();
    Step(5);
    EXPECT_EQ(turn->version(), settled);
}

TEST_F(HudFixture, theMinimapFollowsTheRagdollsCameraWhileThePlayerLiesAsARagdoll) {
    BuildHud();
    // Created inactive, with the camera as its child, so the camera is inactive in the hierarchy
    // too. Assigning ragdollCam alone must not switch the map's source; the ragdoll has to be
    // shown.
    GameObject* rag = GameObject::Create("Player Ragdoll", false);
    GameObject* cam = GameObject::Create("Ragdoll Cam");
    cam->transform()->SetParent(rag->transform(), false);
    player->ragdollCam = cam->transform();
    Step();
    player->transform()->SetPosition({100.f, 0.f, -50.f});
    player->transform()->SetEulerAngles({0.f, 90.f, 0.f});
    cam->transform()->SetPosition({-20.f, 3.f, 40.f});
    cam->transform()->SetEulerAngles({0.f, 180.f, 0.f});
    Step(120);
    EXPECT_NEAR(ui->miniMap->anchoredPosition().x, -128.5f, 1e-3f) << "a hidden ragdoll leaves the body the source";

    rag->SetActive(true);
    Step(120);
    const Vector2 at = ui->miniMap->anchoredPosition();
    // Same scale as for the body, now from the camera: x -20 gives 25.7 and z 40 gives -51.4. The
    // map's turn follows the camera's 180 degrees as well.
    EXPECT_NEAR(at.x, 25.7f, 1e-3f);
    EXPECT_NEAR(at.y, -51.4f, 1e-3f);
    EXPECT_NEAR(ui->miniMapRotAnchor->transform()->localEulerAngles().z, 180.f, 0.1f);

    rag->SetActive(false);
    Step(120);
    EXPECT_NEAR(ui->miniMap->anchoredPosition().x, -128.5f, 1e-3f) << "standing up hands the map back to the body";
}

TEST_F(HudFixture, theIslandOverlayLivesWhileTheIslandIsLoaded) {
    BuildHud();
    Step();
    ui->SpawnIslandonMiniMap(true);
    ui->SpawnIslandonMiniMap(true);
    ASSERT_TRUE(ui->spawnedIslandMap);
    EXPECT_EQ(ui->miniMap->transform()->childCount(), 1) << "a second arrival does not stack a copy";
    GameObject* overlay = ui->spawnedIslandMap.get();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_NEAR(overlay->GetComponent<RectTransform>()->anchoredPosition().x, 702.8f, 1e-3f);
    EXPECT_NEAR(overlay->transform()->localScale().x, 2.99f, 1e-5f);
    ui->SpawnIslandonMiniMap(false);
    // The count is read after a frame, so the overlay may be removed at the end of the frame
    // rather than inside the call.
    Step();
    EXPECT_EQ(ui->miniMap->transform()->childCount(), 0);
}

TEST_F(HudFixture, removingTheMarkerHidesItInTheWorldAndOnTheMap) {
    BuildHud([this](UIManager&) {
        gm->worldMarker = GameObject::Create("World Marker")->transform();
        gm->worldArrow = GameObject::Create("World Arrow")->transform();
    });
    Step();
    // Both markers are raised first, the world one through the game manager and the map one by
    // hand, so the single removal call has something to hide in each place.
    gm->ActivateMarker(true);
    ui->marker->gameObject()->SetActive(true);
    ui->RemoveMarker();
    EXPECT_FALSE(gm->ShowMarker);
    EXPECT_FALSE(gm->worldMarker->gameObject()->activeSelf());
    EXPECT_FALSE(ui->marker->gameObject()->activeSelf());
}

TEST_F(HudFixture, contextButtonsFollowTheirSetters) {
    BuildHud([this](UIManager& u) {
        Rect("Try", Find("Weapon"));
        u.carResetBtn = Rect("Car Reset");
        u.carResetBtn->SetActive(false);
    });
    Step();
    // The second flag hides the "Try" child while the buy button itself stays up; passing false
    // brings the child back.
    ui->ShowWeaponBuyButton(true, true);
    EXPECT_TRUE(ui->weaponBuyButton->activeSelf());
    EXPECT_FALSE(ui->weaponBuyButton->transform()->GetChild(0)->gameObject()->activeSelf());
    ui->ShowWeaponBuyButton(true, false);
    EXPECT_TRUE(ui->weaponBuyButton->transform()->GetChild(0)->gameObject()->activeSelf());
    ui->ShowDriveButton(true);
    ui->ShowGrabButton(true);
    ui->ShowGrabButton(false);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    EXPECT_FALSE(ui->grabBtn->activeSelf());
    ui->Invoke("ShowCarReset", 3.f);
    // 170 frames are about 2.83 s, just short of the 3 s delay. The next 15 bring it to about 3.08
    // s, so the two checks bracket the moment the button appears.
    Step(170);
    EXPECT_FALSE(ui->carResetBtn->activeSelf());
    Step(15);
    EXPECT_TRUE(ui->carResetBtn->activeSelf());
}

TEST_F(HudFixture, hidingTheHudFadesItAndStopsItsTouches) {
    BuildHud();
    Step();
    // The argument is the opacity to set, so 0 hides the HUD and 1 restores it. Touch blocking has
    // to follow it, or an invisible HUD would still catch touches.
    ui->HideUI(0.f);
    const CanvasGroup* g = hud->GetComponent<CanvasGroup>();
    EXPECT_EQ(g->alpha, 0.f);
    EXPECT_FALSE(g->blocksRaycasts);
    ui->HideUI(1.f);
    EXPECT_TRUE(g->blocksRaycasts);
    ui->ShowFpsUI(false);
    EXPECT_FALSE(animator->GetBool("ShowFps"));
}

}  // namespace
