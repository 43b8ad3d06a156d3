#pragma once

// Scene 9, the online match: the director, the match HUD, the room, the map, the sound bank
// and a button that leaves.

namespace MatchScene {
inline constexpr int kBuildIndex = 9;
inline constexpr const char* kName = "OnlineMatch";

void Register();
// The match's director and HUD, as every build of scene 9 has them (the match test bed
// builds them into its own plain scene 9).
void BuildDirectorAndHud();
}  // namespace MatchScene
