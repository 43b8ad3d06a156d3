/*
 * Additively loads the sub-scenes whose ground circle covers a point, skipping those already
 * present.
 */
#include "content/world/WorldStartLoader.h"

#include <cmath>

#include "content/world/WorldLayout.h"
#include "engine/core/SceneManager.h"

int WorldStartLoader::LoadAround(Vector3 point) {
    int asked = 0;
    for (const auto& sub : WorldLayout::kSubScenes) {
        const float d = std::hypot(point.x - sub.centre.x, point.z - sub.centre.z);
        // Height plays no part; a point exactly on the rim counts as outside.
        if (d >= static_cast<float>(sub.radius)) continue;
        if (SceneManager::GetSceneByName(sub.name).IsValid()) continue;  // loaded or on its way
        SceneManager::LoadScene(sub.name, LoadSceneMode::Additive);
        ++asked;
    }
    // Zero can also mean that every sub-scene in reach was already there.
    return asked;
}
