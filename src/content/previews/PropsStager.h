#pragma once

// Stages the zombie mode or the sleep scene in the world for a look at them: once the world
// is up it stands the player where the feature happens and starts it. Kept across the
// world's load.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/math/Vector3.h"

class PropsStager final : public Behaviour {
public:
    bool sleep = false;   // the sleep scene, else the zombie mode
    float settle = 2.f;   // seconds the world runs before the staging
    bool staged = false;

    static void Declare(Declarations<PropsStager>& d);

protected:
    void Update() override;

private:
    float waited = 0.f;
};
