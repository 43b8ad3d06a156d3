#pragma once

// Scene 2, the single-player world: the base scene (terrain, sea, sky, sun, the director and
// the named anchors) and its streamed sub-scenes, registered by name with build indices of
// their own (WorldLayout::kSubScenes).

#include <optional>

#include "content/world/PosedCamera.h"

namespace WorldScene {

inline constexpr int kBuildIndex = 2;
inline constexpr const char* kName = "World";
inline constexpr const char* kCameraName = "Main Camera";

// Registers scene 2 and every sub-scene.
void Register();
// Builds the base scene into the scene being built (or the active one).
void BuildBase();
// Builds sub-scene `index` (by streaming index) into the scene being built.
void BuildSubScene(int index);

// A fixed camera pose the world holds its main camera at (checks and screenshots); the
// sub-scenes around it are brought in instead of those around the first hero.
void SetCameraPose(std::optional<CameraPose> pose);

}  // namespace WorldScene
