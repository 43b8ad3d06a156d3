#pragma once

// The engine's remote settings: plain texts (the menu's "news" line) read from the
// "remoteSettings" object of the remote-configuration file. Loaded at first use and on
// ForceUpdate; values apply at once, with no activation step. A missing or broken file
// keeps the values read before.

#include <string>
#include <string_view>

#include "engine/core/Event.h"

class RemoteSettings {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static bool HasKey(std::string_view key);
    // Reads the file again; `Updated` fires when that worked.
    static void ForceUpdate();
    static Event<>& Updated();
};
