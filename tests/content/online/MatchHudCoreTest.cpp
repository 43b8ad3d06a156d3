// The match HUD on the scene's own layout, with a director, a local player (arms animator,
// look camera and shooter) and no network: health bar, crosshairs and the hit blink, the
// weapon bar and the double tap, the F and Escape keys, pause and its blur, the stance and
// action buttons under the layout editor, look sensitivity, the minimap by map, the "SC"
// count, the frame-rate readout, and the small widgets (damage labels, attacker arrows,
// feed-row self-hide).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/online/MatchHud.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/interface/HideFeedBlock.h"
#include "online/interface/IgnoreUiRaycastWhenInactive.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/MoveRect.h"
#include "platform/joystick/OnScreenButton.h"
#include "engine/math/Mathf.h"
#include "online/interface/UI_DamageIndicator.h"
#include "online/interface/UI_EnemyDirection.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

// Builds a small match world in memory, drives the HUD by direct calls or fed input, steps frames,
// and reads the results back from the widgets, the animator, the player and PlayerPrefs. The base
// fixture makes the managers and the player first, then the HUD, and runs one frame so that
// start-up code has seen the chosen map, mode and settings. Fixtures that need other settings
// replace SetUp and call Build themselves, because those choices are read at start-up. Eased
// values are checked against the length of a frame, so such tests step with a fixed time or read
// the last delta.
constexpr float kDt = 1.f / 60.f;

// Base fixture for the HUD tests. The raw pointers only observe: the objects belong to the
// engine's scene, so they are good for one test.
class MatchHudCore : public EngineFixture {
protected:
    // Virtual on purpose: a derived fixture replaces it when the map, mode, frame-rate setting or
    // screen size must differ before the HUD's first frame.
    void SetUp() override { Build(); }

    // The scene as a match has it; `before` runs before anything starts (the map, settings).
    void Build(int map = 1, bool showFps = false, int mode = LumoManager::kFreeForAll) {
        // The map and mode are set before the closing Step, since the HUD picks its minimap
        // picture and score block from them as it starts.
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
        lumo->selectedMapId = map;
        lumo->selected_game_mode = mode;
        progress = GameObject::Create("Progress")->AddComponent<ProgressManager>();
        progress->ShowFps = showFps;
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        GameObject* player = GameObject::Create("Player");
        me = player->AddComponent<MPPlayerController>();
        auto graph = std::make_shared<AnimatorController>("Arms");
        // ShowFx is the one parameter the arms need here: pausing raises it on this animator and
        // resuming lowers it, which is how the tests see the blur.
        graph->AddBool("ShowFx");
        arms = player->AddComponent<Animator>();
        arms->SetRuntimeAnimatorController(graph);
        me->anim = arms;
        // Look and shooter share a child of the player, and the player is given the look by hand,
        // so applied sensitivities can be read back from it.
        GameObject* eye = GameObject::Create("look");
        eye->transform()->SetParent(player->transform(), false);
        look = eye->AddComponent<Look>();
        shooter = eye->AddComponent<MPShooter>();
        me->look = look;
        // Three different gun ids, none equal to its slot number, so a test can tell a gun id from
        // a slot: slot 1 gives gun 3, slot 2 gives gun 1 and slot 3 gives gun 2.
        me->myPrimaryWeapon = 3;
        me->mySecondaryWeapon = 1;
        me->myGrenade = 2;
        gm->playerAvatar = me;
        ui = MatchHud::Build();
        // One frame runs the start-up code; before it the widgets would not yet show the settings
        // given above.
        Step();
    }
    // Reads triggers as well as bools through GetBool. A trigger can be used up by a transition,
    // so tests check one straight after the call that sets it, before stepping.
    bool Triggered(const char* name) const { return ui->anim->GetBool(name); }
    // Bars by index, as the spread tests show: 0 up, 1 down, 2 right, 3 left.
    RectTransform& Bar(int i) const { return *ui->crosshairBars[static_cast<std::size_t>(i)]->rectTransform(); }
    Transform* Slot(int i) const { return ui->InventoryBar->GetChild(i); }
    // A slot's highlight is its first child, and it counts as lit when that child is active. Slots
    // are numbered by child index, with the primary at 1.
    bool Highlighted(int i) const { return Slot(i)->GetChild(0)->gameObject()->activeSelf(); }
    // Runs two frames, one with the key down and one after its release, so the next Press of the
    // same key is a new press. With alsoF, F goes down in the very same frame.
    void Press(KeyCode key, bool alsoF = false) {
        InputFeed::Key(key, true);
        if (alsoF) InputFeed::Key(KeyCode::F, true);
        Step();
        InputFeed::Key(key, false);
        if (alsoF) InputFeed::Key(KeyCode::F, false);
        Step();
    }
    // Searches the errors the fixture has collected. With no network, a call that would be sent
    // leaves only such a message, so this is the sign that a button acted.
    bool Logged(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
    }

    LumoManager* lumo = nullptr;
    ProgressManager* progress = nullptr;
    MPGameManager* gm = nullptr;
    MPPlayerController* me = nullptr;
    Animator* arms = nullptr;
    Look* look = nullptr;
    MPShooter* shooter = nullptr;
    MPUIManager* ui = nullptr;
};

