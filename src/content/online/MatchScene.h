#pragma once

// Scene 9, the online match, as it stands until the match director: the room, the map and
// a button that leaves.

namespace MatchScene {
inline constexpr int kBuildIndex = 9;
inline constexpr const char* kName = "OnlineMatch";

void Register();
}  // namespace MatchScene
