#pragma once

// Work a platform service hands back to the main thread: each job runs in the first frame
// whose unscaled clock has reached its due time, in the order it was posted. Services run
// their queue from BeginFrame, so callbacks never fire inside the call that caused them.

#include <functional>
#include <vector>

class MainThreadQueue {
public:
    // Runs `job` in a later frame, at least `delaySeconds` of unscaled time from now.
    void Post(std::function<void()> job, float delaySeconds = 0);
    // Runs every job that is due; jobs posted while running wait for the next frame.
    void Run();
    void Clear() { jobs_.clear(); }
    bool empty() const { return jobs_.empty(); }

private:
    struct Job {
        double due;
        int postedFrame;
        std::function<void()> fn;
    };
    std::vector<Job> jobs_;
};
