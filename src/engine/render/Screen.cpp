/*
 * Holds the screen's state for the current context and passes change requests on to the back end.
 * Requests from the game are stored or handed to a handler, while the Report calls bring the real
 * values back in. The render size is worked out from the asked size and the screen's size on each
 * read, so it follows a window resize without being set again.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {

// The three handlers may be empty, and calling an empty std::function throws, so each is tested
// before its call.
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0;
    bool fullScreen = false;
    Resolution desktop{1280, 720, 60};
    int renderWidth = 0, renderHeight = 0;  // 0: the screen's size
    // A phone game held sideways: landscape both ways, never portrait.
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool toPortrait = false;
    bool toPortraitUpsideDown = false;
    bool toLandscapeLeft = true;
    bool toLandscapeRight = true;
    std::function<void(int, int, bool)> onResolution;
    std::function<void(bool)> onFullScreen;
    std::function<void()> onOrientation;
};

ContextLocal<ScreenState> gScreen;

ScreenState& S() { return gScreen.get(); }

// Setters store their value before calling this, so a handler that reads the flags back sees the
// new ones. Nothing compares old with new: setting the same value again still calls the handler.
void OrientationChanged() {
    if (S().onOrientation) S().onOrientation();
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetFullScreen(bool full) {
    // Stored before the handler runs, and kept even when there is none.
    S().fullScreen = full;
    if (S().onFullScreen) S().onFullScreen(full);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Debug::LogErrorF("Screen.SetResolution: refused size ", width, " x ", height);
        return;
    }
    // With a handler nothing is stored here, neither size nor flag: width() and height() keep
    // their old values until ReportSize is called.
    if (S().onResolution) {
        S().onResolution(width, height, fullScreen);
    } else {
        S().fullScreen = fullScreen;
        S().width = width;
        S().height = height;
    }
}

namespace {

// The asked render size fitted inside the screen, keeping its shape; the screen's own when
// none was asked.
std::pair<int, int> RenderSize() {
    const ScreenState& s = S();
    if (s.renderWidth < 1 || s.renderHeight < 1) return {s.width, s.height};
    // The 1 in the list stops a small request from being enlarged. On a 1280 x 720 screen, 640 x
    // 360 stays as it is, while 2560 x 720 gets a fit of 0.5 and becomes 1280 x 360.
    const float fit = std::min({1.f, static_cast<float>(s.width) / static_cast<float>(s.renderWidth),
                                static_cast<float>(s.height) / static_cast<float>(s.renderHeight)});
    // A very thin request could round to 0 pixels: 4000 x 1 on a 1280 wide screen has a fit of
    // 0.32, so its height is held at 1.
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(s.renderWidth) * fit))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(s.renderHeight) * fit)))};
}

}  // namespace

int Screen::renderWidth() { return RenderSize().first; }
int Screen::renderHeight() { return RenderSize().second; }

void Screen::SetRenderResolution(int width, int height) {
    // One bad side drops both, so a half-set size is never kept.
    const bool follow = width < 1 || height < 1;
    S().renderWidth = follow ? 0 : width;
    S().renderHeight = follow ? 0 : height;
}

Resolution Screen::currentResolution() { return S().desktop; }

ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation o) {
    S().orientation = o;
    OrientationChanged();
}
bool Screen::autorotateToPortrait() { return S().toPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return S().toPortraitUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return S().toLandscapeLeft; }
bool Screen::autorotateToLandscapeRight() { return S().toLandscapeRight; }
void Screen::SetAutorotateToPortrait(bool on) {
    S().toPortrait = on;
    OrientationChanged();
}
void Screen::SetAutorotateToPortraitUpsideDown(bool on) {
    S().toPortraitUpsideDown = on;
    OrientationChanged();
}
void Screen::SetAutorotateToLandscapeLeft(bool on) {
    S().toLandscapeLeft = on;
    OrientationChanged();
}
void Screen::SetAutorotateToLandscapeRight(bool on) {
    S().toLandscapeRight = on;
    OrientationChanged();
}

void Screen::ReportSize(int width, int height) {
    // A size without pixels is ignored and the last good one stays.
    if (width < 1 || height < 1) return;
    S().width = width;
    S().height = height;
}

void Screen::ReportDisplay(Resolution desktop, float dpi) {
    // An unusable desktop size leaves the old one in place, but the dpi is taken either way.
    if (desktop.width > 0 && desktop.height > 0) S().desktop = desktop;
    S().dpi = dpi;
}

void Screen::SetResolutionHandler(std::function<void(int, int, bool)> handler) {
    S().onResolution = std::move(handler);
}

void Screen::SetFullScreenHandler(std::function<void(bool)> handler) {
    S().onFullScreen = std::move(handler);
}

void Screen::SetOrientationHandler(std::function<void()> handler) {
    S().onOrientation = std::move(handler);
}
