#pragma once

// Where input enters the engine: the window back end, the scripted source and tests call
// these as events arrive; the current context's InputState queues them and turns them into
// the frame's state at the next BeginFrame, so everything fed between two frames is seen
// together by that frame's Update.
//
// Positions are screen pixels with the origin at the BOTTOM-LEFT corner, y up (flip the
// window system's top-left y before feeding). Finger ids are whatever the source uses; each
// id must go Down, then any Moves, then Up or Cancel. The mouse acts as touch 0 while no
// real touch has arrived; after the first PointerDown only real touches count as touches
// (so a back end must drop the mouse events its system synthesises from touches).
// Call with the engine context current on this thread; without one the call is dropped.

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class InputFeed {
public:
    // Touches.
    static void PointerDown(int fingerId, Vector2 pos);
    static void PointerMove(int fingerId, Vector2 pos);
    static void PointerUp(int fingerId, Vector2 pos);
    static void PointerCancel(int fingerId);

    // Mouse. button: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    static void MouseMove(Vector2 pos);
    // Raw motion in pixels (y up), for when the cursor is locked and the position stands
    // still; once any is fed, "Mouse X"/"Mouse Y" follow these instead of position changes.
    static void MouseDelta(Vector2 pixels);
    static void MouseButton(int button, bool down, Vector2 pos);
    // Wheel notches this event, positive away from the user.
    static void Wheel(float dy);

    // Keyboard. Auto-repeat must not be fed as new presses.
    static void Key(KeyCode key, bool down);
    // Typed text, UTF-8; collected into Input::inputString for the frame.
    static void TextInput(std::string_view utf8);
    // The window lost focus: every key, button and touch is let go.
    static void ReleaseAll();

    // Sensors, in device axes (x right, y up the screen, z out of the screen).
    static void GyroAvailable(bool available);
    static void AccelerometerAvailable(bool available);
    static void GyroAttitude(const Quaternion& attitude);
    // Radians per second. If the unbiased rate is never fed it reads the same as the rate.
    static void GyroRotationRate(const Vector3& radiansPerSecond);
    static void GyroRotationRateUnbiased(const Vector3& radiansPerSecond);
    // In g (1 = 9.81 m/s^2): gravity's direction, and the rest of the device's acceleration.
    static void GyroGravity(const Vector3& g);
    static void GyroUserAcceleration(const Vector3& g);
    // Accelerometer in g, gravity included: a phone lying face up reads (0, 0, -1).
    static void Accelerometer(const Vector3& g);
};
