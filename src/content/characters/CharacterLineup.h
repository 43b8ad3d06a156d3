#pragma once

#include "engine/math/Vector3.h"

// "Characters Preview" (`korvath --scene "Characters Preview" --screenshot F --frames N`):
// the humanoid in its builds and clothes side by side on a lawn, each doing something of
// its own: waving, walking, dancing, looking at the camera, shambling, talking, phoning.

namespace CharacterLineup {

inline constexpr int kBuildIndex = 42;
inline constexpr const char* kName = "Characters Preview";

void Register();
void Build();
// The lineup's lawn under a clear sky, its sun and a camera at `camera` looking at `lookAt`;
// other lineups stand their characters on the same stage.
void BuildStage(Vector3 camera, Vector3 lookAt);

}  // namespace CharacterLineup
