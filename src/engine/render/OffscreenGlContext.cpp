/*
 * Builds an OpenGL ES context without a window and a framebuffer to stand in for one. The
 * constructor runs Impl::Create once, and its first failing step stores a message and ends the
 * setup. Nothing is thrown, so callers check ok() before drawing. Whatever was made before a
 * failure stays in Impl, whose destructor releases it.
 */
#include "engine/render/OffscreenGlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

struct OffscreenGlContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    std::string error;
    bool ok = false;

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool Create() {
        // This entry point belongs to an EGL extension, so it is looked up at run time.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return Fail("EGL has no platform displays");
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            display = EGL_NO_DISPLAY;
            return Fail("no surfaceless EGL display");
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("EGL cannot bind OpenGL ES");
        const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // With no EGL surface there is no pixel format to match, so no config is chosen; the
        // renderbuffers below supply the storage.
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
        if (context == EGL_NO_CONTEXT) return Fail("no OpenGL ES 3.0 context");
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            return Fail("the OpenGL ES context cannot be made current");
        }
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        // Depth and stencil share one packed renderbuffer, so a single attachment serves both.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            return Fail("the offscreen framebuffer is incomplete");
        }
        return true;
    }

    ~Impl() {
        // GL deletes act on the current context, so they come before it is released and destroyed.
        // Ids still at 0 were never generated.
        if (context != EGL_NO_CONTEXT) {
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (color) glDeleteRenderbuffers(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(display, context);
        }
        // The display is left initialised: EGL displays are shared per process, and another
        // context on another thread may still use it.
    }
};

OffscreenGlContext::OffscreenGlContext(int width, int height) : impl_(std::make_unique<Impl>()) {
    // The size has to be in place before Create, which allocates the renderbuffers from it.
    impl_->width = width;
    impl_->height = height;
    impl_->ok = impl_->Create();
}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
OffscreenGlContext::~OffscreenGlContext() = default;

bool OffscreenGlContext::ok() const { return impl_->ok; }
const std::string& OffscreenGlContext::error() const { return impl_->error; }
unsigned OffscreenGlContext::framebuffer() const { return impl_->fbo; }
int OffscreenGlContext::width() const { return impl_->width; }
int OffscreenGlContext::height() const { return impl_->height; }
