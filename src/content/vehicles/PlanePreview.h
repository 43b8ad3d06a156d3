#pragma once

// Scenes for looking at the aeroplane in the world (`korvath --scene NAME --screenshot F
// --frames N`), flown by the player through the director with the plane panel:
//   "Plane Flight Preview"  cruising east over the island at 90 m, from the locked camera
//   "Plane Runway Preview"  sitting on the airfield's runway, engine idling

namespace PlanePreview {

inline constexpr int kFlightIndex = 92;
inline constexpr const char* kFlightName = "Plane Flight Preview";
inline constexpr int kRunwayIndex = 93;
inline constexpr const char* kRunwayName = "Plane Runway Preview";

void Register();

}  // namespace PlanePreview
