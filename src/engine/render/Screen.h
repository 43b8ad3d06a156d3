#pragma once

// The screen the game draws to: its size in pixels (origin at the bottom-left, y up, like
// touch positions), full-screen flag, orientation and auto-rotation flags, and dots per inch.
// The window back end reports the real size; headless runs keep the size from the command
// line (1280 x 720 by default).
//
// The resolution the settings choose is applied the way the platform can: a phone (and a
// headless run, which stands in for one) changes its full-screen surface, so the screen's size
// becomes the one asked for; a desktop keeps its window and draws the 3D views at the asked
// size, scaled up to the window (the interface still draws at the window's own size).

#include <functional>

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();  // 0 when the platform does not say
    static bool fullScreen();
    static void SetFullScreen(bool full);
    // Asks the back end for a new size; it takes effect when the back end applies it
    // (headless: at once, as the screen's size; a desktop window: as the render resolution).
    // Sizes below 1 pixel are refused with an error.
    static void SetResolution(int width, int height, bool fullScreen);
    // The size the 3D views are drawn at before they are scaled to the screen: the screen's
    // own unless a desktop back end was given another, and never more pixels than the screen
    // has in either direction (a larger size is scaled down keeping its shape).
    static int renderWidth();
    static int renderHeight();
    // The desktop's (or headless run's) size found at start-up.
    static Resolution currentResolution();

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool on);
    static void SetAutorotateToPortraitUpsideDown(bool on);
    static void SetAutorotateToLandscapeLeft(bool on);
    static void SetAutorotateToLandscapeRight(bool on);

    // For back ends: the size the window really has now, the desktop size and dpi.
    static void ReportSize(int width, int height);
    static void ReportDisplay(Resolution desktop, float dpi);
    // For back ends that keep their window: the render resolution asked for (0 x 0 follows
    // the screen's size).
    static void SetRenderResolution(int width, int height);
    // For back ends: called with (width, height, fullScreen) on SetResolution, with the flag on
    // SetFullScreen, and with no arguments changed whenever the orientation or its flags
    // change. Without a resolution handler the size and flag take effect at once.
    static void SetResolutionHandler(std::function<void(int, int, bool)> handler);
    static void SetFullScreenHandler(std::function<void(bool)> handler);
    static void SetOrientationHandler(std::function<void()> handler);
};
