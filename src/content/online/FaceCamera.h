#pragma once

// Keeps a world-space label (a player's name tag) parallel to the screen of the camera that
// draws the scene, after everything has moved, so it reads straight from wherever it is seen.

#include "engine/core/Behaviour.h"

class FaceCamera final : public Behaviour {
protected:
    void LateUpdate() override;
};
