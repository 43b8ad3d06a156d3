#pragma once

// A GL ES context with no window and the GL renderer attached to the test's engine, so a
// test can draw a frame and read its pixels. Tests skip when the machine has no GL.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

class GlTestScene : public EngineFixture {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        gl_ = std::make_unique<OffscreenGlContext>(kWidth, kHeight);
        if (!gl_->ok()) GTEST_SKIP() << "no OpenGL ES 3.0 here: " << gl_->error();
        device_ = std::make_unique<GlRenderDevice>(gl_->framebuffer());
        ASSERT_TRUE(device_->ok());
        Screen::ReportSize(kWidth, kHeight);
        RenderSystem::Get().SetDevice(device_.get());
    }
    void TearDown() override {
        engine().DestroyAllObjects();
        if (device_) RenderSystem::Get().SetDevice(nullptr);
        device_.reset();
        gl_.reset();
    }

    // Screen pixel, origin bottom-left, from the last drawn frame.
    Color32 Pixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(device_->ReadPixels(w, h, rgba));
        if (rgba.empty()) return {};
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<std::uint8_t> Frame() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        device_->ReadPixels(w, h, rgba);
        return rgba;
    }

    std::unique_ptr<OffscreenGlContext> gl_;
    std::unique_ptr<GlRenderDevice> device_;
};

inline int Brightness(Color32 c) { return c.r + c.g + c.b; }
