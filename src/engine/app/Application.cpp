/*
 * Reads and writes the settings and events kept in the current engine's AppState, or in one
 * process-wide fallback when no engine is current. The back end feeds changes in through the
 * Notify functions: focus and quit drop repeats, while pause passes on each call. Quit only raises
 * a flag that isQuitRequested reports; the quitting event is fired separately, by NotifyQuit.
 */
#include "engine/app/Application.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/app/AppState.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {
std::mutex gDefaultMutex;
std::filesystem::path gDefaultDataPath;
AppState gNoContext;

// Looked up anew on each call, so a value set while no engine is current lands in gNoContext, not
// in an engine.
AppState& State() {
    if (Engine* e = Engine::Current()) return e->app();
    return gNoContext;
}

// The first call settles the path for the whole process, so later changes to the environment have
// no effect. A variable that is set but empty counts as unset.
std::filesystem::path DefaultDataPath() {
    std::lock_guard lock(gDefaultMutex);
    if (!gDefaultDataPath.empty()) return gDefaultDataPath;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        gDefaultDataPath = std::filesystem::path(xdg) / "korvath";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        gDefaultDataPath = std::filesystem::path(home) / ".local" / "share" / "korvath";
    } else {
        gDefaultDataPath = std::filesystem::temp_directory_path() / "korvath";
    }
    return gDefaultDataPath;
}
}  // namespace

std::filesystem::path Application::persistentDataPath() {
    std::filesystem::path p = State().dataPath.empty() ? DefaultDataPath() : State().dataPath;
    std::error_code ec;
    // A failure is logged rather than thrown, and the path is returned all the same.
    std::filesystem::create_directories(p, ec);
    if (ec) Debug::LogErrorF("cannot create data folder ", p.string(), ": ", ec.message());
    return p;
}

void Application::SetPersistentDataPath(std::filesystem::path dir) {
    State().dataPath = std::move(dir);
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps <= 0 ? -1 : fps; }

void Application::Quit() { State().quitRequested = true; }
bool Application::isQuitRequested() { return State().quitRequested; }

Event<bool>& Application::pauseChanged() { return State().pauseChanged; }
Event<>& Application::quitting() { return State().quitting; }

void Application::NotifyPause(bool paused) { State().pauseChanged.Invoke(paused); }

Event<bool>& Application::focusChanged() { return State().focusChanged; }
bool Application::isFocused() { return State().focused; }

void Application::NotifyFocus(bool focused) {
    AppState& s = State();
    if (s.focused == focused) return;
    s.focused = focused;
    s.focusChanged.Invoke(focused);
}

void Application::NotifyQuit() {
    AppState& s = State();
    if (s.quitNotified) return;
    s.quitNotified = true;
    s.quitting.Invoke();
}

bool Application::OpenURL(std::string_view url) {
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    // The length 3 is needed because the literal starts with a NUL, which would otherwise end it
    // at once.
    const bool clean = url.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
    if (!web || !clean || url.size() > 4096) {
        Debug::LogErrorF("refusing to open link that is not http(s): ", url.substr(0, 80));
        return false;
    }
    if (isHeadless()) {
        Debug::LogF("open link: ", url);
        return true;
    }
    const std::string arg(url);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Detach so the opener outlives nothing of ours; the link is one argument, never
        // parsed by a shell.
        if (fork() == 0) {
            // On success this does not return; if it fails, the grandchild falls through to _exit
            // as well.
            execlp("xdg-open", "xdg-open", arg.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    int status = 0;
    // Reaps the short-lived middle child. True therefore means the fork worked, not that the link
    // opened.
    waitpid(pid, &status, 0);
    return true;
}

bool Application::isHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
