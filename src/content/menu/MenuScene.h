#pragma once

// Scene 1, the main menu: the city at night behind the title and a play button.

namespace MenuScene {
inline constexpr int kBuildIndex = 1;
inline constexpr const char* kName = "MainMenu";

void Register();
}  // namespace MenuScene
