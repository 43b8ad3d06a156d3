#pragma once

// The game's quality levels, 0 to 9. The settings menu picks levels 5 to 9 (its quality
// buttons 0 to 4 plus five); 0 to 4 are the same steps for desktops.
namespace GraphicsQuality {
// Installs the table and selects the default level.
void Register();
// The level a fresh install starts at (a mid-range phone).
constexpr int kDefaultLevel = 7;
}  // namespace GraphicsQuality
