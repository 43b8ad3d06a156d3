#pragma once

// A sample heads-up display over the demo field, for looking at the UI toolkit as the game
// will use it: the player card with health and armour bars and money, wanted stars, a
// minimap, the mission banner with a timer, a coloured message, the crosshair, the stick, the
// action buttons with a cooldown ring, and a zoom slider. `korvath --scene "UI Test"
// --screenshot hud.png --frames 3` draws it.
namespace UiTestCanvas {

inline constexpr int kBuildIndex = 21;
inline constexpr const char* kName = "UI Test";

void Register();
void Build();

}  // namespace UiTestCanvas
