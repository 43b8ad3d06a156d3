#include "online/player/MPWeapon.h"

// Sections: the by-name table; creation, switch-on, first activation, switch-off; ammunition;
// shots and damage; animation hooks. The throw and the in-hand models are MPWeaponThrow.cpp.

#include <algorithm>
#include <string>

#include "director/Bank.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"

namespace {
constexpr float kEnableAnimatorDelay = 0.3f;  // seconds after each switch-on
constexpr int kMeleeRounds = 1000;            // a slap rig never runs dry
constexpr float kSpinUpWait = 15.f;           // an initial extra wait above this is a spin-up rig

MPPlayerController* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}

void Play(const MPWeapon::Clip& clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance(); bank && clip) bank->PlayGlobalAudio(clip);
}

void Play(ParticleSystem* ps) {
    if (ps) ps->Play();
}
}  // namespace

int MPWeapon::BankBalance() {
    const Bank* bank = Bank::Instance();
    return bank ? bank->MyMoney : 0;
}

// ---- the by-name table ---------------------------------------------------------------------

void MPWeapon::Declare(Declarations<MPWeapon>& d) {
    // The hooks the rig's clips call, and LoadMagazine for the pick-up.
    d.Method("DropShell", &MPWeapon::DropShell);
    d.Method("PlayShellSound", &MPWeapon::PlayShellSound);
    d.Method("PlayBulletPump", &MPWeapon::PlayBulletPump);
    d.Method("PlayReload", &MPWeapon::PlayReload);
    d.Method("LoadMagazine", &MPWeapon::LoadMagazine);
    d.Method("SpawnGrenade", &MPWeapon::SpawnGrenade);
    d.Method("HideHandGrenade", &MPWeapon::HideHandGrenade);
    d.Method("EnableAnimator", &MPWeapon::EnableAnimator);
    d.Method("PlayShot", &MPWeapon::PlayShot);
}

// ---- creation, switch-on, first activation, switch-off ---------------------------------------

void MPWeapon::Awake() {
    // Runs when the rig is first switched on, before its switch-on work.
    anim = GetComponent<Animator>();
    iniExtraLoadTime = extraLoadTime;
    otrLPositions.clear();
    otrLRotations.clear();
    for (const Ref<Transform>& t : objectsToReset) {
        otrLPositions.push_back(t ? t->localPosition() : Vector3::zero);
        otrLRotations.push_back(t ? t->localEulerAngles() : Vector3::zero);
    }
}

void MPWeapon::OnEnable() {
    if (loadedBullets <= 0) Reload();
    if (IsReloading) Reload();  // a reload cut off by a switch starts again
    if (IsThrowable()) {
        const bool show = loadedBullets > 0 && BankBalance() != 0;
        ShowHandModel(show);
        if (IsMoneyThrower()) ShowSecondHandModel(show);
    }
    if (Animator* a = anim.get()) a->Play("Weapon In", -1, 0.f);
    ResetTransforms();
    Invoke(&MPWeapon::EnableAnimator, kEnableAnimatorDelay);
}

void MPWeapon::Start() {
    const MPPlayerController* me = LocalPlayer();
    const AvatarIk* rig = me ? me->avik.get() : nullptr;
    // Without a skin picture (a bad skin id) the arms keep their own.
    if (const std::shared_ptr<Texture2D> skin = rig ? rig->GetSkinTexture() : nullptr) {
        for (const Ref<Renderer>& arm : GunArms) {
            if (Renderer* r = arm.get()) {
                for (Material* m : r->materials()) m->SetMainTexture(skin);
            }
        }
    }
    if (const LumoManager* lumo = LumoManager::Instance()) {
        range = static_cast<int>(static_cast<float>(range) * lumo->GetGunDistanceX());
    }
    LoadMagazine();
    if (IsThrowable() && (loadedBullets <= 0 || BankBalance() == 0)) {
        ShowHandModel(false);
        if (IsMoneyThrower()) ShowSecondHandModel(false);
    }
}

void MPWeapon::OnDisable() {
    // An emptied throwable is ready again the next time it comes out.
    if (!IsThrowable() || loadedBullets > 0) return;
    LoadMagazine();
    ShowHandGrenade();
}