// ---- health ------------------------------------------------------------------------------

struct HealthCase {
    const char* name;
    float health;
    int damage;
    Color colour;
    bool hurts;
};
const HealthCase kHealth[] = {
    {"sixtyIsYellow", 60.f, 10, MPUIManager::kHealthYellow, true},
    {"thirtyFiveIsRed", 35.f, 25, MPUIManager::kHealthRed, true},
    {"sixtyAndAHalfIsGreen", 60.5f, 5, MPUIManager::kHealthGreen, true},
    {"thirtySixIsYellow", 36.f, 1, MPUIManager::kHealthYellow, true},
    {"respawnHealsWithoutHurt", 100.f, 0, MPUIManager::kHealthGreen, false},
    {"healingBelowIsNoHurt", 20.f, 0, MPUIManager::kHealthRed, false},
};

class HealthBar : public MatchHudCore, public testing::WithParamInterface<HealthCase> {};

TEST_P(HealthBar, fillsColoursByBandAndHurtsOnlyOnDamage) {
    const HealthCase c = GetParam();
    // Health is on a scale of 100, so 60 fills the bar to 0.6. The damage has no part in the fill;
    // it only decides whether Hurt is set.
    ui->UpdateHealthBar(c.health, c.damage);
    EXPECT_FLOAT_EQ(ui->healthBarImg->fillAmount(), c.health / 100.f);
    EXPECT_EQ(ui->healthBarImg->color(), c.colour);
    EXPECT_EQ(Triggered("Hurt"), c.hurts);
}

