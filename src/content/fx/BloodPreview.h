#pragma once

// "Blood Preview": the world, with blood on, where a person on the phone stands a few metres
// in front of the camera, takes a wound at 5 s and a fatal shot at 5.6 s, and lies as a
// ragdoll in its spreading pool from then on (`korvath --headless --scene "Blood Preview"
// --screenshot F --frames N`: about 305 frames shows the wound's spurt, 560 the corpse).

namespace BloodPreview {

inline constexpr int kBuildIndex = 63;
inline constexpr const char* kName = "Blood Preview";

void Register();
void Build();

}  // namespace BloodPreview
