#pragma once

// A finished skid mark on the ground: waits `fadeTime` seconds, then fades its vertex colours
// out over one second and destroys its object. A negative fadeTime keeps the mark for good.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

class Mesh;

class TireMark final : public Behaviour {
public:
    float fadeTime = -1.f;  // seconds left before fading; -1: never (also while being laid)
    bool fading = false;
    float alpha = 1.f;
    std::shared_ptr<Mesh> mesh;
    std::vector<Color> colors;

protected:
    void Update() override;
};
