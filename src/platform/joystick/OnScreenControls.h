#pragma once

// Builds the joystick package's widgets under a canvas: a stick (a translucent ring base
// with a round handle, inside an invisible drag area) and round action buttons.
//
//   auto* move = OnScreenControls::CreateStick(hud, "Move Stick", {0, 0}, {260, 260},
//                                              "Horizontal", "Vertical");

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class GameObject;
class OnScreenButton;
class OnScreenStick;

class OnScreenControls {
public:
    // The drag area covers `area` (canvas units); its corner nearest `anchor` (a corner of
    // the canvas, {0, 0} lower left) sits `corner` units from it. The stick's base of
    // `diameter` sits at the area's centre.
    static OnScreenStick* CreateStick(GameObject* canvas, const std::string& name, Vector2 anchor,
                                      Vector2 corner, Vector2 area, float diameter,
                                      const std::string& horizontalAxis,
                                      const std::string& verticalAxis);
    // A round button of `diameter` holding virtual button `buttonName`, centred `position`
    // units from the `anchor` corner.
    static OnScreenButton* CreateButton(GameObject* canvas, const std::string& name,
                                        const std::string& label, const std::string& buttonName,
                                        Vector2 anchor, Vector2 position, float diameter,
                                        Color color);
};
