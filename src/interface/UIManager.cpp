/*
 * Runs the HUD from set-up through each frame and offers the calls that refresh its texts, bars
 * and messages. Start schedules the repeating checks and fills the first readouts; Update then
 * refreshes the clock and minimap, handles the keys and steps the moving widgets. The readouts
 * test their widgets before writing, so one that is not set is skipped. Short-lived texts and
 * colours are put back by timed calls, which Declare registers by name.
 */
#include "interface/UIManager.h"

// Set-up, the frame, the readouts, the messages and the table of timed calls. The buttons,
// screens and map live in UIManagerButtons.cpp, UIManagerScreens.cpp and UIManagerMap.cpp.

#include <cmath>
#include <cstdio>

#include "activities/StuntDetect.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/Inventory.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "interface/HudActions.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TransformWrites.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/analytics/RemoteSettings.h"
#include "player/Grabber.h"
#include "services/AdManager.h"

namespace {

constexpr const char* kNewsFallback = "Could not connect to the server!\nPlease Connect to the Internet";
constexpr float kEarnedTextSeconds = 1.f;
constexpr float kCrosshairBlinkSeconds = 0.1f;
// The hero buttons: where the two others slide out to while the selection is open, and
// where every button rests when it is closed (local positions in their parent).
constexpr Vector3 kOtherCharOut[2] = {{150.f, 0.f, 0.f}, {100.f, -75.f, 0.f}};
constexpr Vector3 kCharRest{50.f, 0.f, 0.f};
constexpr float kHeroSlideRate = 15.f;
constexpr float kRudderReturnRate = 3.f;
constexpr float kStuntNameStays = 2.f;  // seconds a stunt name stays after its stunt

template <class T>
void SetText(const Ref<T>& t, const std::string& s) {
    if (T* text = t.get()) text->SetText(s);
}

}  // namespace

void UIManager::Declare(Declarations<UIManager>& d) {
    d.Method("CheckNearMiniGame", &UIManager::CheckNearMiniGame);
    d.Method("UpdateFPS", &UIManager::UpdateFPS);
    d.Method("ResetRewardText", &UIManager::ResetRewardText);
    d.Method("ResetCrosshairColor", &UIManager::ResetCrosshairColor);
    d.Method("ShowCarReset", &UIManager::ShowCarReset);
    d.Method("DisableOtherChars", &UIManager::DisableOtherChars);
    d.Method("ShowVrelName", &UIManager::ShowVrelName);
    d.Method("UpdateRiderTimer", &UIManager::UpdateRiderTimer);
}

// --- Set-up -------------------------------------------------------------------------------

void UIManager::Awake() {
    TakeGrabber();
    anim = GetComponent<Animator>();
}

// The probe lives on the main camera. The world builds the HUD before the player's camera,
// so a HUD that found none at creation looks again at its start.
void UIManager::TakeGrabber() {
    // A probe already found is kept, so the second call from Start then changes nothing.
    if (grabber) return;
    if (Camera* main = Camera::main()) grabber = main->GetComponent<Grabber>();
}

