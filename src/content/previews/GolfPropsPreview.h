#pragma once

// Scenes for looking at the golf tee and the moving props (`korvath --scene NAME
// --screenshot F --frames N`), at build indices 120 and 121:
//   "Golf Preview"          the player at the tee on the hill starts the mini-game; the camera
//                           flies in from the hole and settles, he turns the aim a little and
//                           swings at 5 s; the camera then follows the ball down the fairway
//   "Street Props Preview"  the player on the city's north edge street by the fairground,
//                           looking at the Ferris wheel, with the billboards beside the street
//                           turned to him
//   "Golf Walk-up Preview"  (152) the player on the fairway below the tee facing up the hill,
//                           nothing else done for him: for a scripted round

namespace GolfPropsPreview {

inline constexpr int kGolfIndex = 120;
inline constexpr const char* kGolfName = "Golf Preview";
inline constexpr int kStreetIndex = 121;
inline constexpr const char* kStreetName = "Street Props Preview";
inline constexpr int kWalkUpIndex = 152;
inline constexpr const char* kWalkUpName = "Golf Walk-up Preview";

void Register();

}  // namespace GolfPropsPreview
