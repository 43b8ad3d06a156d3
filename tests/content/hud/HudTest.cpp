/*
 * Builds the real HUD over a built world and checks it as a player would meet it: fingers and keys
 * go in through InputFeed, Step runs frames, and the widgets' state is read back. HudScene holds
 * the UIManager that the tests share as their way in, and finds widgets by their path under its
 * root. Positions come from laid-out corners, so a frame has to pass after a resize or a newly
 * shown panel before a tap is aimed. The tutorial starts open, so tests that tap the controls
 * beneath close it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/hud/HudAnimator.h"
#include "content/weapons/WeaponRigs.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "interface/TouchControls.h"
#include "interface/UIManager.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "support/EngineFixture.h"

namespace {

// The world's services with the HUD on a 1280 x 720 screen.
class HudScene : public EngineFixture {
protected:
    // The data folder carries the test's name and is emptied before anything is built, so files
    // from an earlier run can't change the outcome; the first-launch check depends on that. The
    // screen size is reported before Hud::Build, and the closing Step gives the new HUD its first
    // frame.
    void SetUp() override {
        const auto dir = TempPath(std::string("korvath-hud-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Application::SetPersistentDataPath(dir);
        Screen::ReportSize(1280, 720);
        WorldDirector::Setup setup;
        setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
        setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
        WorldDirector::Build(setup);
        ui = Hud::Build();
        Step();
    }

    // Finds inactive parts as well, which the tests need to check that something is hidden. A
    // missing path is reported by name but doesn't stop the test, and Alpha and Centre use the
    // result at once, so give them paths that exist.
    GameObject* Part(const char* path) const {
        Transform* t = ui->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    float Alpha(const char* path) const { return Part(path)->GetComponent<CanvasGroup>()->alpha; }
    // Corners 0 and 2 are diagonal opposites, so their average is the middle: (600, 340) and (680,
    // 380) give (640, 360). The result goes straight to InputFeed as a pointer position.
    Vector2 Centre(const char* path) const {
        const auto c = Part(path)->GetComponent<RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Press and release each get a frame of their own, so the UI sees the pointer down before it
    // sees it up.
    void Tap(Vector2 p) {
        InputFeed::PointerDown(0, p);
        Step();
        InputFeed::PointerUp(0, p);
        Step();
    }
    void PressKey(KeyCode key) {
        InputFeed::Key(key, true);
        Step();
        InputFeed::Key(key, false);
        Step();
    }

    UIManager* ui = nullptr;
};

TEST_F(HudScene, wiresEveryWidgetTheHudDrives) {
    EXPECT_EQ(ui->stars.size(), 5u);
    EXPECT_EQ(ui->starSprites.size(), 2u);
    EXPECT_EQ(ui->thumbs.size(), 2u);
    EXPECT_EQ(ui->charButtons.size(), 3u);
    EXPECT_EQ(ui->crosshairs.size(), 3u);
    for (const Ref<Image>& c : ui->crosshairs) EXPECT_TRUE(c);
    // The references are folded into one value, so a failure tells that one of them is unset but
    // not which.
    const bool texts = ui->moneyText && ui->moneyAddedText && ui->taskCompleteTxt && ui->actionText &&
                       ui->policeStatusTxt && ui->dlgText && ui->gameOverTxt && ui->newsText && ui->missionText &&
                       ui->timerTxt && ui->bulletCountText && ui->dateTxt && ui->speedTxt && ui->fps;
    EXPECT_TRUE(texts);
    const bool buttons = ui->driveButton && ui->moneyButton && ui->weaponBuyButton && ui->ammoButton && ui->grabBtn &&
                         ui->doorBtn && ui->garageBtn && ui->interactBtn && ui->PlayMG_Btn && ui->wanted_msg &&
                         ui->sleepBtn && ui->carResetBtn && ui->nosButton;
    EXPECT_TRUE(buttons);
    EXPECT_EQ(ui->powBtns.size(), 2u);
    EXPECT_TRUE(ui->SlowMoBTN && ui->freezeBtn && ui->slowMoSlider && ui->slowMoTxt);
    EXPECT_TRUE(ui->miniMap && ui->miniMapRotAnchor && ui->islandMap && ui->healthBarImg && ui->starFill &&
                ui->RichieBtn && ui->FPSControls && ui->CarControls && ui->Tutorial);
    EXPECT_EQ(ui->moneyText->text(), "100$");
    EXPECT_EQ(ui->policeStatusTxt->text(), "Jack");
    EXPECT_TRUE(ui->Tutorial->activeSelf()) << "the first launch shows the tutorial";
    // Ten seconds of frames at 60 a second, to bring out errors that come from updating rather
    // than building. The message is evaluated only on failure, so errors.front() isn't reached
    // while the list is empty.
    Step(600);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(HudScene, theTutorialClosesWithItsButtonAndEscapePausesBehindIt) {
    Tap(Centre("Tutorial/Page/Close"));
    EXPECT_FALSE(ui->Tutorial->activeSelf());

    PressKey(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.f);
    // The world's clock is stopped here, so a fade that ran on scaled time would never get
    // anywhere.
    Step(20);  // a third of a second of real time
    EXPECT_TRUE(Part("Pause")->activeSelf());
    EXPECT_NEAR(Alpha("Pause"), 1.f, 1e-3f) << "the pause screen fades in on unscaled time";
    Tap(Centre("Pause/Card/Resume"));
    EXPECT_EQ(Time::timeScale(), 1.f);
    // The clock is back at once on the tap, while the screen gets two more frames before it must
    // be inactive.
    Step(2);
    EXPECT_FALSE(Part("Pause")->activeSelf());
}

TEST_F(HudScene, theBannerAndTheNotificationComeAndGo) {
    ui->ShowMessage("Mission Complete!");
    // One second in, the banner is fully shown and the notification has come to rest at x = 20.
    // The 150 frames further down bring the total to 3.5 seconds, by which the banner has faded by
    // itself; the notification has to be told to go.
    Step(60);
    EXPECT_NEAR(Alpha("Banner"), 1.f, 1e-3f);
    EXPECT_TRUE(Part("Notification")->activeSelf());
    EXPECT_NEAR(Part("Notification")->GetComponent<RectTransform>()->anchoredPosition().x, 20.f, 0.5f);
    EXPECT_NEAR(Alpha("Flash"), 0.f, 1e-3f) << "the flash is over within a second";
    Step(150);
    EXPECT_NEAR(Alpha("Banner"), 0.f, 1e-3f);

    ui->ShowNotification(false);
    Step(40);
    EXPECT_FALSE(Part("Notification")->activeSelf());
}

TEST_F(HudScene, damageFlashesTheVignetteAndCutScenesHideTheControls) {
    ui->UpdateHealthBar(60, 40);
    // Read early because the flash is short: above half strength after 4 frames, gone by frame 64.
    Step(4);
    EXPECT_GT(Alpha("Hurt"), 0.5f);
    Step(60);
    EXPECT_NEAR(Alpha("Hurt"), 0.f, 1e-3f);

    ui->ShowFpsUI(false);
    Step(30);
    EXPECT_NEAR(Alpha("FPS Controls"), 0.f, 1e-3f);
    // Zero alpha alone would leave an unseen group that can still catch touches, so its raycasts
    // have to be off too.
    EXPECT_FALSE(Part("FPS Controls")->GetComponent<CanvasGroup>()->blocksRaycasts);
    ui->ShowFpsUI(true);
    Step(30);
    EXPECT_NEAR(Alpha("FPS Controls"), 1.f, 1e-3f);
}

TEST_F(HudScene, theFireButtonIsHeldUnderTheFinger) {
    ui->ShowTutorial(false);
    Step();  // touches find what the last frame drew
    const Vector2 fire = Centre("FPS Controls/Fire");
    // The button's state is read between press and release: it must hold for as long as the finger
    // is down, not fire once on a completed tap.
    auto* button = Part("FPS Controls/Fire")->GetComponent<TouchControls>();
    InputFeed::PointerDown(0, fire);
    Step();
    EXPECT_TRUE(button->active());
    InputFeed::PointerUp(0, fire);
    Step();
    EXPECT_FALSE(button->active());
}

TEST_F(HudScene, thePowerButtonRunsTheSlowMotionAndShowsItsName) {
    // The button's effect is read from this FxManager, so it has to exist before the first tap.
    FxManager* fx = GameObject::Create("Fx")->AddComponent<FxManager>();
    ui->ShowTutorial(false);
    Step(2);
    Tap(Centre("FPS Controls/Slow Motion"));
    EXPECT_TRUE(fx->IsSlowMo);
    EXPECT_TRUE(ui->slowMoTxt->activeSelf());
    EXPECT_NE(ui->SlowMoBTN->color(), Color::white) << "the running power is highlighted";
    // The same button switches the power off again, and its name goes with it.
    Tap(Centre("FPS Controls/Slow Motion"));
    EXPECT_FALSE(fx->IsSlowMo);
    EXPECT_FALSE(ui->slowMoTxt->activeSelf());
    EXPECT_FALSE(Part("FPS Controls/Freeze")->activeSelf()) << "the first hero has no freeze";
}

// Width as laid out on the screen, with any scaling of the parents included, which is what the
// size checks need.
float Width(GameObject* go) {
    const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
    return c[2].x - c[0].x;
}

// The HUD keeps its size on the screen's shorter side and its corners on the screen's; on a
// narrow screen the aim and jump buttons leave the gun's corner for the space above the
// weapon switch, and come back on a wide one.
TEST_F(HudScene, theLayoutFollowsTheScreensShape) {
    // Taken at the starting 1280 x 720 as the reference for the other widths.
    const float fireWide = Width(Part("FPS Controls/Fire"));
    struct Shape {
        int w, h;
        bool narrow;
    };
    // The order matters: narrow first, then wide, then the starting size, so the buttons must move
    // away and also come back.
    for (const Shape s : {Shape{960, 720, true}, Shape{1680, 720, false}, Shape{1280, 720, false}}) {
        Screen::ReportSize(s.w, s.h);
        Step(2);
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        EXPECT_NEAR(Width(Part("FPS Controls/Fire")), fireWide, 1.f) << "the same size on every width";
        const Vector2 fire = Centre("FPS Controls/Fire");
        // The centre stays 150 pixels from the right edge: x = 810 on a 960 screen and 1530 on a
        // 1680 one.
        EXPECT_NEAR(fire.x, static_cast<float>(s.w) - 150.f, 2.f) << "the fire button keeps to the corner";
        const float weaponTop = Centre("FPS Controls/Weapon Switch").y + 30.f;
        for (const char* button : {"FPS Controls/Aim", "FPS Controls/Jump"}) {
            const Vector2 c = Centre(button);
            if (s.narrow) {
                // Half the width stands in for half the height, so this is the lower edge of a
                // button as tall as it is wide: a centre at y = 300 and a width of 90 give 255.
                EXPECT_GT(c.y - Width(Part(button)) * 0.5f, weaponTop - 1.f) << button << " above the weapon switch";
            } else {
                EXPECT_LT(c.y, weaponTop) << button << " beside the fire button";
                EXPECT_LT(c.x, fire.x - 100.f) << button;
            }
        }
    }
}

TEST_F(HudScene, eachRigShowsItsOwnPictureInTheWeaponPanel) {
    Shooter* shooter = WeaponRigs::Build();
    ASSERT_NE(shooter, nullptr);
    Step(2);
    GameObject* slot = Part(HudPaths::kWeaponIcons);
    // Pointers are compared, so two rigs count as one picture when they share the same Sprite
    // object.
    std::set<const Sprite*> pictures;
    for (const Ref<Weapon>& gun : shooter->Guns) {
        GameObject* icon = gun->icon.get();
        ASSERT_NE(icon, nullptr) << gun->gameObject()->name();
        EXPECT_EQ(icon->transform()->parent(), slot->transform());
        pictures.insert(icon->GetComponent<Image>()->sprite().get());
    }
    // Rigs of one kind may share a picture; every kind has its own.
    EXPECT_GE(pictures.size(), 13u);

    // Names of the icons now visible in the slot. An icon bears its gun's object name, so a
    // correct panel gives a list of exactly one name, that of the current gun.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < slot->transform()->childCount(); ++i) {
            GameObject* c = slot->transform()->GetChild(i)->gameObject();
            if (c->activeSelf()) names.push_back(c->name());
        }
        return names;
    };
    ASSERT_EQ(shown(), std::vector<std::string>{shooter->CurrentGun->gameObject()->name()});
    shooter->SwitchWeapon(true);
    // Has to be an ASSERT, since the next line reads the first entry. That line then rules out a
    // switch that changed nothing, which this comparison alone would accept.
    ASSERT_EQ(shown(), std::vector<std::string>{shooter->CurrentGun->gameObject()->name()});
    EXPECT_NE(shown()[0], "Pistol_Rig");
}

// A hover car's height lever keeps clear of the car the chase view holds in the middle and of
// every other control shown with it (the nitro button too, which a hover car leaves as the last
// car had it), on every screen shape, and a tap at its top floats the car at the top height.
TEST_F(HudScene, theHoverLeverStandsClearOfTheCarAndTheOtherControls) {
    GameObject* panel = ui->CarControls.get();
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    ui->FPSControls->SetActive(false);  // as the director has it in a car
    ui->Tutorial->SetActive(false);
    ui->heightSlider->SetActive(true);
    for (const char* hidden : {"Car Controls/Drift", "Car Controls/Car Jump", "Car Controls/Car Rocket"}) {
        Part(hidden)->SetActive(false);  // a hover car has no wheels, hop or rocket
    }
    ui->nosButton->SetActive(true);
    ui->carResetBtn->SetActive(true);
    struct Box {
        float x0, y0, x1, y1;
    };
    // Corner 0 supplies the lower bounds and corner 2 the upper ones; the overlap test below
    // relies on that order.
    const auto box = [](GameObject* go) {
        const auto c = go->GetComponent<RectTransform>()->GetWorldCorners();
        return Box{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    for (const int w : {960, 1280, 1680}) {
        Screen::ReportSize(w, 720);
        Step(2);
        SCOPED_TRACE(std::to_string(w) + " x 720");
        const Box lever = box(Part("Car Controls/Hover Height/Case"));
        const float middle = static_cast<float>(w) * 0.5f;
        // The car's strip is 340 pixels wide around the middle, 310 to 650 on a 960 screen; the
        // lever may stand on either side of it.
        EXPECT_TRUE(lever.x0 > middle + 170.f || lever.x1 < middle - 170.f) << "over the car";
        EXPECT_GT(lever.x0, 0.f);
        EXPECT_LT(lever.x1, static_cast<float>(w));
        for (int i = 0; i < panel->transform()->childCount(); ++i) {
            GameObject* other = panel->transform()->GetChild(i)->gameObject();
            // Hidden controls take up no room, and the lever's own parent would always overlap it.
            if (!other->activeSelf() || other == ui->heightSlider.get()) continue;
            const Box b = box(other);
            // Two boxes are apart when one ends before the other begins on either axis. Shared
            // edges pass: a lever from x = 1000 to 1060 is clear of a button that starts at 1060.
            const bool apart = b.x1 <= lever.x0 || b.x0 >= lever.x1 || b.y1 <= lever.y0 || b.y0 >= lever.y1;
            EXPECT_TRUE(apart) << other->name() << " under the lever";
        }
    }
    Screen::ReportSize(1280, 720);
    Step(2);
    Slider* s = ui->hoverSlider.get();
    s->minValue = 1.f;
    s->maxValue = 3.f;
    // Starts at the bottom without calling listeners, so a high value afterwards can come only
    // from the tap.
    s->SetValueWithoutNotify(1.f);
    const Box track = box(Part("Car Controls/Hover Height"));
    // Two pixels below the upper edge keeps the tap inside the track. On a range of 1 to 3, a
    // value above 2.8 means the top tenth.
    Tap({(track.x0 + track.x1) * 0.5f, track.y1 - 2.f});
    EXPECT_GT(s->value(), 2.8f) << "up is higher";
}

// The police status line under the stars keeps every one of its texts on the screen: the
// longest wraps onto a second line inside its box instead of running past the right edge.
TEST_F(HudScene, everyPoliceStatusTextFitsOnTheScreen) {
    Text* status = ui->policeStatusTxt.get();
    ASSERT_NE(status, nullptr);
    for (const int w : {960, 1280, 1680}) {
        Screen::ReportSize(w, 720);
        for (const char* line : {"Police are searching the area", "Escaping!", "Lose the Cops!", "Getting Caught!",
                                 "Escaped!", "Vanished!"}) {
            status->SetText(line);
            Step(2);
            SCOPED_TRACE(std::to_string(w) + " x 720: " + line);
            const auto c = status->rectTransform()->GetWorldCorners();
            EXPECT_GE(c[0].x, 0.f);
            EXPECT_LE(c[2].x, static_cast<float>(w));
            // The box staying on the screen proves little if the text spills out of it, so the
            // laid-out text is measured against the box, with half a pixel for rounding.
            const TextGenerator::Result& laid = status->Generate();
            EXPECT_LE(laid.size.x, c[2].x - c[0].x + 0.5f) << "wider than its box";
            EXPECT_LE(laid.size.y, c[2].y - c[0].y + 0.5f) << "taller than its box";
            // Stops a line from passing the size checks by being shrunk until it can't be read.
            EXPECT_GE(laid.fontSizeUsed, 15);
        }
    }
    Screen::ReportSize(1280, 720);
    Step(2);
}

}  // namespace
