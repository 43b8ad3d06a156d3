#pragma once

// Scenes for looking at the phone (`korvath --scene NAME --screenshot F --frames N`), at build
// indices 180-183, in the world with the hero on the north edge street:
//   "Phone Preview"          the phone out on its home screen
//   "Phone Car App Preview"  the vehicle app open
//   "Phone Camera Preview"   the camera app, facing the hero, focus on
//   "Phone Photo Preview"    the camera app; the shutter is pressed at 2.5 s and the viewer
//                            opens with the photo ("VrelSelfie.jpg" in the data folder)

namespace PhonePreview {

inline constexpr int kHomeIndex = 180;
inline constexpr const char* kHomeName = "Phone Preview";
inline constexpr int kCarAppIndex = 181;
inline constexpr const char* kCarAppName = "Phone Car App Preview";
inline constexpr int kCameraIndex = 182;
inline constexpr const char* kCameraName = "Phone Camera Preview";
inline constexpr int kPhotoIndex = 183;
inline constexpr const char* kPhotoName = "Phone Photo Preview";

void Register();

}  // namespace PhonePreview
