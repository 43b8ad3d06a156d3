#pragma once

// A small online menu with its loadout panel, built in the running engine context: eight
// weapon tiles with pictures, a switched-off rig holder whose shooter lists eight weapons
// (their names and numbers as the match's, with or without a "Reload" clip), the label
// template, the three slot buttons, the details panel with its six texts and button, and the
// two rings, around an MPMenuUI and a TreeOptimizer added in either order. The rentals'
// clock stands still at a fixed moment until a test moves it.

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "director/MyPlayerPrefs.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/TreeOptimizer.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace loadout {

using Clock = TreeOptimizer::Clock;
using TimePoint = TreeOptimizer::TimePoint;
using namespace std::chrono_literals;

// Ids as the match numbers them: 1 and 6 always available, 2 the default grenade.
struct GunRow {
    const char* name;
    WeaponType type;
    LoadoutClass slot;
    int damage, rays;
    float timeGap;
    int magSize;
    float unlockMinutes;
    std::vector<std::pair<const char*, float>> clips;  // the animator's clips: name, seconds
};

inline const std::array<GunRow, 8>& Guns() {
    static const std::array<GunRow, 8> rows = {{
        {"Slap_Rig", WeaponType::Hand, LoadoutClass::melee, 35, 1, 0.6f, 6, 1.f, {{"Slap", 0.5f}}},
        {"Assault Rifle_Rig", WeaponType::Rifle, LoadoutClass::primary, 22, 1, 0.1f, 30, 30.f,
         {{"Weapon In", 0.4f}, {"Fire", 0.1f}, {"Reload", 1.8f}}},
        {"Grenade_Rig", WeaponType::Grenade, LoadoutClass::grenade, 10, 1, 1.2f, 1, 30.f, {{"Weapon In", 0.4f}, {"Throw", 0.8f}}},
        {"Battle Rifle_Rig", WeaponType::Rifle, LoadoutClass::primary, 30, 1, 0.13f, 20, 45.f, {{"Reload", 1.9f}}},
        {"Boogie Bomb_Rig", WeaponType::Grenade, LoadoutClass::grenade, 5, 1, 1.2f, 1, 45.f, {}},
        {"Double Barrel_Rig", WeaponType::ShotGun, LoadoutClass::primary, 16, 8, 0.35f, 2, 30.f,
         {{"Reload Open", 0.5f}, {"Fire", 0.3f}, {"Reload Close", 0.75f}}},
        {"Pistol_Rig", WeaponType::Pistol, LoadoutClass::secondary, 18, 1, 0.2f, 12, 30.f, {{"Reload", 1.4f}}},
        {"Revolver_Rig", WeaponType::Pistol, LoadoutClass::secondary, 45, 1, 0.4f, 6, 45.f, {{"Reload", 2.4f}}},
    }};
    return rows;
}
inline constexpr int kGunCount = 8;

