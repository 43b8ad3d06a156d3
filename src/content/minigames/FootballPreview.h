#pragma once

// A scene for looking at the football match (`korvath --scene "Football Preview"
// --screenshot F --frames N`), at build index 116: the pitch on a green of its own under the
// afternoon sky, the match under way, seen from behind the player's footballer; and
// "Football Match Preview" at 117: the world, the player walked up to the town's pitch and
// the match started from the HUD as a player would.

namespace FootballPreview {

inline constexpr int kBuildIndex = 116;
inline constexpr const char* kName = "Football Preview";
inline constexpr int kWorldIndex = 117;
inline constexpr const char* kWorldName = "Football Match Preview";

void Register();

}  // namespace FootballPreview
