#pragma once

// One map's spawn points, grouped by who may use them: everybody, team 1's base, team 2's
// base. Points are scene objects; the record only lists them.

#include <vector>

#include "engine/core/Ref.h"

class Transform;

struct MapSpawnPoints {
    std::vector<Ref<Transform>> randomPoints;   // open to everybody
    std::vector<Ref<Transform>> teamOnePoints;  // team 1's base
    std::vector<Ref<Transform>> teamTwoPoints;  // team 2's base
};
