#pragma once

// Clips everything below it to its rectangle (or the ellipse inside it, `round`) (scroll views, list panels): children outside
// it are not drawn, and touches outside it do not reach them. The rectangle's own graphic is
// not clipped by it.

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"

class RectMask2D final : public Behaviour {
public:
    // Insets from the left, bottom, right and top edges (negative widens), canvas units.
    Vector4 padding;
    // Clips to the ellipse inside the rectangle instead (round minimaps, portraits); touches
    // are still taken over the whole rectangle.
    bool round = false;

    // `r` less the padding.
    Rect Padded(const Rect& r) const;

protected:
    // The canvas's kept draw lists are walked again.
    void OnEnable() override;
    void OnDisable() override;
};
