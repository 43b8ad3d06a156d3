#pragma once

// One queued input event, as InputFeed records it for the next frame's InputState.

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct InputEvent {
    enum class Kind {
        PointerDown, PointerMove, PointerUp, PointerCancel,
        MouseMove, MouseDelta, MouseButton, Wheel,
        Key, Text, ReleaseAll,
        GyroAvailable, AccelerometerAvailable, GyroAttitude, GyroRate, GyroRateUnbiased,
        GyroGravity, GyroUserAcceleration, Accelerometer,
    };

    Kind kind = Kind::MouseMove;
    int id = 0;            // finger id or mouse button
    bool down = false;     // key and button state; availability flags
    KeyCode key = KeyCode::None;
    Vector2 pos;           // pixels, bottom-left origin; wheel and deltas use it too
    Vector3 vec;           // sensor readings
    Quaternion rotation;   // gyro attitude
    std::string text;      // typed UTF-8
};
