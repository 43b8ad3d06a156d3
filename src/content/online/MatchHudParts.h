#pragma once

// The match HUD's builders by area (used by MatchHud.cpp's Build only): each places its
// widgets on the canvas and wires them into the HUD, as the editor would.

#include <memory>

class AnimatorController;
class GameObject;
class MPUIManager;
class Sprite;
class Text;

namespace MatchHudParts {
// MatchHudControls.cpp: the on-foot controls (stick, look area, fire, aim, jump, crouch,
// prone, reload, speak, dance, chat, map, pause), the weapon bar, the health bar, the
// crosshairs and the layout editor panel.
void Controls(GameObject* canvas, MPUIManager& ui);
void Crosshairs(GameObject* canvas, MPUIManager& ui);
void Vitals(GameObject* canvas, MPUIManager& ui);
// MatchHudScreens.cpp: the kill feed, badges, action text, eliminated banner, damage labels,
// attacker arrows, respawn panel, pause screen, final scores and the screen effects.
void Feed(GameObject* canvas, MPUIManager& ui);
void Screens(GameObject* canvas, MPUIManager& ui);
// MatchHudChat.cpp: the chat panel (lines, input, send) and its button's unread mark.
void Chat(GameObject* canvas, MPUIManager& ui);
// MatchHudVehicles.cpp: the car, helicopter and plane control sets (the city's), with the
// pedal values (MobileInput) beside the HUD for the driven car to read.
void VehicleControls(GameObject* canvas, MPUIManager& ui);
// MatchHudMap.cpp: the full map with the player's marker, zoom and locate, and the context
// buttons (drive, money, gun, ammo, grab, door, interact) and the earned-money text.
void FullMap(GameObject* canvas, MPUIManager& ui);
// The minimap's three map pictures (placeholders until the maps are drawn), on `map`.
void MapPictures(GameObject* map, MPUIManager& ui);
// MatchHudAnimator.cpp: every parameter the HUD and its screens set, on unscaled time.
std::shared_ptr<AnimatorController> Animator();

// Dark ink on a gold face reads cleanly without the small labels' dark rim.
void NoRim(Text* t);

// Paths from the canvas that the animator drives.
inline constexpr const char* kFootControls = "FPS Controls";
inline constexpr const char* kCrosshairs = "Crosshairs";
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kFinalScores = "Final Scores";
inline constexpr const char* kDead = "Dead";
inline constexpr const char* kEliminated = "Eliminated";
inline constexpr const char* kBadges = "Badges";
inline constexpr const char* kAction = "Action Text";
inline constexpr const char* kHurt = "Hurt";
inline constexpr const char* kFlash = "Flash";
inline constexpr const char* kNotification = "Notification";
}  // namespace MatchHudParts
