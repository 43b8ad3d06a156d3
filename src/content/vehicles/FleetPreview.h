#pragma once

// The fleet lined up in a car park for a look at every model side by side
// (`korvath --scene NAME --screenshot F --frames N`):
//   "Fleet Preview"         the phone's order cars in two staggered rows, from above the kerb
//   "Fleet Garage Preview"  the garage's special entries (cyber truck, cart, tank, delivery
//                           car, taxi) and a row of colour variants

namespace FleetPreview {

inline constexpr int kOrdersIndex = 65;
inline constexpr const char* kOrdersName = "Fleet Preview";
inline constexpr int kGarageIndex = 66;
inline constexpr const char* kGarageName = "Fleet Garage Preview";

void Register();

// The garage ids each scene lines up, front row first.
const int* OrderIds(int& count);
const int* GarageIds(int& count);

}  // namespace FleetPreview
