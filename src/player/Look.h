#pragma once

// The player's look on the main camera. For now it carries what the effects manager reads
// and writes of it: the touch sensitivity and the value it had when the scene started.

#include "engine/core/Behaviour.h"

class Look final : public Behaviour {
public:
    float sensitivity = 500.f;     // degrees per screen width of finger travel
    float iniSensitivity = 500.f;  // the sensitivity the look started with
};
