#pragma once

// The owner's dance camera: while its object is on (a dance emote) it stands behind and
// above the player, and stops short of a wall in between. Its turn comes from the template.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class DanceCam final : public Behaviour {
public:
    Vector3 offset{0.f, 2.f, 4.f};  // y: height above the player, z: distance behind; x unused

protected:
    void LateUpdate() override;
};
