#pragma once

// A scene for looking at terrain layers and world sprites (`korvath --scene "Ground Preview"
// --screenshot F --frames N`): a small valley whose ground is painted by its layers (meadow,
// field, rock on the ridge, a beach by a pond, a street across it), three faces whose sprite
// eyes blink and whose mouths differ, and a marker sprite that turns to the camera.
namespace GroundPreview {

inline constexpr int kBuildIndex = 27;
inline constexpr const char* kName = "Ground Preview";

void Register();
void Build();

}  // namespace GroundPreview