void UIManager::Start() {
    TakeGrabber();
    // The first check comes after three seconds, then one every second.
    InvokeRepeating(&UIManager::CheckNearMiniGame, 3.f, 1.f);

    if (Slider* zoom = mapZSlider.get()) {
        // The listener holds a Ref and asks it again at each change, so a slider that outlives the
        // HUD does not call into a destroyed object.
        zoom->onValueChanged.AddListener([self = Ref<UIManager>(this)](float) {
            if (UIManager* ui = self.get()) ui->OnMapZoomed();
        });
    }

    // A saved value of 1 opens the second hero button: its first child carries the Button to
    // enable and the Image to turn white. A missing value reads as 0 and leaves the button as the
    // scene set it.
    if (PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0) == 1 && charButtons.size() > 1) {
        Transform* second = charButtons[1].get();
        if (second && second->childCount() > 0) {
            GameObject* face = second->GetChild(0)->gameObject();
            if (Button* b = face->GetComponent<Button>()) b->SetEnabled(true);
            if (Image* img = face->GetComponent<Image>()) img->SetColor(Color::white);
        }
    }

    // One entry for each of the three, null where the object or its Image is missing;
    // SetCrosshairColour skips the nulls. The rocket crosshair is not in the list and is coloured
    // through ColorCH.
    crosshairs.clear();
    for (const Ref<GameObject>& ch : {ch_dot, ch_spread, ch_zoom}) {
        crosshairs.push_back(Ref<Image>(ch ? ch->GetComponent<Image>() : nullptr));
    }

    const ProgressManager* pm = ProgressManager::Instance();
    const bool showFps = pm && pm->ShowFps;
    if (showFps) {
        // A frequency of 2 gives a period of 0.5 s. It must not be 0, and it should not change
        // afterwards: the period is fixed here, while UpdateFPS reads the frequency each time.
        const float period = 1.f / fpsUpdateFrequency;
        InvokeRepeating(&UIManager::UpdateFPS, period, period);
    }
    if (Text* f = fps.get()) f->gameObject()->SetActive(showFps);

    cam = Camera::main();

    // The saved balance, read once more now that every component of the world exists.
    if (Inventory* shop = Inventory::Instance()) shop->LoadMoney();
    // Passing false shows the balance without announcing it as earned money.
    if (const Bank* bank = Bank::Instance()) UpdateMoneyText(bank->MyMoney, false);

    // The stored number counts the launches before this one, so 0 means the first run. It is
    // raised straight away, which keeps the tutorial from opening here at the next launch.
    const int launches = PlayerPrefs::GetInt(MyPlayerPrefs::SessionCount, 0);
    PlayerPrefs::SetInt(MyPlayerPrefs::SessionCount, launches + 1);
    if (launches == 0) ShowTutorial(true);

    GetNews();
}

// --- The frame ----------------------------------------------------------------------------

void UIManager::Update() {
    const float dt = Time::deltaTime();
    if (const FxManager* fx = FxManager::Instance()) SetText(dateTxt, ClockText(fx->MyTime));
    UpdateMiniMap();
    // UpdateFPS turns this count into a rate and zeroes it.
    ++frames;
    HandleKeys();
    StepStuntName(dt);
    StepHeroButtons(dt);
    StepRudder(dt);
}

void UIManager::HandleKeys() {
    // A full-screen advert covers the HUD: its keys wait (Escape would set the world running
    // beneath the advert).
    if (const AdManager* ads = AdManager::Instance(); ads && ads->isHoldingWorld()) return;
    if (Input::GetKeyDown(KeyCode::F)) {
        // The first context button shown is the one the key means, and only that one.
        struct Action {
            Ref<GameObject> UIManager::*button;
            void (*act)(UIManager&);
        };
        // The order is the priority: with both the drive and the grab button visible, F enters or
        // leaves the car and grabs nothing.
        static const Action kActions[] = {
            {&UIManager::driveButton, [](UIManager& ui) { ui.EnterExitCar(); }},
            {&UIManager::moneyButton, [](UIManager& ui) { ui.CollectMoney(); }},
            {&UIManager::weaponBuyButton, [](UIManager& ui) { ui.BuyTryWeapon(true); }},
            {&UIManager::ammoButton, [](UIManager& ui) { ui.BuyAmmo(); }},
            {&UIManager::grabBtn, [](UIManager& ui) { ui.GrabStuff(); }},
            {&UIManager::interactBtn, [](UIManager& ui) { ui.Interact(); }},
        };
        for (const Action& a : kActions) {
            const GameObject* b = (this->*a.button).get();
            // A button whose own flag is on but whose parent panel is hidden does not count.
            if (b && b->activeInHierarchy()) {
                a.act(*this);
                break;
            }
        }
        // F uses up the frame: Escape or C pressed in the same frame is not looked at, even when
        // no button was shown.
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        const GameManager* gm = GameManager::Instance();
        if (!gm || !gm->CanPauseGame) return;
        // A time scale of 0 stands for the paused state. The map is tested before resuming, so
        // Escape on the open map closes the map and does not go on to ResumeGame.
        if (Time::timeScale() != 0.f) PauseGame();
        else if (const GameObject* map = Map.get(); map && map->activeInHierarchy()) CloseMap();
        else ResumeGame();
        return;
    }
    if (Input::GetKeyDown(KeyCode::C)) ChangeCamAngle();
}

