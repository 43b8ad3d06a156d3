#pragma once

// A scene for looking at the football match (`korvath --scene "Football Preview"
// --screenshot F --frames N`), at build index 116: the pitch on a green of its own under the
// afternoon sky, the match under way, seen from behind the player's footballer; and
// "Football Match Preview" at 117: the world, the player walked up to the town's pitch and
// the match started from the HUD as a player would; and "Football Walk-up" at 150: the world
// with the player on the road south of the pitch, facing it, for a script to walk him up,
// start the match from the prompt, play it and leave.

namespace FootballPreview {

inline constexpr int kBuildIndex = 116;
inline constexpr const char* kName = "Football Preview";
inline constexpr int kWorldIndex = 117;
inline constexpr const char* kWorldName = "Football Match Preview";
inline constexpr int kWalkIndex = 150;
inline constexpr const char* kWalkName = "Football Walk-up";

void Register();

}  // namespace FootballPreview
