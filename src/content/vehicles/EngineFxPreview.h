#pragma once

// Scenes for looking at a car's engine and tyre effects as a player sees them
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Boost Preview"     the saloon pulling away down a street at sunset with the boost held,
//                       seen from behind its tailpipe: flames from about frame 90 on
//   "Rim Glow Preview"  the saloon at night in a lamp-lit car park, its front right tyre
//                       burst, circling so the bare rim glows as it slides and scrapes
//                       (glowing from about frame 150 on, still in the car park at 300)

namespace EngineFxPreview {

inline constexpr int kBoostIndex = 52;
inline constexpr const char* kBoostName = "Boost Preview";
inline constexpr int kRimGlowIndex = 53;
inline constexpr const char* kRimGlowName = "Rim Glow Preview";

void Register();

}  // namespace EngineFxPreview
