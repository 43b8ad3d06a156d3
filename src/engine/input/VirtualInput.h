#pragma once

// The registry of named axes and buttons that on-screen widgets write (the stick writes
// "Horizontal" and "Vertical", the jump button "Jump") for the current engine context.
// Input::GetAxis and GetButton consult it; readers that want only the widgets read here.
// Held states change at once; a button's down and up edges are seen during the whole of
// the frame after the widget wrote them.

#include <string_view>

class VirtualInput {
public:
    static void RegisterAxis(std::string_view name);
    static void UnregisterAxis(std::string_view name);
    static bool AxisExists(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetAxisZero(std::string_view name) { SetAxis(name, 0.f); }
    static float GetAxis(std::string_view name);

    static void RegisterButton(std::string_view name);
    static void UnregisterButton(std::string_view name);
    static bool ButtonExists(std::string_view name);
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};
