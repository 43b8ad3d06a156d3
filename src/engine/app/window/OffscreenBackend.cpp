#include "engine/app/window/OffscreenBackend.h"

#include <cstdint>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"

OffscreenBackend::OffscreenBackend() = default;

OffscreenBackend::~OffscreenBackend() { Shutdown(); }

bool OffscreenBackend::Init(const AppOptions& options) {
    frameTime_ = options.frameTime;
    Application::SetHeadless(true);
    Screen::ReportSize(options.width, options.height);
    // The context is made on this thread, which runs the frames, and stays current.
    gl_ = std::make_unique<OffscreenGlContext>(options.width, options.height);
    if (!gl_->ok()) {
        Debug::LogErrorF("headless: cannot draw off-screen (", gl_->error(), ")");
        gl_.reset();
        return false;
    }
    device_ = std::make_unique<GlRenderDevice>(gl_->framebuffer());
    if (!device_->ok()) {
        Debug::LogError("headless: the renderer could not start off-screen");
        device_.reset();
        gl_.reset();
        return false;
    }
    RenderSystem::Get().SetDevice(device_.get());
    // The off-screen frame keeps its size like a desktop window: a chosen resolution is the
    // render resolution, scaled up to the frame, so a screenshot shows what a player sees.
    Screen::SetResolutionHandler([](int w, int h, bool) { Screen::SetRenderResolution(w, h); });
    Debug::LogF("headless: drawing off-screen at ", options.width, " x ", options.height, " on ",
                device_->Describe());
    return true;
}

bool OffscreenBackend::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!device_ || !device_->ReadPixels(w, h, rgba)) {
        Debug::LogErrorF("screenshot ", path, ": the off-screen frame could not be read");
        return false;
    }
    return Texture2D::WriteImageFile(path, w, h, rgba);
}

void OffscreenBackend::Shutdown() {
    if (device_) {
        if (Engine::Current()) {
            RenderSystem::Get().SetDevice(nullptr);
            Screen::SetResolutionHandler(nullptr);
            Screen::SetRenderResolution(0, 0);
        }
        device_.reset();
    }
    gl_.reset();
}
