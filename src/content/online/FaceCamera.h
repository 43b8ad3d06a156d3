#pragma once

// Keeps a world-space label (a player's name tag) parallel to the screen of the camera that
// draws the scene, after everything has moved, so it reads straight from wherever it is seen.
// A picture that wobbles (the emoji over a dancer) keeps its parent's roll on the screen.

#include "engine/core/Behaviour.h"

class FaceCamera final : public Behaviour {
public:
    bool keepParentRoll = false;  // turn on the screen by the parent's own local turn

protected:
    void LateUpdate() override;
};
