// The online menu's panels and its 3D stage: the camera gliding to its viewpoint with a
// hand-held sway, the turntable, the chest tap and the turning light rays.

#include "online/interface/MPMenuUI.h"

void MPMenuUI::ShowPrivateMatchOptions() {}
void MPMenuUI::ShowBasicMenu(bool) {}
void MPMenuUI::OpenMorvi(bool) {}
void MPMenuUI::OpenLoadout(bool) {}
void MPMenuUI::CloseMorviChest() {}
void MPMenuUI::SetCamtarget(int) {}
void MPMenuUI::MakeStore() {}
void MPMenuUI::HandCam() {}
void MPMenuUI::RotateVrel() {}
void MPMenuUI::Update() {}
void MPMenuUI::LateUpdate() {}
