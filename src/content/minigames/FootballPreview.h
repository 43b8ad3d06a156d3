#pragma once

// A scene for looking at the football match (`korvath --scene "Football Preview"
// --screenshot F --frames N`), at build index 116: the pitch on a green of its own under the
// afternoon sky, the match under way, seen from behind the player's footballer.

namespace FootballPreview {

inline constexpr int kBuildIndex = 116;
inline constexpr const char* kName = "Football Preview";

void Register();

}  // namespace FootballPreview
