#pragma once

// The menu scene's 3D set: the rooftop at dusk with the two heroes and a car, the city
// behind, the tinted sky and the menu music. The menu's camera drifts around its rest pose.

#include <memory>

#include "engine/math/Color.h"

class AudioSource;
class Material;
class Transform;

namespace MenuSet {
struct Built {
    Transform* camera = nullptr;     // the menu camera, at its rest pose
    std::shared_ptr<Material> sky;   // the sky material; MenuUI sets its "_Tint"
    Color skyTint = Color::white;    // the tint MenuUI gives the sky at start
    AudioSource* music = nullptr;    // the menu music, playing
};

// Builds the set into the scene being loaded.
Built Build();
}  // namespace MenuSet
