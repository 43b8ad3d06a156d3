#pragma once

// "Match Vehicle Panels Preview": the match HUD on Jack's Street with the local player at the
// crossing, no network, stepping through the vehicle control sets a second and a half each:
// the car (nitro, hop, fire, stunt, reset, the speedometer at 87 km/h, the exit docked in
// its slot) from frame 0, the helicopter from 90 and the plane from 180, then on foot with
// the drive and pick-up buttons from 270 (`korvath --scene "Match Vehicle Panels Preview"
// --screenshot F --frames 60`, 150, 240 or 330). "Match Map Preview" is the full map opened
// on the local player (about 60 frames).

namespace VehiclePanelsPreview {

inline constexpr int kBuildIndex = 62;
inline constexpr const char* kName = "Match Vehicle Panels Preview";
inline constexpr int kMapIndex = 64;
inline constexpr const char* kMapName = "Match Map Preview";

void Register();

}  // namespace VehiclePanelsPreview
