// The networked player's side of the match HUD's buttons: stance toggles, aiming, the
// weapon bar's slots and the double tap, and the pause blur.

#include "engine/anim/Animator.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "shared/MatchCatalogue.h"

namespace {
void PaintStanceButtons(const MPPlayerController& p) {
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateSitProneButtons(p.IsCrouching, p.IsProne);
}
}  // namespace

void MPPlayerController::Crouch() {
    // Standing up from crouch, or crouching (also straight from prone).
    const bool crouch = !IsCrouching;
    IsCrouching = crouch;
    IsProne = false;
    // The speed, head bob and the body's pose on the other copies come with movement and stances.
    PaintStanceButtons(*this);
}

void MPPlayerController::Prone() {
    const bool prone = !IsProne;
    IsProne = prone;
    IsCrouching = false;
    PaintStanceButtons(*this);
}

void MPPlayerController::Aim() {
    IsAiming = !IsAiming;
    // The arms' aiming poses, the field of view and the speed come with movement and stances.
    SendAimRPC();
}

void MPPlayerController::SwitchWeapon(int weaponId) {
    MPShooter* shooter = GetShooter();
    if (!shooter) return;
    // The arms hold a pistol-like grip for everything but the primary.
    Animator* arms = anim.get();
    switch (weaponId) {
        case MPUIManager::kMeleeSlot: shooter->SwitchWeaponDirectly(0); break;
        case MPUIManager::kPrimarySlot:
            shooter->SwitchWeaponDirectly(myPrimaryWeapon);
            primaryEquiped = true;
            break;
        case MPUIManager::kSecondarySlot:
            shooter->SwitchWeaponDirectly(mySecondaryWeapon);
            primaryEquiped = false;
            break;
        case MPUIManager::kGrenadeSlot: shooter->SwitchWeaponDirectly(myGrenade); break;
        default: return;
    }
    if (arms) arms->SetBool("hasPistol", weaponId != MPUIManager::kPrimarySlot);
}

void MPPlayerController::SwitchWeaponDoubleTap() {
    MPUIManager* ui = MPUIManager::Instance();
    const MPShooter* shooter = GetShooter();
    if (!ui || !shooter) return;
    if (MatchCatalogue::IsThrown(shooter->currGunId)) {
        ui->SelectWeapon(primaryEquiped ? MPUIManager::kPrimarySlot : MPUIManager::kSecondarySlot);
    } else {
        ui->SelectWeapon(MPUIManager::kGrenadeSlot);
    }
}

void MPPlayerController::BlurCam(bool blur) {
    if (Animator* a = anim.get()) a->SetBool("ShowFx", blur);
}
