#pragma once

// A scene for looking at crash damage as a player sees it
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Crash Damage Preview"  the saloon on a street by day after a head-on hit and a blow on
//                           its left side: crumpled nose, broken headlights and windscreen,
//                           the bonnet up on its hinge and the left door hanging open
//                           (settled from about frame 120 on)
//   "Crash Damage Night Preview"  the same street at night, headlights on, after a softer
//                           knock on the right front corner and the blow on the left door:
//                           the right headlight broken and dark, the left one lit
//   "Crash Damage Chase View"  the day scene from where the chase camera rides, behind
//                           and above the car: the left door hanging open

namespace CarDamagePreview {

inline constexpr int kIndex = 177;  // clear of the world's streamed sub-scenes (30-37) and the other previews
inline constexpr const char* kName = "Crash Damage Preview";
inline constexpr int kNightIndex = 178;
inline constexpr const char* kNightName = "Crash Damage Night Preview";
inline constexpr int kChaseIndex = 179;
inline constexpr const char* kChaseName = "Crash Damage Chase View";

void Register();

}  // namespace CarDamagePreview
