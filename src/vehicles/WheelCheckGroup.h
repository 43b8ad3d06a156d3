#pragma once

// A set of wheels whose ground checks happen in the same physics step; a vehicle's groups
// take turns so only one group casts per step.

#include <vector>

#include "engine/core/Ref.h"

class Wheel;
class HoverWheel;

struct WheelCheckGroup {
    std::vector<Ref<Wheel>> wheels;
    std::vector<Ref<HoverWheel>> hoverWheels;  // hover vehicles

    void Activate() { Set(true); }
    void Deactivate() { Set(false); }

private:
    void Set(bool on);
};
