#pragma once

// Scenes for looking at skid marks and car lamps (`korvath --scene NAME --screenshot F
// --frames N`), at build indices 146 and 147 (30-37 are the world's sub-scenes):
//   "Skid Marks Preview"  the player in the muscle car on the city avenue: up to speed, a
//                         handbrake turn, then straight on; its tyres lay marks and smoke
//   "Car Lamps Preview"   four traffic cars parked across the avenue showing their lamps: full
//                         beam, brake lights with the left blinker, reverse lights, and the
//                         headlights of a car whose left lamp is broken (best with
//                         --time-of-day 22 and --camera)

namespace MarksPreview {

inline constexpr int kSkidIndex = 146;
inline constexpr const char* kSkidName = "Skid Marks Preview";
inline constexpr int kLampsIndex = 147;
inline constexpr const char* kLampsName = "Car Lamps Preview";

void Register();

}  // namespace MarksPreview
