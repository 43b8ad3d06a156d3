/*
 * Reads the connection settings from a JSON file over built-in defaults. Load starts from a
 * default object and overwrites a field only when its entry passes the checks, so a bad entry
 * costs that field alone. RegionCodes and AddressFor then answer from the resulting region list.
 */
#include "platform/multiplayer/NetworkSettings.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/serial/DataFile.h"
#include "platform/multiplayer/NetLimits.h"

namespace {
constexpr std::size_t kMaxFileBytes = 64 * 1024;  // a few addresses and names

// On a bad value out keeps its default, which the log line prints. Callers may therefore ignore
// the result.
bool ReadString(const nlohmann::json& j, const char* key, std::string& out,
                const std::string& file) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_string() || v.get<std::string>().size() > NetLimits::kMaxAppField * 4) {
        Debug::LogErrorF("multiplayer settings ", file, ": \"", key,
                         "\" is not a short string; using ", out);
        return false;
    }
    out = v.get<std::string>();
    return true;
}
}  // namespace

NetworkSettings NetworkSettings::Load(const std::filesystem::path& file) {
    NetworkSettings s;
    const std::string name = file.string();
    const DataFile::Loaded loaded = DataFile::Load(file, kMaxFileBytes);
    if (loaded.status == DataFile::Loaded::Status::Missing) return s;
    if (!loaded) {
        Debug::LogErrorF("multiplayer settings ", name, " is not read: it ", loaded.why,
                         "; using defaults");
        return s;
    }
    // The last argument turns exceptions off; malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json j = nlohmann::json::parse(loaded.bytes.begin(), loaded.bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Debug::LogErrorF("multiplayer settings ", name, " is not a JSON object; using defaults");
        return s;
    }
    ReadString(j, "appId", s.appId, name);
    ReadString(j, "appVersion", s.appVersion, name);
    ReadString(j, "region", s.region, name);
    ReadString(j, "serverAddress", s.serverAddress, name);
    ReadString(j, "nickname", s.nickname, name);
    if (j.contains("timeoutMs")) {
        // The type test comes first and rejects negative numbers, fractions and strings. The range
        // is compared in 64 bits before narrowing, since 4294972296 would otherwise wrap to 5000
        // and pass.
        if (j["timeoutMs"].is_number_unsigned() && j["timeoutMs"].get<std::uint64_t>() >= 500 &&
            j["timeoutMs"].get<std::uint64_t>() <= 120000) {
            s.timeoutMs = j["timeoutMs"].get<std::uint32_t>();
        } else {
            Debug::LogErrorF("multiplayer settings ", name,
                             ": \"timeoutMs\" must be 500..120000; using ", s.timeoutMs);
        }
    }
    if (j.contains("regions")) {
        const auto& list = j["regions"];
        // Collected aside and moved in only if every entry is good. Two valid regions followed by
        // one with a numeric address leave the default list whole.
        std::vector<NetworkRegion> regions;
        bool ok = list.is_array() && !list.empty();
        // An empty list or a value that is not an array has already cleared ok, so the loop runs
        // over an empty array and the error below is logged.
        for (const auto& r : ok ? list : nlohmann::json::array()) {
            if (!r.is_object() || !r.contains("code") || !r["code"].is_string() ||
                r["code"].get<std::string>().empty() ||
                r["code"].get<std::string>().size() > NetLimits::kMaxAppField) {
                ok = false;
                break;
            }
            NetworkRegion region{r["code"].get<std::string>(), ""};
            // The address is optional; without it the region keeps an empty one and AddressFor
            // falls back to the server address.
            if (r.contains("address")) {
                if (!r["address"].is_string()) {
                    ok = false;
                    break;
                }
                region.address = r["address"].get<std::string>();
            }
            regions.push_back(std::move(region));
        }
        if (ok) {
            s.regions = std::move(regions);
        } else {
            Debug::LogErrorF(
                "multiplayer settings ", name,
                ": \"regions\" must be a list of {\"code\", \"address\"}; using the default list");
        }
    }
    return s;
}

NetworkSettings NetworkSettings::LoadFromDataFolder() {
    return Load(Application::persistentDataPath() / kFileName);
}

std::vector<std::string> NetworkSettings::RegionCodes() const {
    std::vector<std::string> codes;
    for (const auto& r : regions) codes.push_back(r.code);
    return codes;
}

std::string NetworkSettings::AddressFor(const std::string& regionCode) const {
    // Entries with an empty address are passed over, so if a code is listed twice the first one
    // with an address wins. An unknown code gets the server address too.
    for (const auto& r : regions) {
        if (r.code == regionCode && !r.address.empty()) return r.address;
    }
    return serverAddress;
}
