#pragma once

// Scene 2, the single-player world: the base scene (terrain, sea, sky, sun, the director with
// its streamer, and the named anchors) and its streamed sub-scenes, registered by name with build indices of
// their own (WorldLayout::kSubScenes).

#include <optional>

#include "content/world/PosedCamera.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace WorldScene {

inline constexpr int kBuildIndex = 2;
inline constexpr const char* kName = "World";

// Registers scene 2 and every sub-scene.
void Register();
// Builds the base scene into the scene being built (or the active one).
void BuildBase();
// Builds sub-scene `index` (by streaming index) into the scene being built.
void BuildSubScene(int index);

// The mainland's ground height at (x, z), metres (below kSeaLevel: sea); the map pictures
// draw their coast from it.
float LandHeight(float x, float z);

// The bake settings every sub-scene's navigation tiles share (one tile grid for the world).
NavMeshBuildSettings NavSettings();

// A fixed camera pose the world holds its main camera at (checks and screenshots); the first
// hero starts under it, so the sub-scenes around it are the ones streamed in.
void SetCameraPose(std::optional<CameraPose> pose);
std::optional<CameraPose> AskedCameraPose();  // the pose set above, for the preview scenes

}  // namespace WorldScene
