#pragma once

#include "engine/app/AppBackend.h"

// Runs frames at a fixed frame time with no window; nothing is drawn or heard.
class HeadlessBackend final : public AppBackend {
public:
    bool Init(const AppOptions& options) override;
    bool PumpEvents() override { return true; }
    float FrameTime() override { return frameTime_; }
    void Present() override {}
    bool SaveScreenshot(const std::string& path) override;

private:
    float frameTime_ = 1.f / 60.f;
};
