#pragma once

// Scenes for looking at the phone-service stand-ins as a player sees them, over the demo
// field (`korvath --scene NAME --screenshot F --frames N`):
//   "Controls Preview"      the two on-screen sticks, fire, jump and crouch, a top banner;
//                           for a still (a screenshot or a headless run) two thumbs hold
//                           both sticks and the fire button
//   "Advert Preview"        the placeholder rewarded video, counting down
//   "Interstitial Preview"  the placeholder interstitial
struct AppOptions;

namespace PreviewScenes {

inline constexpr int kControlsIndex = 22;
inline constexpr int kAdvertIndex = 23;
inline constexpr int kInterstitialIndex = 24;
inline constexpr const char* kControlsName = "Controls Preview";
inline constexpr const char* kAdvertName = "Advert Preview";
inline constexpr const char* kInterstitialName = "Interstitial Preview";

void Register(const AppOptions& options);

void BuildControls(bool scriptedThumbs);
void BuildAdvert(bool rewarded);

}  // namespace PreviewScenes
