#pragma once

// The screen the game draws to: its size in pixels (origin at the bottom-left, y up, like
// touch positions), full-screen flag, orientation and auto-rotation flags, and dots per inch.
// The window back end reports the real size; headless runs keep the size from the command
// line (1280 x 720 by default).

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
    // (headless: at once). Sizes below 1 pixel are refused with an error.
    static void SetResolution(int width, int height, bool fullScreen);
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
    // For back ends: called with (width, height, fullScreen) on SetResolution, and with
    // no arguments changed whenever the orientation or its flags change.
    static void SetResolutionHandler(std::function<void(int, int, bool)> handler);
    static void SetOrientationHandler(std::function<void()> handler);
};
