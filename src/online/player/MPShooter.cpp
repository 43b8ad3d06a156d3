#include "online/player/MPShooter.h"

#include "online/player/MPWeapon.h"

void MPShooter::Declare(Declarations<MPShooter>&) {}
void MPShooter::Awake() {}
void MPShooter::Start() {}
void MPShooter::SwitchWeapon(bool) {}
void MPShooter::SwitchWeaponDirectly(int id) { currGunId = id; }
void MPShooter::ReloadCurrentGun() {}
MPWeapon* MPShooter::GunAt(int) const { return nullptr; }
void MPShooter::LeaveCurrentGun() {}
void MPShooter::TakeGun(bool) {}
void MPShooter::SetSniperFlag(bool) const {}

void MPShooter::SetEventSounds() {
    // Swapping each gun's shot for the event's sound waits for the networked guns (MPWeapon).
}
