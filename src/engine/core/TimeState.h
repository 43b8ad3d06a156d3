#pragma once

// Clocks of one engine context (read through Time).
struct TimeState {
    float deltaTime = 0;           // scaled frame time
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // longest frame the clocks accept
    int maxFixedStepsPerFrame = 8;       // the rest of a long frame is dropped
    double time = 0;               // scaled seconds since start, at the frame's start
    double unscaledTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};
