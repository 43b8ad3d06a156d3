#pragma once

// An OpenGL ES 3.0 context with no window, drawing into a framebuffer of its own (Mesa's
// surfaceless EGL platform), for tests and benchmarks that render without a display.
// The context is current on the creating thread while the object lives.

#include <memory>
#include <string>

class OffscreenGlContext {
public:
    OffscreenGlContext(int width, int height);
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    // False when no context could be made; `error()` says why.
    bool ok() const;
    const std::string& error() const;
    // The GL framebuffer object to draw into.
    unsigned framebuffer() const;
    int width() const;
    int height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
