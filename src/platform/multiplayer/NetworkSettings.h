#pragma once

// How the client finds the service: app id and version (rooms are partitioned by both and
// by region), the region to start in ("best" or a code), the server address, and the
// region list. Read from "multiplayer.json" in the data folder; an empty server address
// and empty region addresses mean the embedded server on loopback, which is the default.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct NetworkRegion {
    std::string code;     // "eu", "us", ...
    std::string address;  // "host:port"; empty: the server address (or the embedded one)
};

struct NetworkSettings {
    std::string appId = "korvath";
    std::string appVersion = "1.0";
    std::string region = "best";
    std::string serverAddress;  // "host:port"; empty: embedded server on loopback
    // The game's two regions; "best" takes the first. Both on the one server by default.
    std::vector<NetworkRegion> regions = {{"eu", ""}, {"us", ""}};
    std::uint32_t timeoutMs =
        10000;  // connect attempt, and silence before a connection counts as lost
    std::string nickname;

    static constexpr const char* kFileName = "multiplayer.json";
    // Missing file: defaults. A damaged file or bad entry: one logged error, defaults for
    // what could not be read; the file itself is left as it is.
    static NetworkSettings Load(const std::filesystem::path& file);
    static NetworkSettings LoadFromDataFolder();

    std::vector<std::string> RegionCodes() const;
    // The address for a region: its own, else the server address; empty means embedded.
    std::string AddressFor(const std::string& regionCode) const;
};
