#pragma once

// Settings of the platform stand-ins: "services.json" in the data folder, one object per
// service ("ads", "analytics", "remoteConfig", "messaging", "notifications"). Secrets such
// as the advert app key live here, never in the source. Read once per engine context;
// a missing file means every default, a broken one is logged and read as empty.
//
//   { "ads": { "appKey": "…", "fill": true }, "remoteConfig": { "file": "/path.json" } }

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ServiceSettings {
public:
    static std::filesystem::path Path();
    // The named section; an empty object when the file or the section is absent.
    static const nlohmann::json& Section(std::string_view name);
    // Reads the file again (tests write it, then reload).
    static void Reload();

    // Typed reads of one key of a section: a missing key gives `fallback`; a key of the
    // wrong type gives `fallback` and one error line naming "section.key".
    static bool GetBool(const nlohmann::json& section, std::string_view key, bool fallback);
    static double GetNumber(const nlohmann::json& section, std::string_view key, double fallback);
    static std::string GetString(const nlohmann::json& section, std::string_view key,
                                 std::string fallback);
    static std::vector<std::string> GetStrings(const nlohmann::json& section,
                                               std::string_view key);
};
