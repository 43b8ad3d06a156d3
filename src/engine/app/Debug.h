#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

enum class LogType { Log, Warning, Error };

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

    template <class... A>
    static std::string Concat(const A&... parts) {
        std::ostringstream s;
        (s << ... << parts);
        return s.str();
    }
};
