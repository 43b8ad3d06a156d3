#pragma once

// The menu scene's 3D set: the rooftop at dusk with the two heroes and a car, the city
// behind, the tinted sky and the menu music. The menu's camera drifts around its rest pose.
//
// Built on every return to the menu, so it stays cheap: one merged batch for the roof and the
// skyline (a handful of draws), two humanoids, a car shell without physics and one music loop
// that the sound library keeps for the run.

#include <array>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class AudioSource;
class GameObject;
class Material;
class Transform;

namespace MenuSet {

inline constexpr float kRoofHeight = 46.f;            // metres above the street
inline constexpr Vector3 kCameraRest{0.f, 47.6f, 0.f};   // world position at rest
inline constexpr Vector3 kCameraEuler{-1.f, 0.f, 0.f};   // degrees: level, towards the city (+z)
inline constexpr float kDuskHour = 19.6f;             // the hour the lit windows and lamps show

struct Built {
    Transform* camera = nullptr;     // the menu camera, at its rest pose
    std::shared_ptr<Material> sky;   // the sky material; MenuUI sets its "_Tint"
    Color skyTint = Color::white;    // the tint MenuUI gives the sky at start (its overhead colour)
    AudioSource* music = nullptr;    // the menu music, playing
    std::array<GameObject*, 2> heroes{};  // hero 0 and hero 1, idling on the roof
    GameObject* car = nullptr;       // parked beside them
};

// Builds the set into the scene being loaded.
Built Build();

// "Menu Set" (`korvath --scene "Menu Set" --screenshot F --frames N`): the set alone, without
// the menu's canvas.
inline constexpr int kPreviewBuildIndex = 58;
inline constexpr const char* kPreviewName = "Menu Set";
void RegisterPreview();

}  // namespace MenuSet
