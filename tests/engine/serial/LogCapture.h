/*
 * Subscribes to the log on construction and unsubscribes on destruction, with echo off in between,
 * so tests can count and search messages.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/app/Debug.h"

// Collects the error and warning lines the current context logs while it lives, quietly.
class LogCapture {
public:
    LogCapture() {
        Debug::SetEcho(false);
        token_ = Debug::messageReceived().Add([this](const std::string& text, LogType type) {
            if (type == LogType::Error) errors.push_back(text);
            if (type == LogType::Warning) warnings.push_back(text);
        });
    }
    // Declare this after the TestEngine, so that the engine's context is still current here.
    ~LogCapture() {
        Debug::messageReceived().Remove(token_);
        Debug::SetEcho(true);
    }
    // The callback holds this object's address, which a copy would not share.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    std::uint64_t token_ = 0;
};