INSTANTIATE_TEST_SUITE_P(Table, HealthBar, testing::ValuesIn(kHealth),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- crosshairs --------------------------------------------------------------------------

TEST_F(MatchHudCore, theSpreadBarsRestAtTwentyTwoAndAHalfAndOpenToSixtySevenAndAHalf) {
    // The bars on their own: the shooter, which feeds them its ramp every frame, stands still.
    shooter->SetEnabled(false);
    for (float spread : {0.f, 1.f}) {
        // Each call moves the bars only a part of the way. With 8/60 of the gap closed per frame,
        // 240 frames leave practically nothing of it, well inside the 0.01 tolerance.
        for (int f = 0; f < 240; ++f) {
            ui->UpdateSpreadCrosshair(spread);
            Step();
        }
        // Distance from the centre: spread 0 gives 22.5, and spread 1 gives 22.5 + 45 = 67.5. Down
        // and left take it with a minus sign.
        const float d = 22.5f + 45.f * spread;
        EXPECT_NEAR(Bar(0).anchoredPosition().y, d, 0.01f) << spread;
        EXPECT_NEAR(Bar(1).anchoredPosition().y, -d, 0.01f) << spread;
        EXPECT_NEAR(Bar(2).anchoredPosition().x, d, 0.01f) << spread;
        EXPECT_NEAR(Bar(3).anchoredPosition().x, -d, 0.01f) << spread;
    }
}

TEST_F(MatchHudCore, theDownBarEasesWithNineTheOthersWithEight) {
    // Starting from zero makes the first step equal to target × factor × delta. No frame runs
    // after this, so the shooter can't add a step of its own.
    for (int i = 0; i < 4; ++i) Bar(i).SetAnchoredPosition({0.f, 0.f});
    ui->UpdateSpreadCrosshair(0.f);
    const float dt = Time::deltaTime();
    // With a frame of 1/60 s the up bar moves 22.5 × 8 / 60 = 3, while the down bar moves 22.5 × 9
    // / 60 = 3.375.
    EXPECT_NEAR(Bar(0).anchoredPosition().y, 22.5f * 8.f * dt, 1e-4f);
    EXPECT_NEAR(Bar(1).anchoredPosition().y, -22.5f * 9.f * dt, 1e-4f);
    EXPECT_NEAR(Bar(2).anchoredPosition().x, 22.5f * 8.f * dt, 1e-4f);
    EXPECT_NEAR(Bar(3).anchoredPosition().x, -22.5f * 8.f * dt, 1e-4f);
}

// Two blinks 0.05 s apart, to pin down what the second may change: the tint, but neither the dot's
// running shrink nor the time of the first reset.
TEST_F(MatchHudCore, aSecondBlinkReTintsKeepsTheShrinkingDotAndTheFirstResetStillWhitensOnTime) {
    const Color hit{1.f, 0.2f, 0.2f, 1.f}, head{1.f, 0.9f, 0.1f, 1.f};
    Image* dot = ui->redDOtCross.get();
    ui->BlinkCrossHair(hit);
    EXPECT_TRUE(Triggered("CrossHit"));
    EXPECT_TRUE(dot->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dot->transform()->localScale().x, 1.6f);
    Step(3, kDt);  // 0.05 s: shrinking
    // Three frames at factor 12 leave 1 + 0.6 × 0.8³, about 1.31, so a restart at 1.6 would show
    // clearly in the check below.
    const float shrunk = dot->transform()->localScale().x;
    EXPECT_LT(shrunk, 1.6f);
    ui->BlinkCrossHair(head);
    // A blink on a dot that is already showing leaves its scale alone; otherwise rapid hits would
    // keep throwing it back to full size.
    EXPECT_FLOAT_EQ(dot->transform()->localScale().x, shrunk);
    EXPECT_EQ(ui->crosshairs[0]->color(), head);
    EXPECT_EQ(Bar(1).gameObject()->GetComponent<Image>()->color(), head);
    Step(3, kDt);  // 0.1 s after the first blink, 0.05 s after the second
    // The second tint has lasted only 0.05 s, because the reset set up by the first blink ends
    // both. It covers the static crosshairs, the spread bars and the dot together.
    EXPECT_EQ(ui->crosshairs[0]->color(), Color::white);
    EXPECT_EQ(ui->crosshairs[2]->color(), Color::white);
    EXPECT_EQ(Bar(3).gameObject()->GetComponent<Image>()->color(), Color::white);
    EXPECT_FALSE(dot->gameObject()->activeSelf());
}

TEST_F(MatchHudCore, theRocketTintGoesToTheRocketCrosshairOnly) {
    ui->ColorCH(Color::red);
    EXPECT_EQ(ui->ch_rocket->GetComponent<Image>()->color(), Color::red);
    EXPECT_EQ(ui->ch_dot->GetComponent<Image>()->color(), Color::white);
}

// ---- weapon bar --------------------------------------------------------------------------

TEST_F(MatchHudCore, theInventoryShowsEachSlotsIconAndAmmunition) {
    // The arguments go slot by slot: primary gun with clip and reserve, secondary likewise, then
    // the grenade with a single count. The gun id is also the index into gunLogos.
    ui->InitMyInventory(3, 30, 90, 1, 12, 36, 2, 3);
    EXPECT_EQ(ui->pGun->sprite(), ui->gunLogos[3]);
    EXPECT_EQ(ui->sGun->sprite(), ui->gunLogos[1]);
    EXPECT_EQ(ui->gGun->sprite(), ui->gunLogos[2]);
    EXPECT_EQ(ui->pGunAmmo->text(), "30/90");
    EXPECT_EQ(ui->sGunAmmo->text(), "12/36");
    EXPECT_EQ(ui->gGunAmmo->text(), "3");
}

TEST_F(MatchHudCore, theBulletCounterOfTheSlapChangesNothing) {
    ui->InitMyInventory(3, 30, 90, 1, 12, 36, 2, 3);
    // Counter 0 has no text of its own, so the call must leave the others as they were; 1, 2 and 3
    // write the primary, secondary and grenade texts as given.
    ui->UpdateBulletCounterText(0, "9/9");
    EXPECT_EQ(ui->pGunAmmo->text(), "30/90");
    EXPECT_EQ(ui->sGunAmmo->text(), "12/36");
    EXPECT_EQ(ui->gGunAmmo->text(), "3");
    ui->UpdateBulletCounterText(1, "29/90");
    ui->UpdateBulletCounterText(2, "11/36");
    ui->UpdateBulletCounterText(3, "2");
    EXPECT_EQ(ui->pGunAmmo->text(), "29/90");
    EXPECT_EQ(ui->sGunAmmo->text(), "11/36");
    EXPECT_EQ(ui->gGunAmmo->text(), "2");
}

TEST_F(MatchHudCore, selectingASlotMovesTheHighlightAndTakesThatGun) {
    EXPECT_TRUE(Highlighted(1));
    // The slot number goes in and the gun id comes out of the player's loadout: slot 3 holds gun
    // 2. The old highlight must go out as the new one lights up.
    ui->SelectWeapon(3);
    EXPECT_FALSE(Highlighted(1));
    EXPECT_TRUE(Highlighted(3));
    EXPECT_EQ(ui->selectedWeapon, 3);
    EXPECT_EQ(shooter->currGunId, 2);
    ui->SelectWeapon(2);
    EXPECT_FALSE(Highlighted(3));
    EXPECT_EQ(shooter->currGunId, 1);
    EXPECT_FALSE(me->primaryEquiped);
}

// ---- double tap --------------------------------------------------------------------------

// Taps the fingers down, up and down again at their points: the second press is a double tap.
class DoubleTap : public MatchHudCore {
protected:
    // Each phase needs its own Step, or a press and its release would fall into one frame. Fingers
    // passed together act in the same frames, which is how two double taps can land at once.
    void DoubleTapAt(std::initializer_list<std::pair<int, Vector2>> fingers) {
        for (auto [f, p] : fingers) InputFeed::PointerDown(f, p);
        Step();
        for (auto [f, p] : fingers) InputFeed::PointerUp(f, p);
        Step();
        for (auto [f, p] : fingers) InputFeed::PointerDown(f, p);
        Step();
        for (auto [f, p] : fingers) InputFeed::PointerUp(f, p);
        Step();
    }
};

TEST_F(DoubleTap, onTheOpenRightHalfSwitchesToTheGrenade) {
    // On a canvas 1280 wide the halves meet at 640, so x = 880 lies on the right, on a spot no
    // button covers.
    DoubleTapAt({{1, {880.f, 460.f}}});
    EXPECT_EQ(ui->selectedWeapon, 3);
    EXPECT_EQ(shooter->currGunId, 2);
}

TEST_F(DoubleTap, onTheLeftHalfOrOnAButtonSwitchesNothing) {
    DoubleTapAt({{1, {300.f, 460.f}}});
    EXPECT_EQ(ui->selectedWeapon, 1);
    // The crouch button is on the right half too, so only the control under the finger can rule
    // this tap out.
    const Vector2 crouch{1280.f - 62.f, 300.f};
    DoubleTapAt({{2, crouch}});
    EXPECT_EQ(ui->selectedWeapon, 1);
}

TEST_F(DoubleTap, twoInOneFrameSwitchTwiceGrenadeThenBack) {
    // Both second presses arrive in one frame and are handled in turn, each seeing the slot the
    // one before it left: 1 to 3, then 3 to 1.
    DoubleTapAt({{1, {880.f, 460.f}}, {2, {895.f, 470.f}}});
    // First to the grenade; with the grenade in hand the second goes back to the primary.
    EXPECT_EQ(ui->selectedWeapon, 1);
    EXPECT_EQ(shooter->currGunId, 3);
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(3));
}

