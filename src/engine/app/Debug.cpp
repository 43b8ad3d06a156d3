/*
 * Sends each log line to stderr and to the messageReceived event of the current engine. A thread
 * without an engine writes through a LogHandoff, which prints at once and queues the line;
 * DeliverHandedOff later fires the event for the queued lines.
 */
#include "engine/app/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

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

// Owned by the engine's AppState and held only weakly by each handoff; the mutex guards lines
// between writers and delivery.
struct LogHandoff::Queue {
    std::mutex mutex;
    std::vector<std::pair<std::string, LogType>> lines;
};

namespace {
void Print(LogType type, const std::string& line) {
    if (!gEcho.load()) return;
    std::lock_guard lock(gPrintMutex);
    std::fprintf(stderr, "%s%s\n", Prefix(type), line.c_str());
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }

void Debug::Write(LogType type, std::string_view text) {
    const std::string line(text);
    Print(type, line);
    messageReceived().Invoke(line, type);
}

LogHandoff Debug::Handoff() {
    LogHandoff handoff;
    if (Engine* e = Engine::Current()) {
        auto& queue = e->app().handedOffLines;
        // Made on the first request, so DeliverHandedOff returns early for an engine that never
        // handed anything off.
        if (!queue) queue = std::make_shared<LogHandoff::Queue>();
        handoff.queue_ = queue;
    }
    return handoff;
}

void Debug::DeliverHandedOff() {
    Engine* e = Engine::Current();
    if (!e || !e->app().handedOffLines) return;
    std::vector<std::pair<std::string, LogType>> lines;
    {
        LogHandoff::Queue& queue = *e->app().handedOffLines;
        std::lock_guard lock(queue.mutex);
        // Emptied under the lock but fired after it, so a listener may write to a handoff without
        // deadlocking; that line waits for the next call.
        lines.swap(queue.lines);
    }
    // Printed when they were written; only the listeners are left.
    for (const auto& [text, type] : lines) messageReceived().Invoke(text, type);
}

void LogHandoff::Write(LogType type, std::string_view text) const {
    // Keeps the queue alive until this write is done, even if the engine ends meanwhile.
    const std::shared_ptr<Queue> queue = queue_.lock();
    if (!queue) {
        Debug::Write(type, text);  // no context (left): as any line from this thread
        return;
    }
    std::string line(text);
    Print(type, line);
    std::lock_guard lock(queue->mutex);
    queue->lines.emplace_back(std::move(line), type);
}

Event<const std::string&, LogType>& Debug::messageReceived() {
    if (Engine* e = Engine::Current()) return e->app().messageReceived;
    return gNoContextEvent;
}

void Debug::SetEcho(bool echo) { gEcho = echo; }
