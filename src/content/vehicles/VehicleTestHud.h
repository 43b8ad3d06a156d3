#pragma once

// The developer screens of the vehicle test scenes, in the HUD's own look: the vehicle menu's
// panel (car buttons, chase buttons, driving toggles), its readout card (speed, gear or ratio,
// engine and boost bars, stunt score, steering mode), the frame counter with restart and
// camera buttons, and the plane pad's art and speed slider.

#include <memory>

class Button;
class GameObject;
class PerformanceStats;
class Slider;
class Sprite;
class Text;
class VehicleMenu;

namespace VehicleTestHud {

struct Menu {
    GameObject* canvas = nullptr;
    Button* camera = nullptr;  // cycles the camera rigs
    Text* cameraLabel = nullptr;
};

// The menu's canvas, wired to `menu` (its buttons, toggles and readouts) and `stats`.
Menu Build(VehicleMenu& menu, PerformanceStats& stats);

// The plane pad's pictures: a dark glass pad with a ring and four arrows, and a bright thumb.
std::shared_ptr<Sprite> PadSprite();
std::shared_ptr<Sprite> ThumbSprite();

struct PlaneHud {
    GameObject* canvas = nullptr;
    GameObject* padLayer = nullptr;  // where the pad draws itself
    Slider* speed = nullptr;
};
PlaneHud BuildPlaneHud(PerformanceStats& stats);

}  // namespace VehicleTestHud
