#pragma once

// Flashes a police light bar: its red and blue halves (each a glowing piece with a small
// light) take turns every `period` seconds while the bar is shown.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

class RoofLights final : public Behaviour {
public:
    Ref<GameObject> red, blue;
    float period = 0.25f;  // seconds per half

protected:
    void Update() override;

private:
    float clock_ = 0.f;
};