// A moment of local time.
inline TimePoint LocalAt(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

// Where the rentals' clock stands until a test moves it: noon, local time.
inline TimePoint Noon() { return LocalAt(2026, 6, 15, 12); }

inline std::shared_ptr<AnimatorController> GunController(const GunRow& row) {
    auto c = std::make_shared<AnimatorController>(std::string(row.name) + " Controller");
    auto& layer = c->AddLayer("Base Layer");
    for (const auto& [name, seconds] : row.clips) layer.AddState(name, AnimationClip::Create(name, seconds));
    return c;
}

// Holds the rentals' clock at noon for as long as it lives (a fixture's member: it lets go
// after the fixture's objects are gone).
struct HeldClock {
    HeldClock() { TreeOptimizer::SetClock(Noon()); }
    ~HeldClock() { TreeOptimizer::SetClock(std::nullopt); }
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;
};

enum class Order { MenuFirst, RentalsFirst, AsOnePrefab };

struct Parts {
    std::vector<Transform*> tiles;
    std::vector<std::shared_ptr<Sprite>> pictures;  // by id
    GameObject* rigHolder = nullptr;
    MPShooter* sourceRig = nullptr;
    GameObject* labelTemplate = nullptr;
    std::array<Image*, 3> slots{};  // primary, secondary, grenade pictures
    GameObject* details = nullptr;
    Text* button = nullptr;
    std::vector<Text*> detailTexts;
    Transform* gunRing = nullptr;
    Transform* viewRing = nullptr;
};

inline GameObject* Child(const std::string& name, Transform* parent, bool active = true) {
    GameObject* go = GameObject::Create(name, active);
    if (parent) go->transform()->SetParent(parent, false);
    go->AddComponent<RectTransform>();
    return go;
}

// Everything but the menu object.
inline Parts BuildParts() {
    Parts p;
    GameObject* panel = Child("Loadout Panel", nullptr);
    for (int id = 0; id < kGunCount; ++id) {
        GameObject* tile = Child("Tile " + std::to_string(id), panel->transform());
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::string(Guns()[static_cast<std::size_t>(id)].name) + " icon";
        Child("Picture", tile->transform())->AddComponent<Image>()->SetSprite(sprite);
        p.tiles.push_back(tile->transform());
        p.pictures.push_back(sprite);
    }
    // The holder stays off, as in the scene; its first child's first child is the rig.
    p.rigHolder = GameObject::Create("Rig Holder", false);
    GameObject* arms = GameObject::Create("Arms");
    arms->transform()->SetParent(p.rigHolder->transform(), false);
    GameObject* look = GameObject::Create("Look");
    look->transform()->SetParent(arms->transform(), false);
    std::vector<Ref<MPWeapon>> guns;
    for (const GunRow& row : Guns()) {
        GameObject* g = GameObject::Create(row.name, false);
        g->transform()->SetParent(look->transform(), false);
        g->AddComponent<Animator>()->SetRuntimeAnimatorController(GunController(row));
        guns.push_back(g->AddComponent<MPWeapon>([&row](MPWeapon& w) {
            w.type = row.type;
            w.loadoutClass = row.slot;
            w.gunDamage = row.damage;
            w.raysPerBullet = row.rays;
            w.timeGap = row.timeGap;
            w.magSize = row.magSize;
            w.unlockTime = row.unlockMinutes;
            w.extraLoadTime = 3.f;  // a woken rig would copy it into iniExtraLoadTime
        }));
    }
    p.sourceRig = look->AddComponent<MPShooter>([&guns](MPShooter& s) { s.Guns = guns; });

    p.labelTemplate = Child("Countdown Label", nullptr, false);
    Child("Countdown Text", p.labelTemplate->transform())->AddComponent<Text>();

    const char* slotNames[] = {"Primary Slot", "Secondary Slot", "Grenade Slot"};
    for (std::size_t i = 0; i < 3; ++i) {
        GameObject* button = Child(slotNames[i], panel->transform());
        p.slots[i] = Child("Picture", button->transform())->AddComponent<Image>();
    }
    p.details = Child("Gun Details", panel->transform(), false);
    p.button = Child("Select Text", p.details->transform())->AddComponent<Text>();
    for (const char* n : {"Name", "Type", "Damage", "Interval", "Magazine", "Reload"}) {
        p.detailTexts.push_back(Child(n, p.details->transform())->AddComponent<Text>());
    }
    p.gunRing = Child("Gun Ring", panel->transform())->transform();
    p.viewRing = Child("View Ring", panel->transform())->transform();
    return p;
}

struct Bed {
    Parts parts;
    GameObject* menuObject = nullptr;
    MPMenuUI* menu = nullptr;
    TreeOptimizer* rentals = nullptr;

    MPWeapon* Gun(int id) const { return rentals->WeaponAt(id); }
    Transform* Tile(int id) const { return parts.tiles[static_cast<std::size_t>(id)]; }
    // The label on tile `id`: its text, or null without one.
    Text* LabelText(int id) const {
        Text* found = nullptr;
        int count = 0;
        for (Transform* c : Tile(id)->children()) {
            if (c->gameObject()->IsDestroyed() || c->gameObject()->name() != "Countdown Label(Clone)") continue;
            ++count;
            found = c->GetChild(0)->gameObject()->GetComponent<Text>();
        }
        return count == 1 ? found : nullptr;
    }
    int Labels(int id) const {
        int count = 0;
        for (Transform* c : Tile(id)->children()) {
            count += !c->gameObject()->IsDestroyed() && c->gameObject()->name() == "Countdown Label(Clone)";
        }
        return count;
    }
};

inline void WireMenu(MPMenuUI& m, const Parts& p) {
    m.primaryGunImg = p.slots[0];
    m.secondaryGunImg = p.slots[1];
    m.grenadeImg = p.slots[2];
    m.gunDetails = p.details;
    m.gunSelect = p.button;
    for (Text* t : p.detailTexts) m.gunTexts.push_back(t);
    m.gunRing = p.gunRing;
    m.viewRing = p.viewRing;
}

inline void WireRentals(TreeOptimizer& t, const Parts& p) {
    for (Transform* tile : p.tiles) t.trees.push_back(tile);
    t.temp = p.rigHolder;
    t.Laalpatti = p.labelTemplate;
}

// Builds the panel and the menu object; the menu's first frame is the test's next step.
inline Bed Build(Order order = Order::MenuFirst) {
    Bed b;
    b.parts = BuildParts();
    auto addBoth = [&b](GameObject* obj, bool menuFirst) {
        if (menuFirst) b.menu = obj->AddComponent<MPMenuUI>([&b](MPMenuUI& m) { WireMenu(m, b.parts); });
        b.rentals = obj->AddComponent<TreeOptimizer>([&b](TreeOptimizer& t) { WireRentals(t, b.parts); });
        if (!menuFirst) b.menu = obj->AddComponent<MPMenuUI>([&b](MPMenuUI& m) { WireMenu(m, b.parts); });
    };
    if (order == Order::AsOnePrefab) {
        // A scene or a prefab builds the whole object before any of its components wakes.
        Prefab prefab("Loadout Menu Test", [&] {
            GameObject* obj = GameObject::Create("Online Menu");
            addBoth(obj, false);
            return obj;
        });
        b.menuObject = Object::Instantiate(prefab);
    } else {
        b.menuObject = GameObject::Create("Online Menu");
        addBoth(b.menuObject, order == Order::MenuFirst);
    }
    return b;
}

// Writes a rental of weapon `id` as the game stores it.
inline void StoreRental(int id, int state, const std::string& expiry) {
    PlayerPrefs::SetInt(TreeOptimizer::StateKey(id), state);
    PlayerPrefs::SetString(TreeOptimizer::ExpiryKey(id), expiry);
}

inline void StoreLoadout(int primary, int secondary, int grenade) {
    PlayerPrefs::SetInt(MyPlayerPrefs::primaryGun, primary);
    PlayerPrefs::SetInt(MyPlayerPrefs::secondaryGun, secondary);
    PlayerPrefs::SetInt(MyPlayerPrefs::grenadesMP, grenade);
}

}  // namespace loadout
