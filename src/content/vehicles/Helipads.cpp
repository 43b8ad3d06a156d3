/*
 * Parks a helicopter on a pad when the pad's sub-scene loads. The spawner subscribes on waking,
 * matches the loaded scene's name against the fixed table and has Place build the helicopter.
 */
#include "content/vehicles/Helipads.h"

#include "content/vehicles/Helicopter.h"
#include "content/world/WorldLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Helipads {

const std::vector<Pad>& All() {
    static const std::vector<Pad> pads = {
        {WorldLayout::kSubScenes[0].name, WorldLayout::kCityHelipad, 0.f},
        {WorldLayout::kSubScenes[WorldLayout::kIsland].name, WorldLayout::kBaseHelipad, 270.f},
    };
    return pads;
}

// A few centimetres up, so the skids settle onto the pad.
GameObject* Place(const Pad& pad) { return Helicopter::Build(pad.at + Vector3(0.f, 0.03f, 0.f), pad.yaw); }

}  // namespace Helipads

void HelipadSpawner::Awake() {
    token_ = SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode) {
        const std::string name = scene.name();
        // A sub-scene that streams in again must not get a second helicopter.
        if (placed_.count(name)) return;
        for (const Helipads::Pad& pad : Helipads::All()) {
            if (name != pad.scene) continue;
            placed_.insert(name);
            Helipads::Place(pad);
        }
    });
}

void HelipadSpawner::OnDestroy() {
    // The callback holds this object, so it must be removed; at shutdown there may be no engine
    // left to ask.
    if (Engine::Current()) SceneManager::sceneLoaded().Remove(token_);
}