void MPWeapon::ResetTransforms() {
    const std::size_t n = std::min({objectsToReset.size(), otrLPositions.size(), otrLRotations.size()});
    for (std::size_t i = 0; i < n; ++i) {
        Transform* t = objectsToReset[i].get();
        if (!t) continue;
        t->SetLocalPosition(otrLPositions[i]);
        t->SetLocalEulerAngles(otrLRotations[i]);
    }
}

// ---- ammunition ----------------------------------------------------------------------------

void MPWeapon::ResetAmmo() {
    ammo = ammo_at_start;
    loadedBullets = type == WeaponType::Hand ? kMeleeRounds : 0;
    CanShoot = true;
    IsReloading = false;
    LoadMagazine();
}

void MPWeapon::LoadMagazine() {
    Debug::Log("loading bullets");
    // Rounds still in the magazine stay there: the reserve only tops it up.
    const int pool = ammo + loadedBullets;
    loadedBullets = std::min(pool, magSize);
    ammo = pool - loadedBullets;
    CanShoot = true;
    IsReloading = false;
    UpdateBulletCounter();
    if (loadedBullets < 1) return;
    if (type == WeaponType::launcher) {
        if (Transform* r = fakeRocket.get()) r->gameObject()->SetActive(true);
    } else if (IsThrowable()) {
        ShowHandModel(true);
    }
}

void MPWeapon::Reload() {
    MPPlayerController* me = LocalPlayer();
    if (me && me->IsAiming) me->Aim();
    if (loadedBullets == magSize) return;
    if (me) me->SendReloadRPC();
    if (ammo <= 0) return;
    if (!IsThrowable()) {
        if (Animator* a = anim.get()) a->SetTrigger("Reload");
    }
    CanShoot = false;
    IsReloading = true;
}

void MPWeapon::ResetExtraTimer() {
    extraLoadTime = iniExtraLoadTime;
    if (iniExtraLoadTime > kSpinUpWait) {
        if (const MPAudioManager* bank = MPAudioManager::Instance()) Play(bank->machineGunEnd);
    }
}

std::string MPWeapon::CounterText() const {
    switch (loadoutClass) {
        case LoadoutClass::grenade: return std::to_string(loadedBullets + ammo);
        case LoadoutClass::primary:
        case LoadoutClass::secondary: return std::to_string(loadedBullets) + "/" + std::to_string(ammo);
        case LoadoutClass::melee: break;
    }
    return {};
}

void MPWeapon::UpdateBulletCounter() {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        ui->UpdateBulletCounterText(static_cast<int>(loadoutClass), CounterText());
    }
}

// ---- shots and damage ------------------------------------------------------------------------

void MPWeapon::ShootGunFx(Vector3 hitPos) {
    if (Animator* a = anim.get()) a->SetTrigger("Shoot");
    if (type == WeaponType::Hand) return;
    Play(muzzle.get());
    Play(smoke.get());
    if (ParticleSystem* trail = bulletTrail.get()) {
        trail->transform()->LookAt(hitPos);
        trail->Emit(1);
    }
    if (shopAmmo < 1) return;  // unlimited rounds
    loadedBullets -= 1;
    UpdateBulletCounter();
    if (loadedBullets <= 0) Reload();  // the last round starts the reload in the same shot
}

int MPWeapon::GetDamageOverDistance(Vector3 pos) const {
    const MPPlayerController* me = LocalPlayer();
    const Vector3 from = me ? me->transform()->position() : transform()->root()->position();
    const float d = Vector3::Distance(from, pos);
    const float full = fullDamageRangePercentage * static_cast<float>(range);
    if (d <= full) return gunDamage;
    const float falloff = static_cast<float>(range) - full;
    if (falloff <= 0.f) return minDamage;  // a rig whose whole range is full damage
    // Not clamped: beyond the range the damage keeps falling below minDamage.
    const float t = (d - full) / falloff;
    return static_cast<int>(static_cast<float>(gunDamage) + t * static_cast<float>(minDamage - gunDamage));
}

// ---- animation hooks -------------------------------------------------------------------------

void MPWeapon::DropShell() { Play(shell.get()); }
void MPWeapon::PlayShellSound() { Play(shellSound); }
void MPWeapon::PlayBulletPump() { Play(bulletPump); }
void MPWeapon::PlayReload() { Play(reload); }
void MPWeapon::EnableAnimator() {}
// The single-player rig applies a blow queued by its hit; nothing queues one in a match.
void MPWeapon::PlayShot() {}
