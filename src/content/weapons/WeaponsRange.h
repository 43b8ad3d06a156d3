#pragma once

// Two small scenes for looking at the weapons as a player sees them
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Weapons Range"  the player at a firing range with the rifle: a burst at the concrete
//                    wall leaves a spread of holes; from frame 40 on the muzzle flash of the
//                    last shot is held on screen
//   "Blast Preview"  a grenade goes off among fences, a tree and a parked van at frame 30;
//                    frames 34 to 45 show the blast at its height
// Both have the world's HUD, effects and sound bank.

namespace WeaponsRange {

inline constexpr int kRangeIndex = 40;
inline constexpr int kBlastIndex = 41;
inline constexpr const char* kRangeName = "Weapons Range";
inline constexpr const char* kBlastName = "Blast Preview";

void Register();

}  // namespace WeaponsRange
