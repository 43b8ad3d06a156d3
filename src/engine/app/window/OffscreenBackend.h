#pragma once

#include <memory>

#include "engine/app/AppBackend.h"

class GlRenderDevice;
class OffscreenGlContext;

// A headless run that still draws: fixed frame time, no window and no sound device, with the
// frames drawn into an off-screen framebuffer of the asked size (Mesa's surfaceless EGL), so
// a headless run can save a screenshot. Like a desktop window it keeps its size: a chosen
// resolution is the 3D views' render resolution, scaled up to the frame.
class OffscreenBackend final : public AppBackend {
public:
    OffscreenBackend();
    ~OffscreenBackend() override;

    bool Init(const AppOptions& options) override;
    bool PumpEvents() override { return true; }
    float FrameTime() override { return frameTime_; }
    void Present() override {}
    bool SaveScreenshot(const std::string& path) override;
    void Shutdown() override;

private:
    float frameTime_ = 1.f / 60.f;
    std::unique_ptr<OffscreenGlContext> gl_;
    std::unique_ptr<GlRenderDevice> device_;
};
