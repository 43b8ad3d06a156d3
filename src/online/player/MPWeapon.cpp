#include "online/player/MPWeapon.h"

void MPWeapon::Declare(Declarations<MPWeapon>& d) {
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

void MPWeapon::Awake() {}
void MPWeapon::OnEnable() {}
void MPWeapon::Start() {}
void MPWeapon::OnDisable() {}
void MPWeapon::ResetAmmo() {}
void MPWeapon::LoadMagazine() {}
void MPWeapon::Reload() {}
void MPWeapon::ResetExtraTimer() {}
void MPWeapon::UpdateBulletCounter() {}
void MPWeapon::ShootGunFx(Vector3) {}
int MPWeapon::GetDamageOverDistance(Vector3) const { return gunDamage; }
void MPWeapon::ResetTransforms() {}
void MPWeapon::ShowHandGrenade() {}
void MPWeapon::HideHandGrenade(bool) {}
void MPWeapon::SpawnGrenade() {}
std::string MPWeapon::CounterText() const { return {}; }
void MPWeapon::DropShell() {}
void MPWeapon::PlayShellSound() {}
void MPWeapon::PlayBulletPump() {}
void MPWeapon::PlayReload() {}
void MPWeapon::EnableAnimator() {}
void MPWeapon::PlayShot() {}
void MPWeapon::ShowHandModel(bool) const {}
void MPWeapon::ShowSecondHandModel(bool) const {}
