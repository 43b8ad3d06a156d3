#pragma once

// "Characters Preview" (`korvath --scene "Characters Preview" --screenshot F --frames N`):
// the humanoid in its builds and clothes side by side on a lawn, each doing something of
// its own: waving, walking, dancing, looking at the camera, shambling, talking, phoning.

namespace CharacterLineup {

inline constexpr int kBuildIndex = 42;
inline constexpr const char* kName = "Characters Preview";

void Register();
void Build();

}  // namespace CharacterLineup