// ---- keys, pause -------------------------------------------------------------------------

TEST_F(MatchHudCore, fTakesTheDriveButtonBeforeGrabAndNothingWhenNoneIsShown) {
    GameObject* drive = GameObject::Create("Drive");
    GameObject* grab = GameObject::Create("Grab");
    ui->driveButton = drive;
    ui->grabBtn = grab;
    // The result names the action taken. Both buttons are active here, so this checks the
    // priority; hiding one at a time then uncovers the next choice, down to an empty string.
    EXPECT_EQ(ui->PressContextButton(), "EnterExitCar");
    drive->SetActive(false);
    EXPECT_EQ(ui->PressContextButton(), "GrabStuff");
    grab->SetActive(false);
    EXPECT_EQ(ui->PressContextButton(), "");
}

TEST_F(MatchHudCore, escapePausesWithTheBlurAndLeavesTimeRunningThenResumes) {
    Press(KeyCode::Escape);
    EXPECT_TRUE(Triggered("Pause"));
    EXPECT_TRUE(arms->GetBool("ShowFx"));
    // The match goes on for the other players, so pausing must leave the time scale at 1 and show
    // itself through the animators alone.
    EXPECT_EQ(Time::timeScale(), 1.f);
    // A third of a second gives the animator time to bring the pause screen up before it is looked
    // up by name.
    Step(20);
    EXPECT_TRUE(GameObject::Find("Pause")) << "the pause screen is up";
    Press(KeyCode::Escape);
    EXPECT_FALSE(Triggered("Pause"));
    EXPECT_FALSE(arms->GetBool("ShowFx"));
}

TEST_F(MatchHudCore, escapeDoesNothingWhilePausingIsBarredOrInTheFrameOfF) {
    gm->CanPauseGame = false;
    Press(KeyCode::Escape);
    EXPECT_FALSE(Triggered("Pause"));
    gm->CanPauseGame = true;
    // F and Escape go down in one frame and F wins, so no pause follows. The plain Escape after it
    // shows that the key itself still works.
    Press(KeyCode::Escape, true);
    EXPECT_FALSE(Triggered("Pause"));
    Press(KeyCode::Escape);
    EXPECT_TRUE(Triggered("Pause"));
}

// ---- stance and action buttons under the layout editor -----------------------------------

struct ButtonCase {
    const char* name;
    // Pointers to members, so one test body can press any of the five buttons.
    void (MPUIManager::*press)();
    // What the press leaves behind: a flag on the player, or a call it logs as not sent.
    bool (*acted)(const MPPlayerController&, const MatchHudCore&);
};

// The lambdas in the table stand outside the class and can't reach the protected Logged; the using
// declaration makes it public here. They cast back to this type, which holds because the test
// passes its own object.
class EditorButtons : public MatchHudCore, public testing::WithParamInterface<ButtonCase> {
public:
    using MatchHudCore::Logged;
};

bool Crouched(const MPPlayerController& p, const MatchHudCore&) { return p.IsCrouching; }
bool Lying(const MPPlayerController& p, const MatchHudCore&) { return p.IsProne; }
bool Aiming(const MPPlayerController& p, const MatchHudCore&) { return p.IsAiming; }

const ButtonCase kButtons[] = {
    {"crouch", &MPUIManager::Crouch, &Crouched},
    {"prone", &MPUIManager::GoProne, &Lying},
    {"aim", &MPUIManager::Aim, &Aiming},
    {"speak", &MPUIManager::SpeakMyQuote,
     [](const MPPlayerController&, const MatchHudCore& t) { return static_cast<const EditorButtons&>(t).Logged("speech"); }},
    {"dance", &MPUIManager::Dance,
     [](const MPPlayerController&, const MatchHudCore& t) { return static_cast<const EditorButtons&>(t).Logged("dance"); }},
};

// The first press must be dropped, not kept for later: crouch, prone and aim are toggles, so had
// it counted, the second press would switch the stance off again and the last check would fail.
TEST_P(EditorButtons, doNothingWhileTheEditorIsOpenAndActWhenItCloses) {
    const ButtonCase c = GetParam();
    ui->EnableControlCustomisation(true);
    (ui->*c.press)();
    EXPECT_FALSE(c.acted(*me, *this));
    ui->ReloadGun();  // nothing either
    ui->EnableControlCustomisation(false);
    (ui->*c.press)();
    EXPECT_TRUE(c.acted(*me, *this));
}

