#pragma once

// Draws its object's graphic once more underneath, offset and in one colour: a drop shadow
// that keeps white HUD text readable over a bright sky.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Shadow : public Behaviour {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{1.f, -1.f};  // canvas units
    // Multiply by the graphic's own alpha (so a fading label's shadow fades with it).
    bool useGraphicAlpha = true;

    // Where the copies go, in canvas units; one for a shadow. Made from effectDistance alone
    // (the renderer keeps them while it stays the same).
    virtual std::vector<Vector2> Offsets() const;

protected:
    // The renderer's kept lists of each graphic's shadows are made again.
    void OnEnable() override;
    void OnDisable() override;
};
