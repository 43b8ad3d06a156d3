#pragma once

// Scene 1, the main menu: the rooftop set at dusk behind the menu's canvas, run by MenuUI.

namespace MenuScene {
inline constexpr int kBuildIndex = 1;
inline constexpr const char* kName = "MainMenu";

void Register();
}  // namespace MenuScene
