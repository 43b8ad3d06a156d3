#pragma once

// Saves what is on screen to an image file (PNG or JPEG by the extension), taken after the
// frame has been fully drawn, overlay included. Headless runs log an error and write nothing.

#include <memory>
#include <string>

class Texture2D;

class ScreenCapture {
public:
    // Written at the end of this frame's rendering.
    static void CaptureScreenshot(const std::string& path);
    // What is on screen now (the last drawn frame); null headless.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};
