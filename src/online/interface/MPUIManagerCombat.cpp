// The match HUD's fight readouts and buttons: the health bar, the crosshairs with their hit
// blink, the weapon bar, the double tap that switches weapons, and the stance and action
// buttons (which the layout editor silences while it is open).

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/UI_EnemyDirection.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"

namespace {

// With spread 0 a bar sits 22.5 units out, with spread 1 it sits 67.5 units out.
constexpr float kBarRest = 22.5f, kBarSpread = 45.f;  // canvas units from the centre
// These rates are multiplied by the frame time to give the share of the remaining distance covered
// in a frame. At 60 frames a second, 8 gives about 0.13.
constexpr float kBarRate = 8.f, kDownBarRate = 9.f;   // the down bar eases a little faster
constexpr float kRedDotPop = 1.6f;
constexpr float kBlinkSeconds = 0.09f;
// The stance buttons' tints on a 0-255 scale: the channels saturate at 1, so the buttons
// show opaque green (on) and opaque white (off).
constexpr Color kStanceOn{0.f, 255.f, 0.f, 207.f};
constexpr Color kStanceOff{255.f, 255.f, 255.f, 207.f};
constexpr int kCrouchControl = 3, kProneControl = 4;

// Looked up afresh on each call and null while there is no match manager or no local avatar, so
// callers test the result before using it.
MPPlayerController* Me() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}

// An image that is not wired or no longer exists is skipped, so the crosshair loops can run over
// incomplete lists.
void Tint(const Ref<Image>& img, Color c) {
    if (Image* i = img.get()) i->SetColor(c);
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

// Only the upper end is limited: 255 and 207 become 1, while 0 stays 0.
Color Saturated(Color c) {
    return {std::min(c.r, 1.f), std::min(c.g, 1.f), std::min(c.b, 1.f), std::min(c.a, 1.f)};
}

}  // namespace

// ---- health ------------------------------------------------------------------------------

Color MPUIManager::HealthColour(float h) {
    // Both limits are strict, so exactly 60 is already yellow and exactly 35 is already red.
    if (h > 60.f) return kHealthGreen;
    if (h > 35.f) return kHealthYellow;
    return kHealthRed;
}

void MPUIManager::UpdateHealthBar(float h, int dmg) {
    if (Image* bar = healthBarImg.get()) {
        // Health 45 fills the bar to 0.45 in yellow. The value is not clamped here, so callers
        // must keep to 0-100.
        bar->SetFillAmount(h / 100.f);
        bar->SetColor(HealthColour(h));
    }
    // With dmg at 0 or below the bar is refreshed without playing the hurt animation.
    if (dmg > 0) {
        if (Animator* a = anim.get()) a->SetTrigger("Hurt");
    }
}

// ---- crosshairs --------------------------------------------------------------------------

void MPUIManager::UpdateSpreadCrosshair(float spread) {
    // For example, spread 0.4 gives 22.5 + 18 = 40.5 units.
    const float d = kBarRest + kBarSpread * spread;
    const float dt = Time::deltaTime();
    struct Bar {
        Vector2 target;
        float rate;
    };
    // The order up, down, right, left must match crosshairBars, because the loop pairs target and
    // bar by index.
    const Bar bars[4] = {{{0.f, d}, kBarRate}, {{0.f, -d}, kDownBarRate}, {{d, 0.f}, kBarRate}, {{-d, 0.f}, kBarRate}};
    for (std::size_t i = 0; i < 4 && i < crosshairBars.size(); ++i) {
        Image* img = crosshairBars[i].get();
        if (!img) continue;
        RectTransform* rt = img->rectTransform();
        // Each step starts from the bar's present position, so the bars glide after a changing
        // spread and slow down as they get close. That is why this has to run every frame.
        rt->SetAnchoredPosition(Vector2::Lerp(rt->anchoredPosition(), bars[i].target, bars[i].rate * dt));
    }
}

