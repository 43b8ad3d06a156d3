#pragma once

// Marks a ground collider as one kind of the scene's surface table; wheels touching it take
// its friction and type.

#include "engine/core/Behaviour.h"

class GroundSurfaceInstance final : public Behaviour {
public:
    int surfaceType = 0;  // index into the GroundSurfaceMaster table
    float friction = 1.f; // set when it begins

    // Recomputes `friction` from the table and the collider on this object.
    void UpdateFriction();

protected:
    void Start() override { UpdateFriction(); }
};
