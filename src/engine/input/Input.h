#pragma once

// What the game asks of the player's hands and the device's sensors, for the current
// engine context and this frame: touches, keys (held, down this frame, up this frame),
// the mouse, named axes and buttons, typed text, gyroscope and accelerometer.
//
// Named axes and buttons ("Horizontal", "Jump", "Fire1", ...) combine the keyboard and
// mouse bindings of InputAxes with the on-screen widgets' values in VirtualInput: an axis
// reads whichever of the two is pushed further, a button is held when either is. Asking
// for a name neither knows logs one error for that name and reads 0 / false.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Gyroscope;

class Input {
public:
    static int touchCount();
    // The i-th touch of this frame (0 <= i < touchCount); a default Touch when out of range.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("space", "left shift", "a"); an unknown name logs an error and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // Mouse: 0 left, 1 right, 2 middle. Position in pixels from the bottom-left (z = 0).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Every axis back to 0 and every on-screen control released.
    static void ResetInputAxes();

    // Text typed this frame (backspace as '\b', return as '\n').
    static std::string inputString();

    static Gyroscope& gyro();
    static bool supportsGyroscope();
    static bool supportsAccelerometer();
    // Accelerometer in g, gravity included; zero without one.
    static Vector3 acceleration();
};
