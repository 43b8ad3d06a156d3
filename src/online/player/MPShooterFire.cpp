#include "online/player/MPShooter.h"

// Placeholder bodies; the fire loop is being written.

void MPShooter::Update() {}
bool MPShooter::Gun() { return false; }
void MPShooter::Shoot() {}
void MPShooter::ResetTimer() {}
void MPShooter::ResetPistolTimer() {}
void MPShooter::TakeInput() {}
void MPShooter::UnAim() {}
void MPShooter::ReAim() {}
void MPShooter::ShowEnemyNameTag() {}
void MPShooter::HideEnemyName() {}
void MPShooter::FindRocketTarget() {}
