#pragma once

// Scripted input for headless runs and tests (`korvath --headless --script FILE`): a text
// file of timed events, fed through InputFeed and VirtualInput at the start of the frame
// they name, so the frame sees them as if a player had done them just before it.
//
//   # frame  what                  (frames count as Time::frameCount does: the first is 1)
//   10 key space down              key names as Input::GetKey takes them, quoted if they
//   12 key "left shift" up         contain a space; KeyCode identifiers work too
//   20 touch down 0 640 360        finger id, x, y in pixels from the bottom-left corner
//   21 touch move 0 660 360
//   22 touch up 0 660 360
//   23 touch cancel 1
//   30 mouse move 100 200
//   30 mouse delta 5 -2
//   31 mouse button 0 down 100 200
//   32 wheel 1
//   33 text "hello"
//   40 axis Horizontal 0.5         on-screen axis (VirtualInput), names quoted if spaced
//   41 button Jump down            on-screen button
//   50 gyro available 1            also: attitude x y z w, rate / unbiased / gravity / user x y z
//   51 accel 0 0 -1                also: accel available 1
//   60 release                     the window lost focus
//   70 wait scene OnlineMenu       holds the script until that scene is the active one
//   71 wait log "Joined room"      holds it until a log line containing the text has been
//                                  written since the step before the wait ran (after the
//                                  line that met it, when that step was a log wait)
//   72 press Play                  presses the active button of that object name (engine/ui)
//                                  (or flips the active switch of that name)
//   73 type "Room Code" abcdef     types into the active input field of that name (engine/ui)
//   80 quit                        ends the run after this frame
//
// A wait holds every later line: once it is met, they run as many frames after it as
// their frame numbers are after the wait's own, so "10 wait ..., 12 press Play" presses two
// frames after the wait was met. Commands of higher layers (press, type) are added with
// AddCommand by the program before it loads a script.
//
// A malformed line logs one error naming the file and line and is skipped.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/EngineSystem.h"

struct AppOptions;

class ScriptedInput final : public EngineSystem {
public:
    // What a command line becomes: an action, or a wait that holds the script until it
    // returns true (checked once a frame, first in the frame it names).
    struct Parsed {
        std::function<void()> action;
        std::function<bool()> until;
    };
    // Parses the arguments after the command name; nullopt when they do not fit.
    using Parser = std::function<std::optional<Parsed>(std::span<const std::string>)>;

    ScriptedInput();

    // Adds a command for every script loaded afterwards, in any context. Call before the
    // first script loads (not while scripts are being parsed on other threads).
    static void AddCommand(std::string name, std::string usage, Parser parse);

    // Replaces the current context's script; false (with an error) when the file cannot be
    // read. Lines that fail to parse are skipped, the rest still run.
    static bool Load(const std::string& path);
    static void LoadText(std::string_view text, std::string_view sourceName = "input script");
    // The app start hook: loads options.script when one was given.
    static void LoadFromOptions(const AppOptions& options);
    // Events not yet fed.
    static int pendingCount();

    void BeginFrame() override;

private:
    struct Step {
        int frame;
        std::function<void()> action;
        std::function<bool()> until;  // a wait
    };
    void Parse(std::string_view text, std::string_view sourceName);
    void RunStep(Step& step);

    std::vector<Step> steps_;   // sorted by frame, file order within a frame
    std::size_t next_ = 0;
    int shift_ = 0;             // frames the waits so far have added to later lines
    // Log lines of this context since the script loaded, for "wait log"; markLine_ is where
    // the lines written after the last step begin.
    std::vector<std::string> logLines_;
    std::size_t markLine_ = 0;
    std::size_t matchedLine_ = 0;  // just past the line that met the last log wait
    bool matched_ = false;
    std::uint64_t logToken_ = 0;
    Event<const std::string&, LogType>* logEvent_ = nullptr;

public:
    ~ScriptedInput() override;
    // Whether a line containing `text` was logged since the last step ran.
    bool LoggedSinceLastStep(std::string_view text);
};
