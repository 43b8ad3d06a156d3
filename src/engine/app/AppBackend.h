#pragma once

// What drives the frame loop: a window (SDL2 + OpenGL ES) or headless (fixed frame time,
// no window, no sound device). Both run the same game code.

#include <memory>
#include <string>

struct AppOptions;

class AppBackend {
public:
    virtual ~AppBackend() = default;
    // Sets up the back end for the current engine context; false stops the run.
    virtual bool Init(const AppOptions& options) = 0;
    // Handles window and input events; false when the user closed the game.
    virtual bool PumpEvents() = 0;
    // Real time the last frame took, seconds (headless: the fixed frame time).
    virtual float FrameTime() = 0;
    // After the frame was rendered: swap buffers, hold the target frame rate.
    virtual void Present() = 0;
    // Saves what is on screen now; false when the back end cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void Shutdown() {}
};

// Runs `boot` (which registers content and loads the first scene; it sees the command
// line, game flags included), loads options.scene if one was asked for, and then frames
// until the back end or Application::Quit stops it, or options.frames have run. Returns
// the process exit code.
int RunApp(AppBackend& backend, const AppOptions& options, void (*boot)(const AppOptions&));

// Run by RunApp inside the new engine context once the back end is up, before boot (the
// scripted input loads --script this way). Adding the same hook twice keeps one.
void AddAppStartHook(void (*hook)(const AppOptions& options));
