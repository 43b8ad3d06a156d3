#pragma once

// The mouse cursor of the current engine context: whether it is locked to the window's
// centre (relative mouse motion, as first-person looking wants) and whether it is drawn.
// The game sets these; the window back end applies them each frame.

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
};
