#pragma once

// Scenes for looking at the car camera in the world (`korvath --scene NAME --screenshot F
// --frames N`): a sports car driving north up the main avenue towards the city centre with the
// car HUD, seen through the chase rig.
//   "Chase Cam Preview"               the chase view
//   "Chase Cam First Person Preview"  from the driver's seat
//   "Chase Cam Top Down Preview"      from high above
//   "Chase Cam Boost Preview"         boosting at speed: wide view and speed lines

namespace ChaseCamPreview {

inline constexpr int kChaseIndex = 70;
inline constexpr const char* kChaseName = "Chase Cam Preview";
inline constexpr int kFirstPersonIndex = 71;
inline constexpr const char* kFirstPersonName = "Chase Cam First Person Preview";
inline constexpr int kTopDownIndex = 72;
inline constexpr const char* kTopDownName = "Chase Cam Top Down Preview";
inline constexpr int kBoostIndex = 73;
inline constexpr const char* kBoostName = "Chase Cam Boost Preview";

void Register();

}  // namespace ChaseCamPreview
