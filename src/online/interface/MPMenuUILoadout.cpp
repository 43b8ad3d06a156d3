// The online menu's loadout panel: a weapon viewed for a slot, its details, equipping it, and
// renting it after the rental video.

#include "online/interface/MPMenuUI.h"

void MPMenuUI::SelectPrimaryWeapon(int) {}
void MPMenuUI::SelectSecondaryWeapon(int) {}
void MPMenuUI::SelectGrenadeWeapon(int) {}
void MPMenuUI::ShowGunDetails(int) {}
std::string MPMenuUI::GetAnimationLength(Animator*) { return "clip not found"; }
void MPMenuUI::EquipHat() {}
void MPMenuUI::UpdateUI() { EquipHat(); }
void MPMenuUI::UpdateRIng(int) {}
void MPMenuUI::GetNewHat() {}
void MPMenuUI::RestoreLoadout() {}
