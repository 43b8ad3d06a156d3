/*
 * Frames and real time build up together in Update, and each reading clears the count but carries
 * the leftover time on.
 */
#include "vehicles/PerformanceStats.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void PerformanceStats::Update() {
    ++frames;
    // Real time, so slow motion does not flatter the count.
    timer += Time::unscaledDeltaTime();
    // The small tolerance accepts a sum that rounding left just short of the period, such as
    // 0.999995.
    if (timer + 1e-5f < kPeriod) return;
    // Subtracting keeps the overshoot: a reading at 1.01 s starts the next one at 0.01 s.
    timer -= kPeriod;
    if (Text* t = fpsText.get()) t->SetText("FPS: " + std::to_string(frames));
    frames = 0;
}

void PerformanceStats::Restart() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    Time::SetTimeScale(1.f);
}
