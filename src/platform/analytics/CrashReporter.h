#pragma once

// Crash reports of the analytics service, kept on the desktop as lines in the debug log:
// once started, an error that escapes to the top of the program is written to the log (with
// what it was) before the process ends, and the game may report caught errors itself.
// Its log level is the analytics service's. One per engine context.

#include <atomic>
#include <exception>
#include <string_view>

class CrashReporter {
public:
    static CrashReporter& Instance();

    // Installs the handler for uncaught errors (once per process) and marks this context's
    // reporter as running. Safe to call again, and from any thread.
    void Start();
    bool isStarted() const { return started_; }

    // Writes "crash report: <what>" to the log as an error; ignored before Start.
    void Report(std::string_view what);
    void Report(const std::exception& e) { Report(e.what()); }
    int reportCount() const { return reports_; }

private:
    std::atomic<bool> started_{false};
    int reports_ = 0;
};
