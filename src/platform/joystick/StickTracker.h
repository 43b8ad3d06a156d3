#pragma once

// The arithmetic of one on-screen stick, apart from any widget: which touch holds it, where
// its base and handle are and what value it gives. Only the pointer that pressed it moves
// it, so several sticks work at once, one finger each. Positions are screen pixels.

#include <optional>

#include "engine/math/Vector2.h"

enum class StickAxes { Both, Horizontal, Vertical };

class StickTracker {
public:
    float handleRange = 100;  // pixels from the centre to full deflection
    float deadZone = 0.1f;    // fraction of the range that reads 0
    StickAxes axes = StickAxes::Both;
    bool floating = false;    // the base jumps to where the finger lands

    // The base at rest.
    void SetCentre(Vector2 centre);
    Vector2 restCentre() const { return rest_; }

    // False when another pointer already holds the stick.
    bool Press(int pointerId, Vector2 pos);
    void Move(int pointerId, Vector2 pos);
    // The value falls to zero at once; the handle returns to the centre.
    void Release(int pointerId);
    // Lets go whatever holds it (focus lost, widget disabled).
    void Cancel();

    bool isHeld() const { return pointer_.has_value(); }
    std::optional<int> pointer() const { return pointer_; }

    // -1..1 per axis, dead zone applied, never longer than 1.
    Vector2 value() const { return value_; }
    Vector2 baseCentre() const { return base_; }
    // Where the handle is drawn: the finger, held within the range.
    Vector2 handleCentre() const { return base_ + raw_ * handleRange; }

private:
    void Update(Vector2 pos);

    std::optional<int> pointer_;
    Vector2 rest_;
    Vector2 base_;
    Vector2 raw_;    // deflection without the dead zone, length <= 1
    Vector2 value_;
};
