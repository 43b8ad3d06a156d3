#pragma once

// A scene for looking at the helicopter in the world (`korvath --scene "Heli Preview"
// --screenshot F --frames N`): the player's helicopter cruising over the city centre at
// about 60 m, seen through its camera, with the helicopter panel. "Heli Pad Preview" is the
// world on foot without the first-run card, for looking at the parked helicopters with
// `--camera`.

namespace HeliPreview {

inline constexpr int kIndex = 90;
inline constexpr const char* kName = "Heli Preview";
inline constexpr int kPadIndex = 91;
inline constexpr const char* kPadName = "Heli Pad Preview";

void Register();

}  // namespace HeliPreview
