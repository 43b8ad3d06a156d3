/*
 * Holds delayed callbacks and, when Run is called, splits them into due and waiting before calling
 * the due ones.
 */
#include "platform/analytics/MainThreadQueue.h"

#include <utility>

#include "engine/core/Time.h"

void MainThreadQueue::Post(std::function<void()> job, float delaySeconds) {
    jobs_.push_back({Time::unscaledTime() + (delaySeconds > 0 ? delaySeconds : 0),
                     Time::frameCount(), std::move(job)});
}

void MainThreadQueue::Run() {
    const double now = Time::unscaledTime();
    const int frame = Time::frameCount();
    std::vector<Job> due;
    std::vector<Job> waiting;
    for (auto& j : jobs_) {
        // Never in the frame it was posted in, even with no delay.
        (j.due <= now + 1e-9 && j.postedFrame < frame ? due : waiting).push_back(std::move(j));
    }
    // The waiting jobs go back before a callback runs, so a job that calls Post appends to jobs_
    // and not to the list being walked.
    jobs_ = std::move(waiting);
    for (auto& j : due) j.fn();
}
