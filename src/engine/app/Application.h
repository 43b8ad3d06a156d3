#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

// Application-wide settings of the current engine context: the data folder, the target
// frame rate, quitting, focus and pausing, and opening links.
class Application {
public:
    // Folder for save files and preferences: --data DIR, else $XDG_DATA_HOME/korvath,
    // else ~/.local/share/korvath. Created on first use. Works with no engine context
    // (then the process-wide default is used).
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path dir);

    static int targetFrameRate();          // -1: as fast as the back end allows / vsync
    static void SetTargetFrameRate(int fps);

    // Asks the back end to stop after this frame; quitting fires `quitting`.
    static void Quit();
    static bool isQuitRequested();

    // Pausing (phone sent to background) and quitting, for saving state.
    static Event<bool>& pauseChanged();    // true when paused
    static Event<>& quitting();
    static void NotifyPause(bool paused);  // called by the back end
    // The input focus (another app or window in front), fired only on a change.
    static Event<bool>& focusChanged();   // true when focused
    static bool isFocused();
    static void NotifyFocus(bool focused); // called by the back end
    static void NotifyQuit();              // called by the back end once, before teardown

    // Opens an http or https link with the desktop's opener; anything else is refused.
    static bool OpenURL(std::string_view url);

    static bool isHeadless();
    static void SetHeadless(bool headless);
};
