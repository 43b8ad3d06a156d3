#pragma once

// Scenes for looking at the saloon as it stands on its springs on a city street
// (`korvath --scene NAME --screenshot F --frames N`), its front wheels steered to the left:
//   "Saloon Preview"        the whole car from the front right
//   "Saloon Wheel Preview"  low by the front right wheel: hub, wishbone and damper in the arch
//   "Car Family Preview"    the truck, saloon, sports car and kart parked along the kerb
//   "Car Family Close Preview"  the same, low from ahead of the sports car and the kart
//   "Loose Wheel Preview"   the saloon with its front right wheel knocked off beside it

namespace VehiclePreview {

inline constexpr int kSaloonIndex = 44;
inline constexpr const char* kSaloonName = "Saloon Preview";
inline constexpr int kSaloonWheelIndex = 45;
inline constexpr const char* kSaloonWheelName = "Saloon Wheel Preview";

inline constexpr int kFamilyIndex = 46;
inline constexpr const char* kFamilyName = "Car Family Preview";
inline constexpr int kFamilyCloseIndex = 48;
inline constexpr const char* kFamilyCloseName = "Car Family Close Preview";
inline constexpr int kLooseWheelIndex = 47;
inline constexpr const char* kLooseWheelName = "Loose Wheel Preview";

void Register();
void Build(bool closeUp);

}  // namespace VehiclePreview
