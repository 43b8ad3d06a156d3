#pragma once

// The window back end: an SDL2 window (resizable, 1280 x 720 unless --size says otherwise)
// with an OpenGL ES 3.0 context synced to the display as QualitySettings::vSyncCount says
// (the frame-rate target still holds frames on top of it, as on phones), the GL renderer attached to the engine, and SDL's
// window, mouse, touch, keyboard and text events fed to the input layer (positions flipped
// to a bottom-left origin). Closing the window ends the run. Screen::SetResolution keeps the
// window and sets the 3D views' render resolution, scaled up to the window.
//
// With no display or no OpenGL ES 3.0 context, a run with a frame limit (--frames) logs the
// reason and carries on headless; an open-ended run fails to start.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/AppBackend.h"

class SdlWindowBackend final : public AppBackend {
public:
    SdlWindowBackend();
    ~SdlWindowBackend() override;

    bool Init(const AppOptions& options) override;
    bool PumpEvents() override;
    float FrameTime() override;
    void Present() override;
    bool SaveScreenshot(const std::string& path) override;
    void Shutdown() override;

    // True once a window and GL context are up (false when running on headless).
    bool hasWindow() const;
    // The GPU and API in use, for logs; empty without a window.
    std::string Describe() const;
    // The display sync in force: 0 none, 1 every refresh, 2 every second one.
    int swapInterval() const;
    // Puts a window-close request in the event queue, as the window manager does when the
    // user closes the window; the next PumpEvents reports it.
    void PushCloseRequest();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
