#pragma once

// A scene for looking at the saloon as it stands on its springs on a city street
// (`korvath --scene "Saloon Preview" --screenshot F --frames N`): the front wheels are
// steered to the left so the steering, hubs and arms show.

namespace VehiclePreview {

inline constexpr int kSaloonIndex = 42;
inline constexpr const char* kSaloonName = "Saloon Preview";

void Register();
void Build();

}  // namespace VehiclePreview
