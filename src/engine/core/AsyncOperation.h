#pragma once

// An operation that completes over several frames (scene loads and unloads).
// `progress` goes 0..1 (a load holds at 0.9 while allowSceneActivation is false).

#include <functional>

#include "engine/core/Event.h"

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    // Fired once when done (added after it is done: never).
    Event<AsyncOperation&> completed;

    // For the engine.
    void SetProgress(float p) { progress_ = p; }
    void Finish() {
        if (done_) return;
        progress_ = 1;
        done_ = true;
        completed.Invoke(*this);
    }

private:
    float progress_ = 0;
    bool done_ = false;
};
