#include "content/online/MatchPreviewKit.h"

#include "content/online/MatchHud.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace MatchPreviewKit {

MatchWorld::Built Scenery(int mapId) {
    MatchScene::Sky();
    MatchSounds::Build();
    MatchWorld::Built world = MatchWorld::Build();
    if (mapId >= 0 && mapId < static_cast<int>(world.mapPrefabs.size()) && world.mapPrefabs[static_cast<std::size_t>(mapId)]) {
        Object::Instantiate(*world.mapPrefabs[static_cast<std::size_t>(mapId)], Vector3::zero, Quaternion::identity);
    }
    MatchHud::Build();
    return world;
}

Vector3 Ground(Vector3 at, float above) {
    if (auto hit = Physics::Raycast(at + Vector3(0.f, above, 0.f), Vector3::down, above * 2.f)) return hit->point;
    return at;
}

Camera* Watcher(Vector3 from, Vector3 at, float fieldOfView) {
    GameObject* eye = GameObject::Create("Watcher Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(at - from));
    return eye->AddComponent<Camera>([fieldOfView](Camera& c) {
        c.fieldOfView = fieldOfView;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 1500.f;
        c.depth = 5.f;  // over the match's own cameras
    });
}

}  // namespace MatchPreviewKit
