// The online menu's loadout panel: a weapon viewed for a slot, its details, equipping it, and
// renting it after the rental video.

#include <array>
#include <charconv>
#include <memory>
#include <string>

#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/TreeOptimizer.h"
#include "online/player/MPWeapon.h"
#include "services/AdManager.h"

namespace {
constexpr int kRentalGift = 5;  // the rewarded video that rents a weapon
constexpr float kActiveSlotScale = 1.2f;

// These values index gunTexts, so their order has to match the order in which the panel's text
// fields are listed there.
enum Text6 { kName, kType, kDamage, kInterval, kMagazine, kReload };

// The rental list: the menu's own, or the one beside it that has not linked itself yet.
TreeOptimizer* Rentals(MPMenuUI& menu) {
    // A component found here is kept in the menu, so the lookup repeats only while there is none.
    // The result can still be null, and callers have to allow for that.
    if (!menu.to) menu.to = menu.GetComponent<TreeOptimizer>();
    return menu.to.get();
}

// The weapon id doubles as the index of its tile. The sign is tested before the cast to size_t,
// because -1 would turn into a huge index. With 10 tiles, ids 0 to 9 pass and 10 gives null.
Transform* Tile(const TreeOptimizer* to, int id) {
    if (!to || id < 0 || id >= static_cast<int>(to->trees.size())) return nullptr;
    return to->trees[static_cast<std::size_t>(id)].get();
}

// The image on the tile's first child, which shows the weapon's picture.
const Image* TileImage(const TreeOptimizer* to, int id) {
    const Transform* tile = Tile(to, id);
    if (!tile || tile->childCount() == 0) return nullptr;
    return tile->GetChild(0)->gameObject()->GetComponent<Image>();
}

// If either the slot's image or the tile's picture is missing, the slot keeps the sprite it had.
void TakePicture(const Ref<Image>& slot, const TreeOptimizer* to, int id) {
    const Image* picture = TileImage(to, id);
    if (Image* img = slot.get(); img && picture) img->SetSprite(picture->sprite());
}

// The ring is one object that changes parent, so putting it on a tile takes it off the previous
// one. Zeroing the local position afterwards drops any offset left from the old tile.
void PutRingOn(const Ref<Transform>& ring, Transform* tile) {
    Transform* r = ring.get();
    if (!r || !tile) return;
    r->SetParent(tile, false);
    r->SetLocalPosition(Vector3::zero);
}

// An index past the end is ignored, so a panel with fewer than six text fields simply shows fewer
// details.
void SetText(const std::vector<Ref<Text>>& texts, std::size_t i, std::string value) {
    if (i >= texts.size()) return;
    if (Text* t = texts[i].get()) t->SetText(std::move(value));
}

// The shortest text that reads back as the same float: 0.1 reads "0.1", 2 reads "2".
std::string FloatText(float v) {
    // to_chars writes no terminating zero, so the string is built from the start of the buffer and
    // the returned end.
    std::array<char, 32> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

const char* TypeName(WeaponType t) {
    switch (t) {
        case WeaponType::Rifle: return "Rifle";
        case WeaponType::ShotGun: return "ShotGun";
        case WeaponType::Hand: return "Hand";
        case WeaponType::Pistol: return "Pistol";
        case WeaponType::Grenade: return "Grenade";
        case WeaponType::launcher: return "launcher";
    }
    // Reached only by a value that matches none of the enumerators above, such as a number cast to
    // the type.
    return "Rifle";
}

// The weapon's animator: the one it took when it woke, or (the menu's rig copy never wakes)
// the one on its object.
Animator* AnimatorOf(const MPWeapon& w) { return w.anim ? w.anim.get() : w.GetComponent<Animator>(); }

// The id stored for the slot, or the slot's default when the stored one names no tile or a
// locked weapon (a damaged or hand-edited preference).
int StoredChoice(const TreeOptimizer* to, int slot) {
    // The slot number picks the key: 0 primary, 1 secondary, 2 grenades. EquipHat and UpdateRIng
    // list their pictures in the same order. The index is not checked here, so the caller must
    // pass a slot below kSlots.
    static const std::array<const std::string*, TreeOptimizer::kSlots> keys = {
        &MyPlayerPrefs::primaryGun, &MyPlayerPrefs::secondaryGun, &MyPlayerPrefs::grenadesMP};
    const int fallback = TreeOptimizer::SlotDefault(slot);
    const int id = PlayerPrefs::GetInt(*keys[static_cast<std::size_t>(slot)], fallback);
    // Without tiles there is nothing to check the id against, so it is returned as stored. The
    // default skips the check because there is nothing further to fall back to.
    if (!to || to->trees.empty() || id == fallback) return id;
    if (!Tile(to, id) || !to->IsAvailable(id)) {
        Debug::LogErrorF("MPMenuUI: the stored weapon ", id, " of slot ", slot, " is not available; weapon ", fallback,
                         " is equipped");
        return fallback;
    }
    return id;
}

// Weapon `id` viewed for `slot`: its details, and the view ring on its tile.
void ViewWeapon(MPMenuUI& menu, int id, int slot) {
    // Both fields have to be set, since the select button later acts on them: OnGunSelectButton
    // and EquipHat take no id of their own.
    menu.gunToSelect = id;
    menu.gunClass = slot;
    menu.ShowGunDetails(id);
    PutRingOn(menu.viewRing, Tile(Rentals(menu), id));
}
}  // namespace

void MPMenuUI::SelectPrimaryWeapon(int id) { ViewWeapon(*this, id, 0); }
void MPMenuUI::SelectSecondaryWeapon(int id) { ViewWeapon(*this, id, 1); }
void MPMenuUI::SelectGrenadeWeapon(int id) { ViewWeapon(*this, id, 2); }

// Opens the panel first and then fills it from the weapon's data, so the panel appears even when
// the id has no weapon.
void MPMenuUI::ShowGunDetails(int id) {
    if (GameObject* panel = gunDetails.get()) panel->SetActive(true);
    TreeOptimizer* to = Rentals(*this);
    const MPWeapon* w = to ? to->WeaponAt(id) : nullptr;
    if (!w) {
        Debug::LogErrorF("MPMenuUI: no weapon data for id ", id, "; the details stay as they were");
        return;
    }
    SetText(gunTexts, kName, w->gameObject()->name());
    SetText(gunTexts, kType, TypeName(w->type));
    // The cast comes before the multiplication, so the product is formed in the wider type. A
    // weapon with damage 12 and 8 rays per bullet shows 96.
    SetText(gunTexts, kDamage, std::to_string(static_cast<long long>(w->gunDamage) * w->raysPerBullet));
    SetText(gunTexts, kInterval, FloatText(w->timeGap));
    SetText(gunTexts, kMagazine, std::to_string(w->magSize));
    SetText(gunTexts, kReload, GetAnimationLength(AnimatorOf(*w)));

    // An equipped grenade is not told apart: it reads "Select" like any available weapon.
    const char* label = id == TreeOptimizer::EquippedIn(0)   ? "Selected primary"
                        : id == TreeOptimizer::EquippedIn(1) ? "Selected secondary"
                        : to->IsAvailable(id)                ? "Select"
                                                             : "Unlock";
    // The slot tests come before the availability test, so an equipped weapon never reads "Select"
    // in the first two slots. "Unlock" goes with the branch of OnGunSelectButton that asks for the
    // video.
    if (Text* t = gunSelect.get()) t->SetText(label);
}

// Looks for a clip whose name contains "Reload", with that exact case. The loop does not stop at a
// match, so the last one wins; a length of 2.5 reads "2.5 s". A null animator, a missing
// controller or no match gives "clip not found".
std::string MPMenuUI::GetAnimationLength(Animator* anim) {
    if (!anim) return "clip not found";
    Debug::Log(anim->gameObject()->name());
    std::string result = "clip not found";
    if (const std::shared_ptr<AnimatorController>& controller = anim->runtimeAnimatorController()) {
        for (const std::shared_ptr<AnimationClip>& clip : controller->animationClips()) {
            if (clip && clip->name.find("Reload") != std::string::npos) result = FloatText(clip->length) + " s";
        }
    }
    return result;
}

// The common last step of the select button, a finished rental and RestoreLoadout. It takes its
// input from gunToSelect and gunClass, so both must be set before the call.
void MPMenuUI::EquipHat() {
    const TreeOptimizer* to = Rentals(*this);
    const std::array<const Ref<Image>*, TreeOptimizer::kSlots> pictures = {&primaryGunImg, &secondaryGunImg, &grenadeImg};
    // Guards the array index as well as the stored choice: with a slot out of range nothing is
    // stored and no picture changes.
    if (gunClass >= 0 && gunClass < TreeOptimizer::kSlots) {
        TreeOptimizer::StoreEquipped(gunClass, gunToSelect);
        TakePicture(*pictures[static_cast<std::size_t>(gunClass)], to, gunToSelect);
    }
    // The three slots share this ring, so it marks the weapon equipped last, not one weapon per
    // slot.
    PutRingOn(gunRing, Tile(to, gunToSelect));
    if (Text* t = gunSelect.get()) t->SetText("Selected");
}

void MPMenuUI::UpdateUI() { EquipHat(); }

// Shows another slot as active without changing gunToSelect or gunClass. Any class other than 0 or
// 1 counts as the grenade slot.
void MPMenuUI::UpdateRIng(int class_) {
    const int slot = class_ == 0 ? 0 : class_ == 1 ? 1 : 2;
    PutRingOn(gunRing, Tile(Rentals(*this), TreeOptimizer::EquippedIn(slot)));
    const std::array<const Ref<Image>*, TreeOptimizer::kSlots> pictures = {&primaryGunImg, &secondaryGunImg, &grenadeImg};
    for (int i = 0; i < TreeOptimizer::kSlots; ++i) {
        const Image* img = pictures[static_cast<std::size_t>(i)]->get();
        Transform* button = img ? img->transform()->parent() : nullptr;
        // All slots are set on each call, so the previously enlarged button returns to normal size
        // without being remembered.
        if (button) button->SetLocalScale(i == slot ? Vector3(kActiveSlotScale, kActiveSlotScale, 1.f) : Vector3::one);
    }
}

// Completes what OnGunSelectButton began. The weapon rented is the one in gunToSelect when this
// call arrives, and its own unlockTime goes to Rent.
void MPMenuUI::GetNewHat() {
    TreeOptimizer* to = Rentals(*this);
    const MPWeapon* w = to ? to->WeaponAt(gunToSelect) : nullptr;
    if (!w) {
        Debug::LogErrorF("MPMenuUI: the rental video finished for weapon ", gunToSelect,
                         ", which the loadout does not hold; nothing rented");
        return;
    }
    // Weapons 1 and 6 are never rented: they keep their "Available" label.
    const bool always = gunToSelect == TreeOptimizer::kAlwaysPrimary || gunToSelect == TreeOptimizer::kAlwaysSecondary;
    if (!always) to->Rent(gunToSelect, w->unlockTime);
    EquipHat();
    if (!always) to->SpawnTimer(gunToSelect);
}

// One button serves two cases: an available weapon is equipped at once, while any other only
// starts the video here and is equipped later by GetNewHat.
void MPMenuUI::OnGunSelectButton() {
    TreeOptimizer* to = Rentals(*this);
    if (to && to->IsAvailable(gunToSelect)) {
        UpdateUI();
        return;
    }
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowRewardedVideo(kRentalGift);
    } else {
        Debug::Log("MPMenuUI: no adverts here; weapon stays locked");
    }
}

void MPMenuUI::RestoreLoadout() {
    const TreeOptimizer* to = Rentals(*this);
    if (const ProgressManager* pm = ProgressManager::Instance()) {
        // These pictures are provisional: the loop below replaces them wherever the stored
        // weapon's tile has an image, so they remain only where it has none.
        TakePicture(primaryGunImg, to, pm->primaryWeapon);
        TakePicture(secondaryGunImg, to, pm->secondaryWeapon);
    }
    // Each pass loads the two fields EquipHat reads, which also hands a fallback chosen by
    // StoredChoice to StoreEquipped. Afterwards gunClass and gunToSelect are left on the last
    // slot.
    for (int slot = 0; slot < TreeOptimizer::kSlots; ++slot) {
        gunClass = slot;
        gunToSelect = StoredChoice(to, slot);
        EquipHat();
    }
    if (GameObject* panel = gunDetails.get()) panel->SetActive(false);
}
