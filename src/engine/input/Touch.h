#pragma once

// One finger on the screen as a frame sees it. Positions are pixels from the bottom-left
// corner; deltaPosition is the movement since the previous frame; deltaTime the seconds
// since this touch last changed (began or moved).

#include "engine/math/Vector2.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;     // where the finger first came down
    Vector2 deltaPosition;
    float deltaTime = 0.f;
    int tapCount = 1;        // 2 for the second tap of a double tap, and so on
    TouchPhase phase = TouchPhase::Began;
};
