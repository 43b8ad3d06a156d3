#include "online/player/MPShooter.h"

#include "engine/physics/RaycastHit.h"

// Placeholder bodies; the hit handling is being written.

void MPShooter::HandleHit(const RaycastHit&) {}
void MPShooter::DoSphereCastDamage() {}
void MPShooter::MakeBulletMark(const RaycastHit&) {}