// Colours the rocket crosshair only. The hit blink and its reset do not touch that image, so the
// colour given here stays until the next call.
void MPUIManager::ColorCH(Color c) {
    if (GameObject* g = ch_rocket.get()) {
        if (Image* img = g->GetComponent<Image>()) img->SetColor(c);
    }
}

void MPUIManager::BlinkCrossHair(Color c) {
    if (Animator* a = anim.get()) a->SetTrigger("CrossHit");
    for (const Ref<Image>& img : crosshairs) Tint(img, c);
    for (const Ref<Image>& img : crosshairBars) Tint(img, c);
    if (Image* dot = redDOtCross.get()) {
        dot->SetColor(c);
        // A dot already up keeps its shrinking scale; a fresh one pops in large.
        if (!dot->gameObject()->activeSelf()) {
            dot->gameObject()->SetActive(true);
            dot->transform()->SetLocalScale({kRedDotPop, kRedDotPop, kRedDotPop});
        }
    }
    // The blink ends through this delayed call, which turns the bars and crosshairs white again
    // and hides the dot.
    Invoke(&MPUIManager::ResetCrosshairColor, kBlinkSeconds);
}

void MPUIManager::ResetCrosshairColor() {
    for (const Ref<Image>& img : crosshairs) Tint(img, Color::white);
    for (const Ref<Image>& img : crosshairBars) Tint(img, Color::white);
    // Hiding the dot also re-arms the pop: BlinkCrossHair sets the large scale only when it finds
    // the dot inactive.
    if (Image* dot = redDOtCross.get()) dot->gameObject()->SetActive(false);
}

// ---- weapon bar --------------------------------------------------------------------------

void MPUIManager::InitMyInventory(int pGunId, int mag1, int ammo1, int sGunId, int mag2, int ammo2, int gGunId,
                                  int nadeAmmo) {
    // An id outside gunLogos, a negative one included, yields a null sprite instead of an access
    // beyond the list.
    auto logo = [this](int id) -> std::shared_ptr<Sprite> {
        if (id < 0 || id >= static_cast<int>(gunLogos.size())) return nullptr;
        return gunLogos[static_cast<std::size_t>(id)];
    };
    if (Image* i = pGun.get()) i->SetSprite(logo(pGunId));
    // Magazine first, then the other ammunition: 30 and 90 read "30/90". Grenades show a single
    // number.
    SetText(pGunAmmo, std::to_string(mag1) + "/" + std::to_string(ammo1));
    if (Image* i = sGun.get()) i->SetSprite(logo(sGunId));
    SetText(sGunAmmo, std::to_string(mag2) + "/" + std::to_string(ammo2));
    if (Image* i = gGun.get()) i->SetSprite(logo(gGunId));
    SetText(gGunAmmo, std::to_string(nadeAmmo));
}

void MPUIManager::SelectWeapon(int weaponId) {
    // The highlight is child 0 of a slot. Slots the bar does not have are ignored.
    auto highlight = [this](int slot, bool shown) {
        Transform* bar = InventoryBar.get();
        if (!bar || slot < 0 || slot >= bar->childCount()) return;
        Transform* s = bar->GetChild(slot);
        if (s->childCount() > 0) s->GetChild(0)->gameObject()->SetActive(shown);
    };
    // The old highlight goes off before selectedWeapon is overwritten, as that field is the only
    // record of the old slot. Choosing the slot already in hand turns it off and on again, so it
    // ends up lit.
    highlight(selectedWeapon, false);
    if (MPPlayerController* me = Me()) me->SwitchWeapon(weaponId);
    selectedWeapon = weaponId;
    highlight(weaponId, true);
}

// Goes straight to the shooter and leaves selectedWeapon and the bar's highlight alone, unlike
// SelectWeapon.
void MPUIManager::ChangeWeapon(bool next) {
    MPPlayerController* me = Me();
    if (MPShooter* shooter = me ? me->GetShooter() : nullptr) shooter->SwitchWeapon(next);
}

