#pragma once

// A scene for looking at crash damage as a player sees it
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Crash Damage Preview"  the saloon on a street by day after a head-on hit and a blow on
//                           its left side: crumpled nose, broken headlights and windscreen,
//                           the bonnet up on its hinge and the left door hanging open
//                           (settled from about frame 120 on)

namespace CarDamagePreview {

inline constexpr int kIndex = 177;  // clear of the world's streamed sub-scenes (30-37) and the other previews
inline constexpr const char* kName = "Crash Damage Preview";

void Register();

}  // namespace CarDamagePreview