void UIManager::StepStuntName(float dt) {
    const StuntDetect* s = stunter.get();
    if (!s) return;
    // While a name is reported the stay is set back to its full length, so the countdown begins
    // with the first empty frame.
    if (!s->stuntString.empty()) {
        stuntEndTime = kStuntNameStays;
        SetText(stuntTxt, s->stuntString);
        return;
    }
    // Max stops the countdown at exactly 0, which the equality test below depends on. With frames
    // of 0.02 s the name goes after about 100 of them.
    stuntEndTime = Mathf::Max(0.f, stuntEndTime - dt);
    if (stuntEndTime == 0.f) SetText(stuntTxt, "");
}

void UIManager::StepHeroButtons(float dt) {
    // At 60 frames a second this is 0.25, a quarter of the remaining way per frame.
    const float t = dt * kHeroSlideRate;
    // A button at rest is left alone: a write of the same place would still redraw the HUD.
    auto slide = [t](Transform* b, Vector3 to) {
        if (b) TransformWrites::SetLocalPosition(*b, Vector3::Lerp(b->localPosition(), to, t));
    };
    if (showingChars) {
        // Only two outward places exist, so a third entry would not be moved.
        for (std::size_t i = 0; i < otherChars.size() && i < 2; ++i) slide(otherChars[i].get(), kOtherCharOut[i]);
    } else {
        for (const Ref<Transform>& b : charButtons) slide(b.get(), kCharRest);
    }
}

void UIManager::StepRudder(float dt) {
    const GameObject* controls = planeControls.get();
    Slider* rudder = planeTurn.get();
    // While planeSteered is set the slider keeps its value; the drift back to the middle starts
    // once it is cleared.
    if (!controls || !rudder || !controls->activeInHierarchy() || planeSteered) return;
    // At 60 frames a second each frame takes off a twentieth: 1 becomes 0.95, then about 0.90.
    rudder->SetValue(Mathf::Lerp(rudder->value(), 0.f, dt * kRudderReturnRate));
}

// --- Readouts -----------------------------------------------------------------------------

void UIManager::UpdateHealthBar(int h, int dmg) {
    // Health counts out of 100: 35 fills 0.35 of the bar.
    if (Image* bar = healthBarImg.get()) bar->SetFillAmount(static_cast<float>(h) / 100.f);
    // A call with no damage refreshes the bar without the hurt animation.
    if (dmg > 0) {
        if (Animator* a = anim.get()) a->SetTrigger("Hurt");
    }
}

void UIManager::UpdateMoneyText(int amount, bool showCLT) {
    // The label shows the bank's balance, not the amount passed in, which serves the earned text
    // alone.
    if (const Bank* bank = Bank::Instance()) SetText(moneyText, std::to_string(bank->MyMoney) + "$");
    if (showCLT) ShowEarnedText(amount);
}

void UIManager::ShowEarnedText(int moneyEarned) {
    SetText(moneyAddedText, HudActions::EarnedText(moneyEarned));
    Invoke(&UIManager::ResetRewardText, kEarnedTextSeconds);
}

void UIManager::ResetRewardText() { SetText(moneyAddedText, ""); }

void UIManager::UpdateWantedText(int wantedLvl, float escapeTimer) {
    // The timer goes in as the fill itself, so callers pass a share from 0 to 1 and not seconds.
    if (Image* fill = starFill.get()) fill->SetFillAmount(escapeTimer);
    // Both sprites are needed, 0 for a star beyond the level and 1 for a reached one; without them
    // the stars stay unchanged.
    if (starSprites.size() < 2) return;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // At level 2 the stars 0 and 1 get sprite 1 and the others sprite 0.
        if (Image* star = stars[i].get()) star->SetSprite(starSprites[static_cast<int>(i) < wantedLvl ? 1 : 0]);
    }
}

void UIManager::UpdateBulletCounterText(const std::string& s) { SetText(bulletCountText, s); }

void UIManager::UpdateNos(float n) {
    if (Slider* s = nosSlider.get()) s->SetValue(n);
}

void UIManager::UpdateSpeedometer(float v) {
    // One degree for each unit of v, negated so that the needle turns clockwise as the speed
    // rises.
    if (RectTransform* needle = speedNeedle.get()) needle->transform()->SetLocalEulerAngles({0.f, 0.f, -v});
    SetText(speedTxt, HudActions::SpeedText(v));
}

void UIManager::ColorCH(Color c) {
    if (GameObject* rocket = ch_rocket.get()) {
        if (Image* img = rocket->GetComponent<Image>()) img->SetColor(c);
    }
}

