#pragma once

// The world's per-layer draw distances: the presets each quality level picks (everything, and
// the small props on layers 14-17, nearest first) and the cameras that use them.

class GameObject;
class PerLayerCulling;

namespace DrawDistances {

inline constexpr int kSmallPropLayers[4] = {14, 15, 16, 17};
inline constexpr const char* kSmallPropLayerNames[4] = {"Tiny Props", "Small Props", "Street Props", "Big Props"};
inline constexpr float kSceneDefault = 1500.f;  // metres: the cameras' far clip before any preset

// Names the small props' layers.
void NameLayers();
// Puts the draw distances on a main camera's object.
PerLayerCulling* Attach(GameObject* camera);

}  // namespace DrawDistances
