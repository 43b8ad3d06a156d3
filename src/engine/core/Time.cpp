/*
 * Reads and adjusts the clocks of the current engine context, looking up its TimeState on each
 * call and keeping nothing here. While inFixedStep is set, deltaTime(), unscaledDeltaTime() and
 * time() switch to fixed-step values. The setters limit their input before storing it.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TimeState.h"

namespace {
TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.unscaledDeltaTime;
}
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) { T().fixedDeltaTime = std::clamp(dt, 0.0001f, 1.f); }
// Unscaled time one fixed step spans: at scale 0.5, a 0.02 step gives 0.04. At scale 0 the plain
// step avoids a division by zero.
float Time::fixedUnscaledDeltaTime() {
    const TimeState& t = T();
    return t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
}
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.f, scale); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float dt) { T().maximumDeltaTime = std::clamp(dt, 0.001f, 10.f); }
float Time::time() {
    const TimeState& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
// Unlike time(), stays on the frame clock even inside a fixed step.
double Time::timeAsDouble() { return T().time; }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
