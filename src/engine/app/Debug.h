#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

enum class LogType { Log, Warning, Error };

class LogHandoff;

// The debug log. Every line goes to stderr and to the current engine context's
// `messageReceived` event (text and kind), so tests and the crash reporter can listen.
// Safe to call with no engine context (then it only prints).
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // Concatenating forms: Debug::LogF("speed ", v, " m/s").
    template <class... A>
    static void LogF(const A&... parts) { Log(Concat(parts...)); }
    template <class... A>
    static void LogWarningF(const A&... parts) { LogWarning(Concat(parts...)); }
    template <class... A>
    static void LogErrorF(const A&... parts) { LogError(Concat(parts...)); }

    // Fired on the thread that logged, for the current context only.
    static Event<const std::string&, LogType>& messageReceived();

    // Quiet mode keeps stderr clean (tests switch it on); the event still fires.
    static void SetEcho(bool echo);

    // A way into the current context's log for a thread that has none; see LogHandoff.
    static LogHandoff Handoff();
    // Fires the current context's messageReceived for every line handed off to it since the
    // last call. The frame loop calls it at the start of each frame, on the context's thread.
    static void DeliverHandedOff();

    template <class... A>
    static std::string Concat(const A&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        return s.str();
    }
};

// The way back into one engine context's log for a thread that has no context (a service's
// worker thread). Take it on the context's thread, hand it to the worker: a line it writes
// prints at once, and the context's messageReceived (the in-game console, the tests) hears
// it at the start of the context's next frame, on the context's own thread. It keeps
// nothing of the context alive: once the context has ended, its lines only print.
// Copies are cheap and may be used from any thread.
class LogHandoff {
public:
    LogHandoff() = default;  // tied to no context: lines only print

    void Write(LogType type, std::string_view text) const;
    void Log(std::string_view text) const { Write(LogType::Log, text); }
    void LogError(std::string_view text) const { Write(LogType::Error, text); }
    template <class... A>
    void LogErrorF(const A&... parts) const { LogError(Debug::Concat(parts...)); }

    struct Queue;  // the context's lines waiting for its next frame

private:
    friend class Debug;
    std::weak_ptr<Queue> queue_;
};
