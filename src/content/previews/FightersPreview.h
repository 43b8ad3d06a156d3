#pragma once

// Scenes for looking at the city's fighters (`korvath --scene NAME --screenshot F --frames N`):
//   "Fighters Preview"     the officers, the heavy officer, zombies and the bat gangster side
//                          by side on a lawn, each in one of its fighting clips
//   "Gang Charge Preview"  the world, with its first zombie gang staged on the avenue north
//                          of the first hero's corner and charging the player

namespace FightersPreview {

inline constexpr int kLineupIndex = 60;
inline constexpr int kChargeIndex = 61;
inline constexpr const char* kLineupName = "Fighters Preview";
inline constexpr const char* kChargeName = "Gang Charge Preview";

void Register();
void BuildLineup();
void BuildCharge();

}  // namespace FightersPreview
