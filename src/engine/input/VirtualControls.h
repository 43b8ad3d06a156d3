#pragma once

// The named axes and buttons that on-screen widgets (the stick, the fire and jump buttons)
// write and the game reads, by name. A button's held state changes at once; its "down"
// and "up" edges are reported for the whole of the frame after the widget wrote them, so
// every reader sees each press exactly once whatever order components run in.

#include <string>
#include <string_view>
#include <unordered_map>

class VirtualControls {
public:
    // Promotes the edges written during the last frame to this frame's.
    void BeginFrame();

    void RegisterAxis(std::string_view name);
    void UnregisterAxis(std::string_view name);
    bool AxisExists(std::string_view name) const;
    void SetAxis(std::string_view name, float value);   // registers on first use
    float GetAxis(std::string_view name) const;          // 0 when not registered

    void RegisterButton(std::string_view name);
    void UnregisterButton(std::string_view name);
    bool ButtonExists(std::string_view name) const;
    void SetButtonDown(std::string_view name);          // registers on first use
    void SetButtonUp(std::string_view name);
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Everything back to rest (axes 0, buttons released, no edges), names kept.
    void Reset();

private:
    struct Button {
        bool held = false;
        bool down = false;        // this frame
        bool up = false;
        bool pendingDown = false;  // written since the frame began
        bool pendingUp = false;
    };
    const Button* FindButton(std::string_view name) const;

    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, Button> buttons_;
};
