#pragma once

// The match scene's world: the three maps as templates (content/online/maps), their spawn
// points, the waiting area (an airship's cabin beside map 1, moved beside maps 0 and 2 by
// the director), the podium, the spectating camera and the disconnection camera's template.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;
class Prefab;
class SpawnManager;
class Transform;

namespace MatchWorld {

// Where each map lies (centre of its ground, at its top), by map id: map 0 a kilometre
// east, map 2 north-east, map 1 at the middle of the world.
Vector3 MapCentre(int mapId);
// The waiting area's place in the scene: beside map 1, hanging in the air.
inline constexpr Vector3 kWaitingArea{0.f, 24.f, -72.f};

struct Built {
    std::vector<const Prefab*> mapPrefabs;
    SpawnManager* spawner = nullptr;
    std::vector<Ref<Transform>> waitSpawnPoints;
    GameObject* airShipInterior = nullptr;
    GameObject* podium = nullptr;
    Transform* deathCam = nullptr;
    GameObject* disconnectionCamera = nullptr;
};

// Registers the map templates (once per process) and builds the rest into the scene.
Built Build();

}  // namespace MatchWorld
