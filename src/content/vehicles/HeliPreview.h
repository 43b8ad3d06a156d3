#pragma once

// A scene for looking at the helicopter in the world (`korvath --scene "Heli Preview"
// --screenshot F --frames N`): the player's helicopter cruising over the city centre at
// about 60 m, seen through its camera, with the helicopter panel.

namespace HeliPreview {

inline constexpr int kIndex = 90;
inline constexpr const char* kName = "Heli Preview";

void Register();

}  // namespace HeliPreview
