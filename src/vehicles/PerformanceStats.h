#pragma once

// A frame counter for test scenes: shows "FPS: " with the frames counted over each second of
// real time, and restarts the scene at normal speed on request.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class PerformanceStats final : public Behaviour {
public:
    static constexpr float kPeriod = 1.f;  // s, real time

    Ref<Text> fpsText;   // scene
    int frames = 0;      // counted since the last reading
    float timer = 0.f;   // real seconds since the last reading

    // Loads the active scene again and puts the time scale back to 1.
    void Restart();

protected:
    void Update() override;
};
