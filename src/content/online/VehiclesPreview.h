#pragma once

// The match's vehicles seen by the player in them, with the match HUD; no
// network. "Match Drive Preview": on Noob Town the local player gets into the saloon in the
// petrol station's bay and drives it up to Main Street with the car controls and the chase
// camera (about 150 frames). "Match Heli Preview": on Jack's Street he takes the helicopter
// off its pad and hovers over the yard with the helicopter controls (about 200 frames; a
// script pressing "Map Button" then opens the map with his marker).
//   korvath --scene "Match Drive Preview" --screenshot F --frames 150

namespace VehiclesPreview {

inline constexpr int kDriveIndex = 68;
inline constexpr const char* kDriveName = "Match Drive Preview";
inline constexpr int kHeliIndex = 75;
inline constexpr const char* kHeliName = "Match Heli Preview";

void Register();

}  // namespace VehiclesPreview
