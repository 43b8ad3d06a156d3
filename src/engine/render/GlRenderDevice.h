#pragma once

// Draws frames with OpenGL ES 3.0 into the framebuffer current when it was made (a window's
// or an offscreen one). Create and use it only while its GL context is current on this
// thread. Keeps GPU copies of meshes and textures keyed by their ids and re-uploads them when
// their version changes; copies unused for a few seconds are freed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

class GlRenderDevice final : public RenderDevice {
public:
    // `framebuffer` is the GL framebuffer object to draw into (0: the window's).
    explicit GlRenderDevice(unsigned framebuffer = 0);
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // False when the GL programs could not be built (the error is logged).
    bool ok() const;

    void DrawFrame(const FrameData& frame) override;
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgbaTopDown) override;
    void Finish() override;
    std::string Describe() const override;
    // Draw calls the last frame's overlay (the HUD) took.
    std::size_t lastOverlayDraws() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
