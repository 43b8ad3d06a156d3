#pragma once

// The object layers the vehicle set relies on. The world names them at start-up; wheels never
// cast against the first, and knocked-off wheels and parts live on the second.

namespace VehicleLayers {
inline constexpr int kIgnoreWheelCast = 9;
inline constexpr const char* kIgnoreWheelCastName = "Ignore Wheel Cast";
inline constexpr int kDetachablePart = 10;
inline constexpr const char* kDetachablePartName = "Detachable Part";
// Wheels' shot targets (the tyre-mark component puts each wheel on it).
inline constexpr int kWheel = 11;
inline constexpr const char* kWheelName = "Wheel";
}  // namespace VehicleLayers
