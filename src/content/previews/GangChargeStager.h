#pragma once

// Stages a zombie gang's charge in the world for a look at it: once the world and its
// first gang are up, it puts the gang's members on the avenue north of the first hero's
// corner, stands the player on the road facing them, and alerts the gang. Kept across the
// world's load.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/math/Vector3.h"

class GangChargeStager final : public Behaviour {
public:
    Vector3 gangAt{0.f, 0.15f, -104.f};     // where the gang stands on the road
    Vector3 playerAt{1.5f, 1.15f, -136.f};  // the player's body, looking north at them
    float settle = 2.f;                     // seconds the world runs before the staging
    bool staged = false;

    static void Declare(Declarations<GangChargeStager>& d);

protected:
    void Update() override;

private:
    float waited = 0.f;
};
