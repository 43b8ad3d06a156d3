#include "content/menu/MenuSet.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace MenuSet {

// A bare camera until the set is dressed.
Built Build() {
    Built built;
    Camera* cam = GameObject::Create("Menu Camera")->AddComponent<Camera>([](Camera& c) {
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color::black;
    });
    built.camera = cam->transform();
    return built;
}

}  // namespace MenuSet
