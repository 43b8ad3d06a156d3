#pragma once

// Scenes for looking at the zombie mode and the sleep scene in the world
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Zombie Mode Preview"  the lever pulled once the world is up, the player down the path
//                          from the nearest spawn point, the count-down running and the
//                          horde coming from that point
//   "Sleep Preview"        the player by the first bed, asleep a moment after the world is up

namespace PropsPreview {

inline constexpr int kZombieModeIndex = 38;
inline constexpr int kSleepIndex = 39;
inline constexpr const char* kZombieModeName = "Zombie Mode Preview";
inline constexpr const char* kSleepName = "Sleep Preview";

void Register();

}  // namespace PropsPreview
