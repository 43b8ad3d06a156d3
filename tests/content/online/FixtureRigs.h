#pragma once

// Small weapon rigs for the match's gun tests: a rig object (switched off, as the player
// template holds it) with an in-hand item and a second one, an animator whose "Reload" clip
// calls LoadMagazine at its end and whose "Throw" clip throws, and the values a test needs.

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "online/player/MPWeapon.h"

namespace fixture_rigs {

inline constexpr float kReloadSeconds = 0.5f;  // the fixture's reload clip
inline constexpr int kGuns = 15;

// The fixture rigs' one graph: "Idle", "Weapon In" back to idle, "Reload" from anywhere on
// its trigger, ending with the LoadMagazine event; "Throw" plays on request and calls
// SpawnGrenade half-way and LoadMagazine at its end.
inline std::shared_ptr<AnimatorController> RigGraph() {
    static const std::shared_ptr<AnimatorController> graph = [] {
        auto c = std::make_shared<AnimatorController>("Fixture Rig");
        c->AddTrigger("Reload");
        c->AddTrigger("Shoot");
        auto& layer = c->AddLayer("Base");
        layer.AddState("Idle", AnimationClip::Create("Idle", 1.f, true));
        auto in = AnimationClip::Create("Weapon In", 0.2f);
        layer.AddState("Weapon In", in).AddTransition("Idle").ExitTime(1.f).Duration(0.f);
        auto reload = AnimationClip::Create("Reload", kReloadSeconds);
        reload->AddEvent(0.4f, "PlayReload");
        reload->AddEvent(0.6f, "DropShell");
        reload->AddEvent(1.f, "LoadMagazine");
        layer.AddState("Reload", reload).AddTransition("Idle").ExitTime(1.f).Duration(0.f);
        layer.AddAnyStateTransition("Reload").If("Reload").Duration(0.f);
        auto toss = AnimationClip::Create("Throw", 0.4f);
        toss->AddEvent(0.25f, "HideHandGrenade", true);
        toss->AddEvent(0.5f, "SpawnGrenade");
        toss->AddEvent(1.f, "LoadMagazine");
        layer.AddState("Throw", toss).AddTransition("Idle").ExitTime(1.f).Duration(0.f);
        layer.DefaultState("Idle");
        return c;
    }();
    return graph;
}

inline std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::Create(name, 2 * 44100, 1, 44100);  // 2 s: still sounding when counted
}

struct RigValues {
    const char* name = "Rig";
    WeaponType type = WeaponType::Rifle;
    int magSize = 30;
    int loaded = 30;
    int ammo = 90;
    int shopAmmo = 1;
    int rays = 1;
    bool locked = false;
    int throwPow = 10;
};

// What gun id i of the fixture is: ids 0 slap, 2 and 14 throwables, 5 a shotgun, 6 a pistol,
// 10 a launcher, the rest rifles (the sniper ids 4, 11 and 13 among them).
inline RigValues DefaultValues(int id) {
    RigValues s;
    switch (id) {
        case 0: s = {"Slap_Rig", WeaponType::Hand, 6, 6, 0, 0}; break;
        case 2: s = {MPWeapon::kGrenadeRig, WeaponType::Grenade, 1, 1, 2, 1}; break;
        case 14: s = {MPWeapon::kBoogieRig, WeaponType::Grenade, 1, 1, 2, 1}; break;
        case 5: s = {"Shotgun_Rig", WeaponType::ShotGun, 8, 8, 24, 1, 6}; break;
        case 6: s = {"Pistol_Rig", WeaponType::Pistol, 12, 12, 36, 1}; break;
        case 10: s = {"Launcher_Rig", WeaponType::launcher, 1, 1, 4, 1}; break;
        default: break;
    }
    return s;
}

// A rig under `parent`, switched off, as the template holds it.
inline MPWeapon* MakeRig(Transform* parent, const RigValues& s) {
    GameObject* go = GameObject::Create(s.name);
    go->SetActive(false);
    go->transform()->SetParent(parent, false);
    GameObject* hand = GameObject::Create("Hand Item Holder");
    hand->transform()->SetParent(go->transform(), false);
    GameObject* item = GameObject::Create("Hand Item");
    item->transform()->SetParent(hand->transform(), false);
    GameObject* second = GameObject::Create("Second Hand Item");
    second->transform()->SetParent(hand->transform(), false);
    go->AddComponent<Animator>()->SetRuntimeAnimatorController(RigGraph());
    return go->AddComponent<MPWeapon>([&](MPWeapon& r) {
        r.type = s.type;
        r.magSize = s.magSize;
        r.loadedBullets = s.loaded;
        r.ammo = s.ammo;
        r.shopAmmo = s.shopAmmo;
        r.raysPerBullet = s.rays;
        r.IsLocked = s.locked;
        r.throwPow = s.throwPow;
        r.fakeGrenade = item->transform();
    });
}

}  // namespace fixture_rigs
