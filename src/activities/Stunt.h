#pragma once

// One flip the stunt scorer knows (a definition held by the scene's StuntManager) or one flip
// being turned right now (a copy a car's StuntDetect keeps while it is in the air).

#include <string>

#include "engine/math/Vector3.h"

struct Stunt {
    std::string name;           // shown in the stunt text
    Vector3 rotationAxis;       // car-local axis of the turn, unit length
    float precision = 0.8f;     // least dot(normalised local spin, rotationAxis) that counts
    float scoreRate = 0.f;      // score per degree per completed turn
    float multiplier = 1.f;     // scales score and nitro
    float angleThreshold = 0.f; // degrees of one completed turn
    float progress = 0.f;       // radians turned so far (flips in progress only)
    float boostAdd = 0.f;       // nitro per degree, × 0.01

    // A fresh flip of this definition: every field but `progress`, which starts at 0. A named
    // constructor rather than the copy constructor, so copying a list of flips in progress
    // (as a growing vector does) keeps how far each has turned.
    static Stunt StartFrom(const Stunt& oldStunt);

    float Degrees() const;       // progress in degrees
    int CompletedTurns() const;  // whole turns of angleThreshold done; 0 without a threshold
};
