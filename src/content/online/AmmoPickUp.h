#pragma once

// The ammunition pick-up the master drops where a player fell ("Ammo Pick Up"): an olive
// crate stencilled with rounds, turning and bobbing over a soft glow on the ground, lit by its
// own small lamp. Its root holds the network view, the pick-up's life and the trigger tagged
// "Ammo" that a living player walks into.

class GameObject;

namespace AmmoPickUp {

inline constexpr float kLifeTime = 10.f;       // seconds each copy lives before it asks to go
inline constexpr float kTriggerSize = 1.4f;    // edge of the trigger cube, metres
inline constexpr float kTurnSeconds = 4.f;     // one full turn of the crate
inline constexpr float kBobHeight = 0.12f;     // the crate's rise above its rest, metres

// The template's object (active), as the registry builds it.
GameObject* Build();

}  // namespace AmmoPickUp
