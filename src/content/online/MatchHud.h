#pragma once

// The match scene's HUD canvas with its MPUIManager, phone landscape at 1280 x 720 canvas
// units (scaled to the window): on-foot controls, weapon bar, health, crosshairs, the
// scoreboard, standing, minimap, clock, ping, feed, banners and the pause, respawn and
// results screens, with the animator that plays them. Sources: MatchHud.cpp (corners and
// Build), MatchHudControls.cpp, MatchHudScreens.cpp, MatchHudAnimator.cpp, MatchHudArt.cpp.

class GameObject;
class MPUIManager;

namespace MatchHud {
inline constexpr const char* kNotice = "Notice";  // the notice card, from the canvas
inline constexpr const char* kBanner = "Banner";  // the message banner, from the canvas
inline constexpr const char* kMapPictures = "Map Pictures";  // the minimap's first child

MPUIManager* Build();
// The disconnection camera's screen: a card and the button back to the main menu.
void DisconnectionScreen(GameObject* camera);
}  // namespace MatchHud