void MPUIManager::UpdateBulletCounterText(int weaponId, const std::string& s) {
    switch (weaponId) {
        case kPrimarySlot: SetText(pGunAmmo, s); break;
        case kSecondarySlot: SetText(sGunAmmo, s); break;
        case kGrenadeSlot:
            if (Transform* bar = InventoryBar.get(); bar && bar->childCount() > kGrenadeSlot) {
                // The grenade counter is looked up as child 2 of its slot on each call, so the
                // slot needs at least three children for the text to change.
                Transform* slot = bar->GetChild(kGrenadeSlot);
                if (slot->childCount() > 2) {
                    if (Text* t = slot->GetChild(2)->gameObject()->GetComponent<Text>()) t->SetText(s);
                }
            }
            break;
        default: break;  // the slap has no counter
    }
}

void MPUIManager::SwitchWeaponOnDoubleTap() {
    const int half = Screen::width() / 2;
    const EventSystem* events = EventSystem::current();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // Only the right half counts: on a screen 1920 wide, x = 960 is ignored and 961 accepted.
        // Testing for Began makes a double tap switch once, not on every frame the finger stays
        // down.
        if (t.position.x <= static_cast<float>(half) || t.tapCount != 2 || t.phase != TouchPhase::Began) continue;
        // Taps that land on a HUD button must not switch weapons as well. Without an event system
        // this test is skipped.
        if (events && events->IsPointerOverGameObject(t.fingerId)) continue;
        if (MPPlayerController* me = Me()) me->SwitchWeaponDoubleTap();
    }
}

// ---- stance and action buttons -----------------------------------------------------------

void MPUIManager::UpdateSitProneButtons(bool sit, bool prone) {
    auto paint = [this](int i, bool on) {
        if (i >= static_cast<int>(movableControls.size())) return;
        RectTransform* rt = movableControls[static_cast<std::size_t>(i)].get();
        if (!rt) return;
        if (Image* img = rt->gameObject()->GetComponent<Image>()) img->SetColor(Saturated(on ? kStanceOn : kStanceOff));
        // The scale is set outright, not multiplied, so repeated calls do not shrink the button
        // further.
        const float s = on ? 1.f : 0.9f;
        rt->transform()->SetLocalScale({s, s, s});
    };
    paint(kCrouchControl, sit);
    paint(kProneControl, prone);
}

void MPUIManager::Crouch() {
    // The editor moves this same button, so a press made while arranging the layout must not
    // change the player's stance.
    if (editorBlocks()) return;
    if (MPPlayerController* me = Me()) me->Crouch();
}

void MPUIManager::GoProne() {
    if (editorBlocks()) return;
    if (MPPlayerController* me = Me()) me->Prone();
}

void MPUIManager::ReloadGun() {
    if (editorBlocks()) return;
    MPPlayerController* me = Me();
    if (MPShooter* shooter = me ? me->GetShooter() : nullptr) shooter->ReloadCurrentGun();
}

void MPUIManager::Aim() {
    if (editorBlocks()) return;
    if (MPPlayerController* me = Me()) me->Aim();
}

void MPUIManager::SpeakMyQuote() {
    if (editorBlocks()) return;
    if (MPPlayerController* me = Me()) me->Speak();
}

void MPUIManager::Dance() {
    if (editorBlocks()) return;
    if (MPPlayerController* me = Me()) me->Dance(1);
}

void MPUIManager::ShowFpsUI(bool show) {
    // A bool parameter, unlike the triggers used for hits and damage, so the state holds until the
    // next call.
    if (Animator* a = anim.get()) a->SetBool("ShowFps", show);
}

// The arrow is not reserved: until the caller activates it, the next call returns the same one.
UI_EnemyDirection* MPUIManager::GetEnemyDirectionMarker() const {
    for (const Ref<UI_EnemyDirection>& m : enemyDirMarkers) {
        UI_EnemyDirection* arrow = m.get();
        if (arrow && !arrow->gameObject()->activeSelf()) return arrow;
    }
    return nullptr;
}
