#pragma once

// Looks at the match player's movement without a network:
// "Stance Preview": three other players in the yard, standing, crouched and lying down, as
// a player a few metres off sees them (their copies take each pose through the calls their
// owners send).
// "Arms Aim Preview", "Arms Pistol Aim Preview", "Arms Scope Preview": the local player's
// own view aiming the assault rifle, the pistol, and through the 4x sniper's scope.
// About 60 frames lets the poses settle (`korvath --scene "Stance Preview" --screenshot F
// --frames 60`).

namespace MovementPreview {

inline constexpr int kStanceIndex = 188;
inline constexpr const char* kStanceName = "Stance Preview";
inline constexpr int kAimIndex = 189;
inline constexpr const char* kAimName = "Arms Aim Preview";
inline constexpr int kPistolIndex = 190;
inline constexpr const char* kPistolName = "Arms Pistol Aim Preview";
inline constexpr int kScopeIndex = 191;
inline constexpr const char* kScopeName = "Arms Scope Preview";

void Register();

}  // namespace MovementPreview
