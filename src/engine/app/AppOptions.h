#pragma once

// The game's command line.

#include <map>
#include <optional>
#include <string>
#include <vector>

// A flag the game adds to the command line (for example a test shortcut). Flags with an
// empty `valueHint` take no value.
struct GameFlag {
    std::string name;       // "--start-world"
    std::string valueHint;  // "x,y,z,pitch,yaw"; empty for a plain switch
    std::string help;
};

struct AppOptions {
    bool headless = false;
    int frames = -1;               // stop after this many frames; -1 runs until quit
    std::string dataDir;           // empty: the default data folder
    std::string screenshot;        // save the last frame here (PNG or JPEG by extension)
    std::string script;            // scripted input for headless runs
    std::string scene;             // open this scene (by name) after boot
    int width = 1280;
    int height = 720;
    float frameTime = 1.f / 60.f;  // fixed frame time of headless runs
    // Headless frames wait for the clock, one frame time each: a run that plays against a
    // room server sends no faster than a player would.
    bool realTime = false;
    bool help = false;
    std::map<std::string, std::string> gameFlags;  // the game's own flags that were given

    bool HasFlag(const std::string& name) const { return gameFlags.count(name) != 0; }
    // The flag's value, or "" when it was not given.
    std::string Flag(const std::string& name) const;

    // Parses argv; on a bad argument fills `error` and returns nullopt. `game` lists the
    // flags the game accepts besides the engine's own.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error,
                                           const std::vector<GameFlag>& game = {});
    static std::string Usage(const std::string& program, const std::vector<GameFlag>& game = {});
};
