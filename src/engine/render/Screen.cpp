#include "engine/render/Screen.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 0;
    bool fullScreen = false;
    Resolution desktop{1280, 720, 60};
    // A phone game held sideways: landscape both ways, never portrait.
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool toPortrait = false;
    bool toPortraitUpsideDown = false;
    bool toLandscapeLeft = true;
    bool toLandscapeRight = true;
    std::function<void(int, int, bool)> onResolution;
    std::function<void()> onOrientation;
};

ContextLocal<ScreenState> gScreen;

ScreenState& S() { return gScreen.get(); }

void OrientationChanged() {
    if (S().onOrientation) S().onOrientation();
}

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetFullScreen(bool full) { SetResolution(S().width, S().height, full); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Debug::LogErrorF("Screen.SetResolution: refused size ", width, " x ", height);
        return;
    }
    S().fullScreen = fullScreen;
    if (S().onResolution) {
        S().onResolution(width, height, fullScreen);
    } else {
        S().width = width;
        S().height = height;
    }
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
    if (width < 1 || height < 1) return;
    S().width = width;
    S().height = height;
}

void Screen::ReportDisplay(Resolution desktop, float dpi) {
    if (desktop.width > 0 && desktop.height > 0) S().desktop = desktop;
    S().dpi = dpi;
}

void Screen::SetResolutionHandler(std::function<void(int, int, bool)> handler) {
    S().onResolution = std::move(handler);
}

void Screen::SetOrientationHandler(std::function<void()> handler) {
    S().onOrientation = std::move(handler);
}
