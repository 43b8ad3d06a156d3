// The networked player's side of the match HUD's weapon bar: the slots and the double tap.
// (The stance and aim buttons and the pause blur reach MPPlayerControllerMove.cpp.)

#include "engine/anim/Animator.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "shared/MatchCatalogue.h"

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
    // A throwable by the rig in hand; with no rig drawn for the id, by the id.
    const MPWeapon* gun = shooter->CurrentGun.get();
    if (gun ? gun->IsThrowable() : MatchCatalogue::IsThrown(shooter->currGunId)) {
        ui->SelectWeapon(primaryEquiped ? MPUIManager::kPrimarySlot : MPUIManager::kSecondarySlot);
    } else {
        ui->SelectWeapon(MPUIManager::kGrenadeSlot);
    }
}
