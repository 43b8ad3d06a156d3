#pragma once

// The renderer's show scene: a red box at the centre of a sunny field with a few lit shapes,
// a burst of sparks, a glowing ring line and a sphere that leaves a trail, under a gradient
// sky with soft fog. No text. The pixel tests read fixed points of its frame, so the camera,
// the box and the light are placed here once and read back by the tests through Find.
namespace DemoScene {

inline constexpr int kBuildIndex = 20;
inline constexpr const char* kName = "Demo";
// Object names the tests look up.
inline constexpr const char* kCameraName = "Demo Camera";
inline constexpr const char* kBoxName = "Red Box";
inline constexpr const char* kGroundName = "Ground";
inline constexpr const char* kSunName = "Sun";

// Registers the scene under kBuildIndex and kName.
void Register();
// Builds the scene's objects into the scene being built (or the active one).
void Build();

}  // namespace DemoScene
