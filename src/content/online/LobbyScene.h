#pragma once

// Scene 10, the online menu: the lobby's panels (name, map, mode, play, private rooms, the
// ping panel, the region widget, the join, connection, error and server-switch windows)
// around MPMenuUI and RegionManager.

namespace LobbyScene {
inline constexpr int kBuildIndex = 10;
inline constexpr const char* kName = "OnlineMenu";

void Register();
}  // namespace LobbyScene
