#pragma once

// Scenes for looking at the selfie camera (`korvath --scene NAME --screenshot F --frames N`),
// at build indices 184-186. In each the hero stands on the north edge street with the
// fairground behind him, the camera app's view on, focus on, and a voice playing into the
// microphone so the face talks:
//   "Selfie Preview"        Jack
//   "Selfie Richie Preview" Richie, zoomed in
//   "Selfie Photo Preview"  Jack; a photo is taken at 2.5 s and written to the data folder as
//                           the phone writes it ("VrelSelfie.jpg")

namespace SelfiePreview {

inline constexpr int kJackIndex = 184;
inline constexpr const char* kJackName = "Selfie Preview";
inline constexpr int kRichieIndex = 185;
inline constexpr const char* kRichieName = "Selfie Richie Preview";
inline constexpr int kPhotoIndex = 186;
inline constexpr const char* kPhotoName = "Selfie Photo Preview";

void Register();

}  // namespace SelfiePreview
