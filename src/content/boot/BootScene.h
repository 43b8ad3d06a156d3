#pragma once

// Scene 0: the boot object that lives for the whole run. It carries the loading screen, the
// cross-scene state and the advert wrapper, keeps itself across scene loads and opens the
// main menu.

namespace BootScene {
inline constexpr int kBuildIndex = 0;
inline constexpr const char* kName = "Boot";
inline constexpr const char* kObjectName = "Boot";

void Register();
}  // namespace BootScene
