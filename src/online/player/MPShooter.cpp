#include "online/player/MPShooter.h"

// Sections: start and the weapon bar; stepping and jumping between rigs with their common
// steps; the reload request; the event sounds of a remote copy's gun models.

#include <algorithm>

#include "director/Bank.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "interface/TouchControls.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPWeapon.h"
#include "platform/multiplayer/NetworkView.h"
#include "player/Look.h"
#include "services/PyrelManager.h"

namespace {
MPPlayerController* LocalPlayer() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm ? gm->playerAvatar.get() : nullptr;
}

void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void MPShooter::Declare(Declarations<MPShooter>& d) {
    d.Method("SwitchWeapon", &MPShooter::SwitchWeapon);
    d.Method("SwitchWeaponDirectly", &MPShooter::SwitchWeaponDirectly);
    d.Method("ReloadCurrentGun", &MPShooter::ReloadCurrentGun);
    // The fire loop's delayed calls.
    d.Method("ResetTimer", &MPShooter::ResetTimer);
    d.Method("UnAim", &MPShooter::UnAim);
    d.Method("ReAim", &MPShooter::ReAim);
    d.Method("HideEnemyName", &MPShooter::HideEnemyName);
}

// ---- start and the weapon bar ----------------------------------------------------------------

void MPShooter::Awake() { look = GetComponent<Look>(); }

void MPShooter::Start() {
    // A remote copy removes its shooter in the frame it is made; it never fills a HUD.
    Transform* root = transform()->root();
    const NetworkView* view = root->gameObject()->GetComponent<NetworkView>();
    if (view && view->isBound() && !view->IsMine()) return;
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) {
        Firetouch = ui->fireButton;
        if (TouchControls* fire = Firetouch.get()) fire->shooter = this;
    }
    // The round-trip filter's settings hold for the whole match. Without the analytics
    // wrapper (a match built on its own) lag compensation stays off: every hit counts.
    if (const PyrelManager* analytics = PyrelManager::Instance()) {
        max_ping = analytics->GetMaxPing();
        use_lag_comp = analytics->GetLC();
    }
    const ProgressManager* pm = ProgressManager::Instance();
    if (!pm || !ui) return;
    const MPWeapon* p = GunAt(pm->primaryWeapon);
    const MPWeapon* s = GunAt(pm->secondaryWeapon);
    const MPWeapon* g = GunAt(pm->grenadeWeapon);
    if (!p || !s || !g) {
        Debug::LogErrorF("MPShooter: no rig for the loadout ", pm->primaryWeapon, ", ", pm->secondaryWeapon, ", ",
                         pm->grenadeWeapon, "; the weapon bar stays as it is");
        return;
    }
    ui->InitMyInventory(pm->primaryWeapon, p->magSize, p->ammo, pm->secondaryWeapon, s->magSize, s->ammo,
                        pm->grenadeWeapon, g->ammo);
}

MPWeapon* MPShooter::GunAt(int id) const {
    if (id < 0 || id >= static_cast<int>(Guns.size())) return nullptr;
    return Guns[static_cast<std::size_t>(id)].get();
}

// ---- switching -----------------------------------------------------------------------------

void MPShooter::SetSniperFlag(bool on) const {
    if (Animator* arms = transform()->root()->gameObject()->GetComponent<Animator>()) arms->SetBool("hasSniper", on);
}

void MPShooter::LeaveCurrentGun() {
    // Before the first switch nothing is marked as equipped: the rig at the current id is.
    MPWeapon* gun = CurrentGun ? CurrentGun.get() : GunAt(currGunId);
    if (gun) gun->gameObject()->SetActive(false);
}

void MPShooter::SwitchWeapon(bool next) {
    MPWeapon* left = CurrentGun ? CurrentGun.get() : GunAt(currGunId);
    if (left && left->IsReloading) return;
    const int count = static_cast<int>(Guns.size());
    if (count == 0) return;
    if (IsSniperId(currGunId)) SetSniperFlag(false);
    LeaveCurrentGun();
    // One full turn at most: with every other rig locked (or missing) it comes back to the
    // equipped one and stops there.
    int id = currGunId;
    for (int tries = 0; tries < count; ++tries) {
        id = next ? (id + 1) % count : (id - 1 + count) % count;
        const MPWeapon* w = GunAt(id);
        if (w && !w->IsLocked) break;
    }
    if (!GunAt(id)) id = currGunId;  // nothing to take: the equipped rig stays
    currGunId = id;
    if (left && left->IsThrowable() && left->gameObject()->name() == MPWeapon::kMoneyRig) {
        const Bank* bank = Bank::Instance();
        left->ammo = bank ? bank->MyMoney : 0;
    }
    TakeGun(true);
}

void MPShooter::SwitchWeaponDirectly(int id) {
    if (id < 0 || id >= std::max(static_cast<int>(Guns.size()), MPPlayerController::kGunCount)) {
        Debug::LogErrorF("MPShooter: no gun id ", id, "; the gun in hand stays");
        return;
    }
    SetSniperFlag(false);
    LeaveCurrentGun();
    currGunId = id;
    TakeGun(false);
}

void MPShooter::TakeGun(bool stepped) {
    MPWeapon* gun = GunAt(currGunId);
    if (!gun) {
        // A player whose template carries no rig at this id still holds the id: the others
        // are told, nothing is drawn here.
        CurrentGun = Ref<MPWeapon>();
        if (MPPlayerController* me = LocalPlayer()) me->SwitchWeaponOverNetwork(currGunId);
        return;
    }
    // The rig's switch-on work (draw, restarting a cut-off reload) runs inside SetActive.
    gun->gameObject()->SetActive(true);
    CurrentGun = gun;
    gun->CanShoot = true;
    gun->UpdateBulletCounter();
    gun->ResetExtraTimer();
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) Show(ui->ch_rocket, gun->type == WeaponType::launcher);
    MPPlayerController* me = LocalPlayer();
    if (me) {
        me->ApplyWeaponSpeed(gun->walkSpeedX);
        me->SwitchWeaponOverNetwork(currGunId);
    }
    if (IsSniperId(currGunId)) SetSniperFlag(true);
    if (me && me->IsAiming) me->Aim();
    if (ui) {
        const bool pellets = gun->raysPerBullet > 1;
        Show(ui->ch_spread, pellets);
        Show(ui->ch_dot, !pellets);
    }
    if (currGunId == 0) return;  // the slap comes out silently
    MPAudioManager* bank = MPAudioManager::Instance();
    if (!bank) return;
    bank->PlayGlobalAudio(stepped ? bank->switchGunSound : gun->drawSound);
}

// ---- the reload request --------------------------------------------------------------------

void MPShooter::ReloadCurrentGun() {
    MPWeapon* gun = CurrentGun.get();
    if (gun && !gun->IsReloading) gun->Reload();
}

// ---- event sounds --------------------------------------------------------------------------

void MPShooter::SetEventSounds() {
    const Transform* root = transform()->root();
    const MPPlayerController* player = root->gameObject()->GetComponent<MPPlayerController>();
    if (!player) return;
    for (std::size_t i = 0; i < player->avatarGuns.size(); ++i) {
        Transform* model = player->avatarGuns[i].get();
        AudioSource* source = model ? model->gameObject()->GetComponent<AudioSource>() : nullptr;
        const MPWeapon* rig = GunAt(static_cast<int>(i));
        if (source && rig && rig->eventSound) source->clip = rig->eventSound;
    }
}
