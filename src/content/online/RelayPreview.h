#pragma once

// Looks at what the others see of a player's shots, without a network:
// "Relay Fire Preview": another player in the yard firing his assault rifle at a wall, seen
// from beside him (muzzle flash, tracers, spent cases, sparks and holes on the wall), each
// shot replayed on his copy as his owner's hit relay would.
// "Relay Decal Preview": the same wall close up after a long burst: the ten holes the ring
// keeps, the oldest reused.
// "Own Burst Preview": the same yard and wall from the shooter's own eyes, the HUD's fire
// button held: the fire loop's muzzle flash, tracers and holes on the wall.
// About 40 frames catches the burst (`korvath --scene "Relay Fire Preview" --screenshot F
// --frames 40`).

namespace RelayPreview {

inline constexpr int kFireIndex = 56;
inline constexpr const char* kFireName = "Relay Fire Preview";
inline constexpr int kDecalIndex = 57;
inline constexpr const char* kDecalName = "Relay Decal Preview";

inline constexpr int kOwnIndex = 59;
inline constexpr const char* kOwnName = "Own Burst Preview";

void Register();

}  // namespace RelayPreview
