#include "online/match/MPGameManager.h"

// The match director's bullet-hole ring: ten decals at most, made as they are first asked
// for and then reused oldest first, each handed out free of whatever it was stuck to.

#include "shared/ObjectRing.h"

GameObject* MPGameManager::GetBulletDecal() {
    return ObjectRing::Take(bulletDecals, nextBulletMark, totalBulletMarks, bulletMark, ObjectRing::Prep::Detach,
                            "MP game manager");
}
