/*
 * Queues a screenshot for the render system to write to a file, or reads the screen's pixels back
 * at once into a new texture.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/app/Debug.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    RenderSystem::Get().QueueScreenshot(path);
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderDevice* device = RenderSystem::Get().device();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!device || !device->ReadPixels(w, h, rgba)) {
        Debug::LogError("ScreenCapture: no screen to read");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are flipped: with h = 720, texture row 0 takes row 719 of the pixels read. The
            // size_t cast comes first so the index is not multiplied out in int.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            px[static_cast<std::size_t>(y) * w + x] = Color32(p[0], p[1], p[2], p[3]);
        }
    }
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}
