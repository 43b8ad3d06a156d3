#pragma once

// Scenes for looking at stunt scoring in the world (`korvath --scene NAME --screenshot F
// --frames N`), driven through the director and the HUD and seen through the chase rig:
//   "Stunt Park Jump Preview"   a garage car in stunt mode up the park's launch ramp, tilted
//                               forward in the air for a front flip, landing and braking
//   "Stunt Park Drift Preview"  the same car sliding round the drift square's cones
//   "Stunt Park Seat"           the car on the launch lane with the player at the wheel and
//                               nothing driving it: the HUD's pedals and buttons and the
//                               phone's tilt (or a --script) do
//   "Stunt Park Drift Seat"     the same at the drift square

namespace StuntParkPreview {

inline constexpr int kJumpIndex = 108;
inline constexpr const char* kJumpName = "Stunt Park Jump Preview";
inline constexpr int kDriftIndex = 109;
inline constexpr const char* kDriftName = "Stunt Park Drift Preview";
inline constexpr int kSeatIndex = 156;
inline constexpr const char* kSeatName = "Stunt Park Seat";
inline constexpr int kDriftSeatIndex = 157;
inline constexpr const char* kDriftSeatName = "Stunt Park Drift Seat";

void Register();

}  // namespace StuntParkPreview
