#pragma once

// The networked player's third-person body graph and its face graph.
//
// Body: the base layer (IK pass on) walks on "fwd"/"strafe" (idle, run, back, strafe left
// and right), crouches and lies prone on "Crouch"/"Prone", plays "Jump" and "Turn", and the
// dances on "Dance" with "DanceId" 0-2. Layer 1, "Upper Body" (spine up), holds the gun:
// "HasRifle", "IsAiming", and the one-shot "ShootR", "Reload", "Slap", "TossG" and "Hit";
// a dance silences it by its weight. Face: trigger "Speak" moves the mouth.

#include <memory>

class AnimatorController;

namespace MPBodyGraph {

inline constexpr int kUpperBodyLayer = 1;
inline constexpr float kDanceSeconds = 3.5f;  // a dance state hands back to idle after this

std::shared_ptr<AnimatorController> Body();
// The face: "Mouth" below the animated object opens and closes on "Speak".
std::shared_ptr<AnimatorController> Face();

}  // namespace MPBodyGraph