void UIManager::SetCrosshairColour(Color c) {
    for (const Ref<Image>& ch : crosshairs) {
        if (Image* img = ch.get()) img->SetColor(c);
    }
}

void UIManager::BlinkCrossHair(Color c) {
    if (Animator* a = anim.get()) a->SetTrigger("CrossHit");
    SetCrosshairColour(c);
    Invoke(&UIManager::ResetCrosshairColor, kCrosshairBlinkSeconds);
}

// Goes back to white, not to whatever colour was shown before the blink.
void UIManager::ResetCrosshairColor() { SetCrosshairColour(Color::white); }

void UIManager::HideUI(float alpha) {
    if (CanvasGroup* g = GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
        // Only an alpha of exactly 0 gives up input, so that a hidden HUD does not swallow
        // touches; at 0.5 the buttons still work.
        g->interactable = alpha != 0.f;
        g->blocksRaycasts = alpha != 0.f;
    }
}

void UIManager::ShowFpsUI(bool show) {
    if (Animator* a = anim.get()) a->SetBool("ShowFps", show);
}

void UIManager::UpdateFPS() {
    // With a frequency of 2, 30 frames counted in half a second give 60.
    const float value = fpsUpdateFrequency * static_cast<float>(frames);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    SetText(fps, buf);
    frames = 0;
}

void UIManager::GetNews() {
    std::string news = RemoteSettings::GetString("news", kNewsFallback);
    for (char& ch : news) {
        // The news is one string with $ marking each line break. The fallback has a real break and
        // no $, so it passes unchanged.
        if (ch == '$') ch = '\n';
    }
    SetText(newsText, news);
}

std::string UIManager::ClockText(float hours) {
    const int h = static_cast<int>(hours);
    // The minutes are cut, not rounded: 13.75 gives 13:45, and 23.999 gives 23:59 instead of
    // 23:60.
    const int m = static_cast<int>((hours - std::floor(hours)) * 60.f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}

// --- Messages -----------------------------------------------------------------------------

void UIManager::SetThumbs(float s) {
    // A scale of -1 mirrors the picture on both its axes, so the same image points the other way;
    // 1 puts it back.
    for (const Ref<RectTransform>& t : thumbs) {
        if (RectTransform* r = t.get()) r->transform()->SetLocalScale({s, s, s});
    }
}

void UIManager::ShowMessage(const std::string& msg) {
    SetText(taskCompleteTxt, msg);
    Animator* a = anim.get();
    if (a) a->SetTrigger("ShowMsg");
    // The outcome is read from the wording, and the case matters. A text with both parts counts as
    // completed, and one with neither is only shown, so rewording a message can change its sound,
    // flash and thumbs.
    if (msg.find("Comp") != std::string::npos) {
        if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->missionComplete);
        if (a) a->SetBool("MS", false);
        Flash();
        SetThumbs(1.f);
        ShowNotification(true);
    } else if (msg.find("Fail") != std::string::npos) {
        if (a) a->SetBool("MS", false);
        Flash();
        SetThumbs(-1.f);
    }
}

void UIManager::ShowOtherMessage(const std::string& s) {
    if (Text* t = actionText.get()) {
        // The hue comes from the upper half of the wheel, with saturation and brightness of at
        // least 0.5, so the text is neither pale nor dark.
        t->SetColor(Random::ColorHSV(0.5f, 1.f, 0.5f, 1.f, 0.5f, 1.f));
        t->SetText(s);
    }
    if (Animator* a = anim.get()) a->SetTrigger("AT");
}

void UIManager::ShowActionMessage(bool headShot) {
    if (headShot) {
        ShowOtherMessage("HeadShot");
    } else if (!actionMsgs.empty()) {
        // The list was tested for being empty first, as there would be no index to draw.
        ShowOtherMessage(actionMsgs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(actionMsgs.size())))]);
    }
}

void UIManager::ShowNotification(bool show) {
    Animator* a = anim.get();
    if (!a) return;
    // Hiding jumps to 0.99 of the NTimer state on layer 11, so it ends almost at once; the name
    // and layer must match the animator's.
    if (show) a->SetTrigger("Notif");
    else a->Play("NTimer", 11, 0.99f);
}

void UIManager::Flash() {
    if (Animator* a = anim.get()) a->SetTrigger("Flash");
}