INSTANTIATE_TEST_SUITE_P(Table, EditorButtons, testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// The editor bars the stance and action buttons but not the weapon bar, so slot 2 must still hand
// over gun 1.
TEST_F(MatchHudCore, weaponSlotsStillWorkWhileTheEditorIsOpen) {
    ui->EnableControlCustomisation(true);
    ui->SelectWeapon(2);
    EXPECT_EQ(ui->selectedWeapon, 2);
    EXPECT_EQ(shooter->currGunId, 1);
    EXPECT_TRUE(Highlighted(2));
}

TEST_F(MatchHudCore, theStanceButtonsShowOpaqueGreenAtFullSizeWhenOn) {
    ui->Crouch();
    // The controls are found by position in this list: 2 is jump, 3 crouch and 4 prone. A change
    // of order in the layout must be carried over here.
    const RectTransform* crouch = ui->movableControls[3].get();
    const RectTransform* prone = ui->movableControls[4].get();
    EXPECT_EQ(crouch->gameObject()->GetComponent<Image>()->color(), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_FLOAT_EQ(crouch->transform()->localScale().x, 1.f);
    EXPECT_EQ(prone->gameObject()->GetComponent<Image>()->color(), Color::white);
    // An inactive stance button is drawn at 0.9 in white, so both size and colour tell the state.
    EXPECT_FLOAT_EQ(prone->transform()->localScale().x, 0.9f);
    // The two stances exclude each other, so a press on one must also repaint the other.
    ui->GoProne();  // prone from crouch: crouch off
    EXPECT_EQ(crouch->gameObject()->GetComponent<Image>()->color(), Color::white);
    EXPECT_EQ(prone->gameObject()->GetComponent<Image>()->color(), Color(0.f, 1.f, 0.f, 1.f));
}

TEST_F(MatchHudCore, theEditorShowsItsPanelAndDisarmsTheJumpButtonWhileOpen) {
    // The editor's panel has no field of its own and is reached by child index, which ties this
    // test to the order of children under the controls.
    Transform* panel = ui->FPSControls->transform()->GetChild(1)->GetChild(0);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    ui->PauseGame();
    ui->EnableControlCustomisation(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(Triggered("Pause")) << "opening the editor closes the pause screen";
    ASSERT_EQ(ui->movableControls.size(), 6u);
    for (const Ref<RectTransform>& c : ui->movableControls) EXPECT_TRUE(c->gameObject()->GetComponent<MoveRect>()->enabled());
    OnScreenButton* jump = ui->movableControls[2]->gameObject()->GetComponent<OnScreenButton>();
    ASSERT_TRUE(jump);
    // While the layout is edited a touch on jump is a drag, so its button component is off and
    // only MoveRect answers. Closing the editor swaps the two back.
    EXPECT_FALSE(jump->enabled());
    ui->EnableControlCustomisation(false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(jump->enabled());
    for (const Ref<RectTransform>& c : ui->movableControls) EXPECT_FALSE(c->gameObject()->GetComponent<MoveRect>()->enabled());
}

// ---- sensitivity -------------------------------------------------------------------------

TEST_F(MatchHudCore, applyingStoresBothSensitivitiesAndTheLookReReadsThem) {
    // The slider starts from the progress setting; moving it alone stores nothing until
    // ApplySensitivity is called.
    EXPECT_FLOAT_EQ(ui->touchS->value(), progress->sensitivity);
    ui->touchS->SetValue(700.f);
    ui->gyroS->SetValue(1.3f);
    ui->ApplySensitivity();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SNS", 0.f), 700.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("G_SNS", 0.f), 1.3f);
    EXPECT_FLOAT_EQ(look->sensitivity, 700.f);
    EXPECT_FLOAT_EQ(look->gyroSensitivity, 1.3f);
    // Aiming runs at half the touch sensitivity: 700 / 2 = 350.
    EXPECT_FLOAT_EQ(look->aimSensitivity, 350.f);
}

// ---- start: minimap, SC, fps -------------------------------------------------------------

struct MapCase {
    const char* name;
    int map;
    int offset;
    float anchorScale;
    const char* shown;
    // Which pictures still exist after start-up. The rest are destroyed, so their references turn
    // false; map 0 keeps two of them.
    bool noobKept, jackKept, ppKept;
};
const MapCase kMaps[] = {
    {"noobTownOffsetsAndDoublesTheAnchor", 0, 1000, 2.f, "noob", true, false, true},
    {"jackStreetKeepsTheScenesScale", 1, 0, 1.f, "jack", false, true, false},
    {"parkourPlaygroundDoublesTheAnchor", 2, 0, 2.f, "pp", false, false, true},
};

class MiniMapByMap : public MatchHudCore, public testing::WithParamInterface<MapCase> {
protected:
    // Left empty so that the test can build once, with the case's own map.
    void SetUp() override {}
};

TEST_P(MiniMapByMap, picksPictureOffsetAndAnchorScale) {
    const MapCase c = GetParam();
    Build(c.map);
    // Destroyed pictures are gone at the latest after this further frame, so the references below
    // can be read.
    Step();
    EXPECT_EQ(ui->mapOffset, c.offset);
    EXPECT_FLOAT_EQ(ui->miniMapRotAnchor->transform()->localScale().x, c.anchorScale);
    EXPECT_EQ(static_cast<bool>(ui->noobTownMap), c.noobKept);
    EXPECT_EQ(static_cast<bool>(ui->JackStreetMap), c.jackKept);
    EXPECT_EQ(static_cast<bool>(ui->ppGroundMap), c.ppKept);
    const std::string shown = c.shown;
    GameObject* picture = shown == "noob" ? ui->noobTownMap.get() : shown == "jack" ? ui->JackStreetMap.get()
                                                                                     : ui->ppGroundMap.get();
    EXPECT_TRUE(picture->activeSelf());
    me->transform()->SetPositionAndRotation({1010.f, 0.f, 20.f}, Quaternion::Euler(0.f, 90.f, 0.f));
    Step();
    const Vector2 at = ui->miniMap->anchoredPosition();
    // The picture moves against the player at 1.285 units a metre. On map 0, x is (1010 - 1000) ×
    // -1.285 = -12.85; without an offset it is -1297.85. World z becomes the picture's y, here
    // -25.7.
    EXPECT_NEAR(at.x, (1010.f - c.offset) * -1.285f, 1e-2f);
    EXPECT_NEAR(at.y, 20.f * -1.285f, 1e-3f);
    // The anchor turns towards the player's heading over several frames, so two seconds pass
    // before the angle is compared.
    Step(120);
    EXPECT_NEAR(ui->miniMapRotAnchor->transform()->localEulerAngles().z, 90.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, MiniMapByMap, testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudCore, eachMatchHudAddsOneToSc) {
    const int before = PlayerPrefs::GetInt("SC", 0);
    // The HUD built in SetUp has already counted once, so the test compares with the value before
    // the second build rather than with a fixed number.
    EXPECT_GE(before, 1);
    MatchHud::Build();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("SC", 0), before + 1);
}

class FpsReadout : public MatchHudCore {
protected:
    void SetUp() override { Build(1, true); }
};

TEST_F(FpsReadout, showsTwiceTheFramesOfEachHalfSecond) {
    ASSERT_TRUE(ui->fps->gameObject()->activeSelf());
    Step(45, 0.01f);  // 0.47 s since the start: no readout yet
    EXPECT_EQ(ui->fps->text(), "");
    Step(10, 0.01f);  // past 0.5 s: the first, about 50 frames of 0.01 s
    ASSERT_FALSE(ui->fps->text().empty());
    // The first half second also holds the longer frame from Build, so the count may be slightly
    // off 50; hence the tolerance of 6.
    EXPECT_NEAR(std::stoi(ui->fps->text()), 100, 6);
    EXPECT_LT(ui->frames, 10) << "the count starts again after a readout";
    Step(50, 0.01f);
    // This window is made of 0.01 s frames only: 50 of them, doubled, give exactly 100 a second.
    EXPECT_EQ(std::stoi(ui->fps->text()), 100);
}

// ---- small widgets -----------------------------------------------------------------------

TEST_F(MatchHudCore, aFourthHitWhileTheFirstLabelPlaysGetsNoLabelAndTheNextFreeHitTakesLabelZero) {
    UI_DamageIndicator* d = ui->damageUI.get();
    ASSERT_EQ(d->damageText.size(), 3u);
    for (int k = 0; k < 3; ++k) d->ShowDealtDamageInUI(10 + k, Vector3::zero);
    // The number sits two levels below the label's root, so it is reached through the first child
    // twice.
    auto text = [d](int k) {
        return d->damageText[static_cast<std::size_t>(k)]->transform()->GetChild(0)->GetChild(0)->gameObject()
            ->GetComponent<Text>()->text();
    };
    EXPECT_EQ(text(0), "-10");
    EXPECT_EQ(text(2), "-12");
    EXPECT_EQ(d->i, 0);
    // The labels are handed out in turn, and the next one due is still playing. The hit is dropped
    // rather than cutting that label short or searching for another.
    d->ShowDealtDamageInUI(99, Vector3::zero);
    EXPECT_EQ(text(0), "-10");
    EXPECT_EQ(d->i, 0);
    Step(60);  // every label has finished
    d->ShowDealtDamageInUI(42, Vector3::zero);
    EXPECT_EQ(text(0), "-42");
    EXPECT_EQ(d->i, 1);
}

struct ArrowCase {
    const char* name;
    Vector3 target;
    // The expected turn about z in degrees. Positive is anticlockwise on screen, so an attacker on
    // the right gives -90.
    float angle;
};
// The player stands at the origin facing +z.
const ArrowCase kArrows[] = {
    {"straightAheadIsZero", {0.f, 0.f, 10.f}, 0.f},
    {"fromTheRightIsMinusNinety", {10.f, 0.f, 0.f}, -90.f},
    {"fromTheLeftIsNinety", {-10.f, 0.f, 0.f}, 90.f},
    {"heightDoesNotTurnIt", {0.f, 8.f, 10.f}, 0.f},
};

class EnemyArrow : public MatchHudCore, public testing::WithParamInterface<ArrowCase> {};

TEST_P(EnemyArrow, pointsAtTheAttackSpot) {
    const ArrowCase c = GetParam();
    UI_EnemyDirection* arrow = ui->GetEnemyDirectionMarker();
    ASSERT_TRUE(arrow);
    // The target is set before the arrow is switched on, so its first frame already points at the
    // right spot.
    arrow->target = c.target;
    arrow->gameObject()->SetActive(true);
    Step();
    const float z = arrow->transform()->localEulerAngles().z;
    // DeltaAngle folds the angle into -180 to 180; an Euler angle read as 270 then compares as
    // -90.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, z), c.angle, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyArrow, testing::ValuesIn(kArrows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudCore, arrowsHideAfterThreeSecondsAndAFourthAttackGetsNone) {
    ASSERT_EQ(ui->enemyDirMarkers.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        UI_EnemyDirection* a = ui->GetEnemyDirectionMarker();
        ASSERT_TRUE(a) << k;
        // An arrow is taken by switching it on. With three on, the next request gets null, so
        // callers must check the result.
        a->gameObject()->SetActive(true);
    }
    EXPECT_EQ(ui->GetEnemyDirectionMarker(), nullptr);
    Step(170);  // 2.83 s
    EXPECT_EQ(ui->GetEnemyDirectionMarker(), nullptr);
    // 185 frames in all, about 3.08 s: just past the limit of three seconds, where 170 frames were
    // just short of it.
    Step(15);
    EXPECT_NE(ui->GetEnemyDirectionMarker(), nullptr);
    for (const Ref<UI_EnemyDirection>& a : ui->enemyDirMarkers) EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(MatchHudCore, theKillFeedHasSixNumberedRowsAndAFinishedRowGoesLast) {
    ASSERT_EQ(ui->killFeedBlocks.size(), 6u);
    EXPECT_EQ(ui->killFeedBlocks[4]->gameObject()->name(), "Feed Row(Clone) 4");
    Transform* row = ui->killFeedBlocks[1].get();
    row->gameObject()->SetActive(true);
    // The count is set by hand because the row was switched on directly and not through the feed,
    // and HideMe takes one off it.
    ui->kfActiveBlocks = 2;
    row->gameObject()->GetComponent<HideFeedBlock>()->HideMe();
    EXPECT_EQ(ui->kfActiveBlocks, 1);
    // Index 5 is the last of six places, so the rows that stood below it each move up by one.
    EXPECT_EQ(row->GetSiblingIndex(), 5);
    EXPECT_FALSE(row->gameObject()->activeSelf());
}

TEST_F(MatchHudCore, theAnimatorHasEveryParameterTheHudUses) {
    const auto params = ui->anim->parameters();
    // Name and type must both match: a bool in place of a trigger would stay set and not fire
    // once.
    auto has = [&](const char* n, AnimatorControllerParameterType t) {
        return std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.name == n && p.type == t; });
    };
    for (const char* t : {"Hurt", "CrossHit", "Dead", "Kill", "ShowBadge", "ShowMsg", "ShowNtf", "AT", "Flash", "Notif"}) {
        EXPECT_TRUE(has(t, AnimatorControllerParameterType::Trigger)) << t;
    }
    for (const char* b : {"ShowFps", "Pause", "MatchOver", "ShowMob", "MS", "GameOver"}) {
        EXPECT_TRUE(has(b, AnimatorControllerParameterType::Bool)) << b;
    }
    // With unscaled time the HUD's animations keep running whatever the game's time scale is.
    EXPECT_EQ(ui->anim->updateMode, AnimatorUpdateMode::UnscaledTime);
    // True although the fixture was built with the ShowFps setting off: this parameter starts on
    // by itself, and ShowFpsUI is what changes it here.
    EXPECT_TRUE(ui->anim->GetBool("ShowFps"));
    ui->ShowFpsUI(false);
    EXPECT_FALSE(ui->anim->GetBool("ShowFps"));
}

// ---- audit: start-up by mode, rudder, red dot, stance sizes, held taps -------------------

struct ModeCase {
    const char* name;
    int mode;
    bool teamScore;
};
const ModeCase kModes[] = {
    {"freeForAllDropsTheTeamScore", LumoManager::kFreeForAll, false},
    {"teamMatchKeepsTheTeamScore", LumoManager::kTeamDeathMatch, true},
};

class StatsByMode : public MatchHudCore, public testing::WithParamInterface<ModeCase> {
protected:
    // Left empty because the game mode has to be known before the HUD starts; the test builds with
    // its own.
    void SetUp() override {}
};

TEST_P(StatsByMode, keepsTheTeamScoreBlockOnlyInATeamMatch) {
    const ModeCase c = GetParam();
    Build(1, false, c.mode);
    Step();
    const Transform* stats = ui->stats->transform();
    const bool found = stats->Find("Team Score") != nullptr;
    EXPECT_EQ(found, c.teamScore);
    // Counting the children as well shows that the block was taken out of the hierarchy, not just
    // hidden, and that the other three stayed.
    EXPECT_EQ(stats->childCount(), c.teamScore ? 4 : 3);
}

INSTANTIATE_TEST_SUITE_P(Table, StatsByMode, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchHudCore, theRudderSlidesBackWithFactorThreeOnlyWhileThePlaneSetIsShownAndUnsteered) {
    Slider* rudder = GameObject::Create("Rudder")->AddComponent<Slider>();
    // The lower end is moved to -1 so that the slider can turn both ways.
    rudder->minValue = -1.f;
    ui->planeTurn = rudder;
    rudder->SetValue(1.f);
    Step(1, kDt);  // the plane set is hidden: nothing
    EXPECT_FLOAT_EQ(rudder->value(), 1.f);
    ui->planeControls->SetActive(true);
    Step(1, kDt);
    // One frame takes off 3/60 of the value: 1 - 0.05 = 0.95.
    EXPECT_NEAR(rudder->value(), 1.f - 3.f * kDt, 1e-4f);
    // While the player steers, the slider must stay where it is held, or the easing would fight
    // the finger.
    ui->planeSteered = true;
    const float held = rudder->value();
    Step(5, kDt);
    EXPECT_FLOAT_EQ(rudder->value(), held);
}

TEST_F(MatchHudCore, theRedDotShrinksBackWithFactorTwelve) {
    ui->BlinkCrossHair(Color::red);
    Transform* dot = ui->redDOtCross->transform();
    Step(1, kDt);
    // The gap to the resting size of 1 is 0.6, and a frame closes 12/60 of it: 1.6 - 0.12 = 1.48.
    EXPECT_NEAR(dot->localScale().x, 1.6f - 0.6f * 12.f * kDt, 1e-4f);
}


TEST_F(MatchHudCore, theSlidersStartAtTheStoredSensitivities) {
    progress->sensitivity = 640.f;
    progress->gyro_sensitivity = 1.7f;
    // The sliders read the settings at start-up, so a second HUD is built after the change.
    // Instance then gives that one and not the fixture's.
    MatchHud::Build();
    Step();
    MPUIManager* fresh = MPUIManager::Instance();
    EXPECT_FLOAT_EQ(fresh->touchS->value(), 640.f);
    EXPECT_FLOAT_EQ(fresh->gyroS->value(), 1.7f);
}


TEST_F(MatchHudCore, thePauseCardLetsTouchesReachItOnlyWhileItIsShownInTheHierarchy) {
    // The search has to include inactive objects, since the pause screen above the filter is
    // hidden at first.
    auto* filter = Object::FindObjectOfType<IgnoreUiRaycastWhenInactive>(true);
    ASSERT_TRUE(filter);
    GameObject* pause = filter->transform()->parent()->gameObject();
    const Vector2 centre{640.f, 360.f};
    EXPECT_FALSE(filter->IsRaycastLocationValid(centre, nullptr)) << "the pause screen starts hidden";
    pause->SetActive(true);
    EXPECT_TRUE(filter->IsRaycastLocationValid(centre, nullptr));
    // The filter's own object is now off under an active parent, so both the object and its
    // ancestors count.
    filter->gameObject()->SetActive(false);
    EXPECT_FALSE(filter->IsRaycastLocationValid(centre, nullptr));
}

// The damage label sits on the hit: the camera's screen point in pixels, taken into the
// canvas's units, so a bigger window puts it in the same place.
struct LabelCase {
    const char* name;
    int width, height;
};
const LabelCase kLabelScreens[] = {
    {"canvasAtScaleOne", 1280, 720},
    {"canvasAtOneAndAHalf", 1920, 1080},
};

class DamageLabelAt : public MatchHudCore, public testing::WithParamInterface<LabelCase> {
protected:
    void SetUp() override {
        // Resolution and main camera come before Build, so that the HUD starts with the canvas
        // scale and the camera the labels are placed by.
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        Build();
    }
};

TEST_P(DamageLabelAt, sitsOnTheHitInCanvasUnits) {
    UI_DamageIndicator* d = ui->damageUI.get();
    // At 1920 × 1080 the middle is pixel (960, 540); divided by 1.5 it is (640, 360), the same as
    // in the smaller window.
    d->ShowDealtDamageInUI(25, {0.f, 0.f, 10.f});  // straight ahead: the middle of the screen
    const RectTransform* label = d->damageText[0]->gameObject()->GetComponent<RectTransform>();
    EXPECT_NEAR(label->anchoredPosition().x, 640.f, 0.5f);
    EXPECT_NEAR(label->anchoredPosition().y, 360.f, 0.5f);
    const Camera* cam = Camera::main();
    const Vector3 right{3.f, 1.f, 10.f};
    const Vector3 px = cam->WorldToScreenPoint(right);
    d->ShowDealtDamageInUI(25, right);
    // The canvas is 1280 units wide, so this is 1 for the first case and 1920 / 1280 = 1.5 for the
    // second.
    const float k = static_cast<float>(GetParam().width) / 1280.f;
    // The second hit takes the next label, as the first is still playing.
    const RectTransform* second = d->damageText[1]->gameObject()->GetComponent<RectTransform>();
    EXPECT_NEAR(second->anchoredPosition().x, px.x / k, 0.5f);
    EXPECT_NEAR(second->anchoredPosition().y, px.y / k, 0.5f);
    EXPECT_GT(second->anchoredPosition().x, 640.f);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageLabelAt, testing::ValuesIn(kLabelScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
