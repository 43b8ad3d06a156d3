#pragma once

// The clocks of the current engine context. Inside FixedUpdate (and the physics step)
// deltaTime reads the fixed step.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);   // clamped to 0.0001..1 s
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);     // 0 pauses scaled time; negative reads as 0
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float dt);
    static float time();                       // scaled seconds since start
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static double timeAsDouble();
    static int frameCount();
    static bool inFixedTimeStep();
};
