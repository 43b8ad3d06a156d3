#pragma once

// Holds the seats of a turning wheel level: each seat hangs from the rim but keeps the
// world's own axes, so riders stay upright all the way round.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Transform;

class FerrisWheel final : public Behaviour {
public:
    std::vector<Ref<Transform>> seats;

protected:
    // After the frame's turning, whatever turned the wheel and in whichever order, so the
    // seats are drawn level every frame.
    void LateUpdate() override;
};
