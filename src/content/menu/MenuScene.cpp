/*
 * Assembles the main menu scene and connects its controls to the MenuUI component that runs it.
 * Registering stores a build function under the scene's index and name. That function makes the 3D
 * set and the canvas, adds an animator and then MenuUI to the canvas root, hands MenuUI the
 * objects it works on, and last binds the controls. Presses then reach MenuUI through listeners
 * that hold a Ref and do nothing once it resolves to null.
 */
#include "content/menu/MenuScene.h"

#include "content/menu/MenuAnimator.h"
#include "content/menu/MenuCanvas.h"
#include "content/menu/MenuSet.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "interface/MenuUI.h"

namespace MenuScene {
namespace {

// Takes any callable that accepts a MenuUI&. The listener keeps its own copy of f, so f must not
// capture references to locals of the caller.
template <class F>
void OnClick(Button* b, MenuUI* menu, F f) {
    b->onClick.AddListener([self = Ref<MenuUI>(menu), f] {
        if (MenuUI* m = self.get()) f(*m);
    });
}

// As OnClick, but the toggle's new value is dropped: f gets only the menu, so the bound operation
// has to find the state by itself.
template <class F>
void OnSwitch(Toggle* t, MenuUI* menu, F f) {
    t->onValueChanged.AddListener([self = Ref<MenuUI>(menu), f](bool) {
        if (MenuUI* m = self.get()) f(*m);
    });
}

// The scene bindings: every button and switch to its operation of the menu.
void Bind(const MenuCanvas::Built& b, MenuUI* menu) {
    OnClick(b.play, menu, [](MenuUI& m) { m.OpenCharSelectionMenu(); });
    OnClick(b.online, menu, [](MenuUI& m) { m.ConnectToLumo(); });
    OnClick(b.settings, menu, [](MenuUI& m) { m.ShowSettings(true); });
    OnClick(b.exit, menu, [](MenuUI& m) { m.Exit(); });
    // Paired with b.links by position, so the order here must match the canvas: links[0] opens
    // Twitter, links[5] the Play Store.
    void (MenuUI::*const links[6])() = {&MenuUI::OpenTwitter, &MenuUI::OpenYT,      &MenuUI::OpenInstagram,
                                        &MenuUI::OpenDiscord, &MenuUI::OpenPrivacy, &MenuUI::OpenPlayStore};
    // The member pointer is captured by value because the array is gone by the time a button is
    // pressed.
    for (std::size_t i = 0; i < 6; ++i) OnClick(b.links[i], menu, [op = links[i]](MenuUI& m) { (m.*op)(); });

    OnClick(b.hero0, menu, [](MenuUI& m) { m.Play(0); });
    OnClick(b.hero1, menu, [](MenuUI& m) { m.Play(1); });
    OnClick(b.joke, menu, [](MenuUI& m) { m.Play(2); });
    // Closing this screen needs no menu operation, so the listener holds the screen itself and
    // hides it.
    b.heroBack->onClick.AddListener([screen = Ref<GameObject>(b.characterScreen)] {
        if (GameObject* s = screen.get()) s->SetActive(false);
    });

    for (int i = 0; i < 4; ++i) {
        // Quality ids start at 1: button 0 calls SetQuality(1) and button 3 calls SetQuality(4).
        OnClick(b.quality[static_cast<std::size_t>(i)], menu, [id = i + 1](MenuUI& m) { m.SetQuality(id); });
    }
    OnSwitch(b.shadows, menu, [](MenuUI& m) { m.SetShadows(); });
    OnSwitch(b.fps, menu, [](MenuUI& m) { m.SetFPS(); });
    OnSwitch(b.slowMoKills, menu, [](MenuUI& m) { m.SetSlowMoKills(); });
    OnSwitch(b.sound, menu, [](MenuUI& m) { m.SetSounds(); });
    OnSwitch(b.gyro, menu, [](MenuUI& m) { m.SetGyro(); });
    OnSwitch(b.blood, menu, [](MenuUI& m) { m.SetBlood(); });
    OnClick(b.settingsClose, menu, [](MenuUI& m) { m.ShowSettings(false); });

    OnClick(b.giveConsent, menu, [](MenuUI& m) { m.Click_GiveConsent(true); });
    OnClick(b.refuseConsent, menu, [](MenuUI& m) { m.Click_GiveConsent(false); });
    OnClick(b.privacyLink, menu, [](MenuUI& m) { m.OpenPrivacy(); });
    OnClick(b.updateStore, menu, [](MenuUI& m) { m.OpenPlayStore(); });
    b.updateClose->onClick.AddListener([window = Ref<GameObject>(b.updateWindow)] {
        if (GameObject* w = window.get()) w->SetActive(false);
    });
}

void Build() {
    const MenuSet::Built set = MenuSet::Build();
    const MenuCanvas::Built b = MenuCanvas::Build();
    GameObject* root = b.root;

    // Unscaled time keeps the menu's animations moving even if the time scale is zero.
    Animator* animator = root->AddComponent<Animator>([](Animator& a) { a.updateMode = AnimatorUpdateMode::UnscaledTime; });
    animator->SetRuntimeAnimatorController(MenuAnimator::Create());

    // The sound switch starts on (the listener's volume is not stored); the others take the
    // stored settings when the menu loads them.
    b.sound->SetIsOnWithoutNotify(true);

    // The lambda captures the locals by reference, so it must run before AddComponent returns.
    MenuUI* menu = root->AddComponent<MenuUI>([&](MenuUI& m) {
        m.shadowTGL = b.shadows;
        m.fpsToggle = b.fps;
        m.SMKToggle = b.slowMoKills;
        m.soundToggle = b.sound;
        m.gyroToggle = b.gyro;
        m.bloodToggle = b.blood;
        m.ResSlider = b.resolution;
        m.senSlider = b.sensitivity;
        m.qualitySelecter = b.qualityHighlight;
        m.CharacterScreen = b.characterScreen;
        m.lockedImg = b.hero1Locked;
        m.unLockedImg = b.hero1Unlocked;
        m.updateWindow = b.updateWindow;
        m.zuderGta = b.eventTitle;
        m.mikeButton = b.hero1;
        m.menuCam = set.camera;
        m.anim = animator;
        m.skyMat_ = set.sky;
        m.skyClr = set.skyTint;
        m.menuMusic = set.music;
        m.binod = b.jokeLabel;
        m.connectionWindow = b.connectionWindow;
        m.connectingTxt = b.connectingText;
    });
    // Comes last because the listeners need the finished menu pointer.
    Bind(b, menu);
}

}  // namespace

void Register() { SceneManager::RegisterScene(kBuildIndex, kName, &Build); }

}  // namespace MenuScene
