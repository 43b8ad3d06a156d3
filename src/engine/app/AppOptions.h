#pragma once

// The game's command line.

#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    int frames = -1;               // stop after this many frames; -1 runs until quit
    std::string dataDir;           // empty: the default data folder
    std::string screenshot;        // save the last frame here (PNG or JPEG by extension)
    std::string script;            // scripted input for headless runs
    int width = 1280;
    int height = 720;
    float frameTime = 1.f / 60.f;  // fixed frame time of headless runs
    bool help = false;

    // Parses argv; on a bad argument fills `error` and returns nullopt.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage(const std::string& program);
};
