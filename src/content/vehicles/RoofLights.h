#pragma once

// Flashes a police light bar: its red and blue halves (each a glowing piece with a small
// light) take turns every `period` seconds while the bar is shown. Each bar starts at a
// random point of its cycle, so cars side by side do not flash in step.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

class RoofLights final : public Behaviour {
public:
    Ref<GameObject> red, blue;
    float period = 0.25f;  // seconds per half

protected:
    void Start() override;
    void Update() override;

private:
    float clock_ = 0.f;
};
