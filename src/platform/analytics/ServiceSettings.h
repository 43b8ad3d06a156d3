#pragma once

// Settings of the platform stand-ins, one object per service ("ads", "analytics",
// "remoteConfig", "messaging", "notifications"). The game ships its account settings (the
// advert app key, the test mode), built in from src/content/services_defaults.json, never
// written in the code; "services.json" in the data folder lays its keys over them one by one. Read
// once per engine context; a missing data file keeps the shipped settings, a broken one is
// logged and keeps them too.
//
//   { "ads": { "appKey": "…", "fill": true }, "remoteConfig": { "file": "/path.json" } }

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ServiceSettings {
public:
    static constexpr double kMaxFloat = 3.4028234663852886e38;  // FLT_MAX
    static std::filesystem::path Path();          // the data folder's services.json
    static std::string_view ShippedText();        // the settings built into the game
    // The named section; an empty object when the file or the section is absent.
    static const nlohmann::json& Section(std::string_view name);
    // Reads the file again (tests write it, then reload).
    static void Reload();
    // Takes `text` as the file's contents (the file reader and the fuzz target use it).
    static void LoadText(std::string_view text);

    // Typed reads of one key of a section: a missing key gives `fallback`; a key of the
    // wrong type gives `fallback` and one error line naming "section.key".
    static bool GetBool(const nlohmann::json& section, std::string_view key, bool fallback);
    // A number in [min, max]; one outside it (or not finite) gives `fallback` and one error
    // line naming "section.key". The default range is what a float holds.
    static double GetNumber(const nlohmann::json& section, std::string_view key, double fallback,
                            double min = -kMaxFloat, double max = kMaxFloat);
    static std::string GetString(const nlohmann::json& section, std::string_view key,
                                 std::string fallback);
    static std::vector<std::string> GetStrings(const nlohmann::json& section,
                                               std::string_view key);
};
