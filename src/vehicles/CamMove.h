#pragma once

// The smallest camera mover: "Horizontal" turns it about its own up axis at 60°/s and
// "Vertical" moves it along its own forward axis at 5 m/s, each frame by one physics step's
// worth (so the pace follows the physics step, not the frame rate).

#include "engine/core/Behaviour.h"

class CamMove final : public Behaviour {
public:
    static constexpr float kTurnRate = 60.f;  // degrees per second of physics step
    static constexpr float kMoveRate = 5.f;   // metres per second of physics step

protected:
    void Update() override;
};
