#pragma once

// Looks at the match's guns without a room. "Match Rifle Preview", "Match Pistol Preview" and
// "Match Launcher Preview": the local player's first-person view in the yard with that gun
// drawn and the match HUD's weapon bar filled. "Match Gun Rack Preview": all fifteen body
// models side by side with their weapon pictures. About 60 frames shows the gun settled
// (`korvath --scene "Match Rifle Preview" --screenshot F --frames 60`).

namespace GunsPreview {

inline constexpr int kRifleIndex = 128;
inline constexpr const char* kRifleName = "Match Rifle Preview";
inline constexpr int kPistolIndex = 129;
inline constexpr const char* kPistolName = "Match Pistol Preview";
inline constexpr int kLauncherIndex = 130;
inline constexpr const char* kLauncherName = "Match Launcher Preview";
inline constexpr int kRackIndex = 131;
inline constexpr const char* kRackName = "Match Gun Rack Preview";

void Register();

}  // namespace GunsPreview
