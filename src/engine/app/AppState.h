#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Debug.h"
#include "engine/core/Event.h"

// Application settings held by one engine context (see Application).
struct AppState {
    std::filesystem::path dataPath;  // empty: the process default
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool headless = false;
    bool quitNotified = false;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    bool focused = true;
    Event<> quitting;
    Event<const std::string&, LogType> messageReceived;
    // Lines other threads handed to this context's log (Debug::Handoff); made at first use.
    std::shared_ptr<LogHandoff::Queue> handedOffLines;
};
