#pragma once

// The named axes and buttons of the keyboard and mouse ("Horizontal", "Mouse X", "Jump",
// "Fire1", ...): one table row per name, read through Input::GetAxis and GetButton. A key
// row's smoothed value moves toward its target at `sensitivity` units per second and back
// to rest at `gravity`; with `snap`, pressing the opposite direction first jumps to 0.
// A name may be read as a button (held while any of its keys is held) or as an axis.

#include <array>
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"

enum class AxisSource { Keys, MouseX, MouseY, Wheel };

struct InputAxis {
    std::string_view name;
    std::array<KeyCode, 3> positive{};   // None entries are unused
    std::array<KeyCode, 3> negative{};
    AxisSource source = AxisSource::Keys;
    float sensitivity = 3.f;   // keys: units per second; mouse: value per pixel or notch
    float gravity = 3.f;       // keys: units per second back to 0
    bool snap = true;
};

class InputAxes {
public:
    static std::span<const InputAxis> All();
    // Index into All(), or -1 for a name no row has.
    static int Find(std::string_view name);
};
