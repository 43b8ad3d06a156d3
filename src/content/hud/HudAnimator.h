#pragma once

// The HUD animator's graph: one layer per screen or effect, switched by the parameters the
// HUD sets by name. Curves address the HUD's widgets by the paths below (from the canvas).

#include <memory>

class AnimatorController;

namespace HudPaths {
inline constexpr const char* kFootControls = "FPS Controls";
inline constexpr const char* kCrosshairs = "Crosshairs";
inline constexpr const char* kPowerLabel = "Power Label";
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr const char* kGameOverLine = "Game Over/Line";
// The vehicle panels the game-over screen also covers.
inline constexpr const char* kVehiclePanels[] = {"Car Controls", "Heli Controls", "Plane Controls"};
inline constexpr const char* kDialogue = "Dialogue";
inline constexpr const char* kMission = "Mission";
inline constexpr const char* kBanner = "Banner";
inline constexpr const char* kAction = "Action Text";
inline constexpr const char* kNotification = "Notification";
inline constexpr const char* kNotificationTimer = "Notification/Timer/Fill";
inline constexpr const char* kHurt = "Hurt";
inline constexpr const char* kFlash = "Flash";
inline constexpr const char* kWeaponIcons = "FPS Controls/Weapon Switch/Gun";
// The dialogue box's and the mission status's resting and hidden y (the box anchored to the
// bottom edge, the status to the top).
inline constexpr float kDialogueIn = 28.f, kDialogueOut = -170.f;
inline constexpr float kMissionIn = -18.f, kMissionOut = 60.f;
// The notification card's resting and hidden x (anchored to the left edge).
inline constexpr float kNotificationIn = 20.f, kNotificationOut = -320.f;
}  // namespace HudPaths

namespace HudAnimator {
// Layer 11 holds the notification and its "NTimer" countdown state.
std::shared_ptr<AnimatorController> Create();
}  // namespace HudAnimator
