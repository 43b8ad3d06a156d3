#include "online/match/MPGameManager.h"

// Placeholder body; the decal ring is being written.
GameObject* MPGameManager::GetBulletDecal() { return nullptr; }
