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
//
// A malformed line logs one error naming the file and line and is skipped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

struct AppOptions;

class ScriptedInput final : public EngineSystem {
public:
    ScriptedInput();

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
    };
    void Parse(std::string_view text, std::string_view sourceName);

    std::vector<Step> steps_;   // sorted by frame, file order within a frame
    std::size_t next_ = 0;
};
