#include "engine/app/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/app/AppState.h"
#include "engine/core/Engine.h"

namespace {
std::atomic<bool> gEcho{true};
std::mutex gPrintMutex;
Event<const std::string&, LogType> gNoContextEvent;

const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }

void Debug::Write(LogType type, std::string_view text) {
    const std::string line(text);
    if (gEcho.load()) {
        std::lock_guard lock(gPrintMutex);
        std::fprintf(stderr, "%s%s\n", Prefix(type), line.c_str());
    }
    messageReceived().Invoke(line, type);
}

Event<const std::string&, LogType>& Debug::messageReceived() {
    if (Engine* e = Engine::Current()) return e->app().messageReceived;
    return gNoContextEvent;
}

void Debug::SetEcho(bool echo) { gEcho = echo; }
