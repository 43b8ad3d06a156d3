#pragma once

// The remote-configuration stand-in: defaults, a fetch that completes in a later frame,
// activation of the fetched values and typed reads. A fetch reads the JSON file named by
// the settings ("remoteConfig.file"), by default the values shipped with the game
// (content/remote_config.json, built into the program so an installed game has them); a
// missing or broken file is a failed fetch and the active values stay.
//
//   { "values": { "current_version": "version_3", "max_ping_allowed": 250 },
//     "remoteSettings": { "news": "…" } }
//
// Settings ("remoteConfig"): "file", "offline" (every fetch fails), "fetchSeconds" (how
// long a fetch takes, unscaled seconds; 0 means the next frame).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/EngineSystem.h"
#include "platform/analytics/ConfigValue.h"
#include "platform/analytics/MainThreadQueue.h"
#include "platform/analytics/ServiceTask.h"

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { None = 0, Error = 1, Throttled = 2 };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch
};

struct RemoteConfigSettings {
    std::filesystem::path file;  // empty: the shipped file
    bool offline = false;
    float fetchSeconds = 0;

    static RemoteConfigSettings FromServiceSettings();
};

using DefaultValue = std::variant<bool, std::int64_t, double, std::string>;

class RemoteConfigService final : public EngineSystem {
public:
    RemoteConfigService() : EngineSystem(-50) {}

    static RemoteConfigService& Instance();

    // The document a fetch reads when the settings name no file: the shipped values.
    static std::string_view ShippedText();

    void Configure(RemoteConfigSettings settings);
    const RemoteConfigSettings& settings();
    // The file the next fetch reads: the settings' file; empty for the shipped values.
    std::filesystem::path fetchFile();
    // The document the next fetch reads (the settings' file, else the shipped values), or
    // nullopt with one error line naming `what` when it is missing or malformed.
    std::optional<nlohmann::json> ReadFetchDocument(std::string_view what);
    // How error lines name that document.
    std::string fetchSourceName();

    ServiceTask<bool> SetDefaultsAsync(const std::map<std::string, DefaultValue>& defaults);
    // A fetch younger than `cacheExpiration` is not repeated: the task completes at once
    // (next frame) without reading the file.
    ServiceTask<bool> FetchAsync(std::chrono::seconds cacheExpiration = std::chrono::hours(12));
    // Makes the last fetched values the active ones; the result tells whether there were any.
    ServiceTask<bool> ActivateAsync();
    // Cancels fetches still under way; their values are never kept.
    void CancelPendingFetches();

    ConfigValue GetValue(std::string_view key) const;
    bool GetBoolean(std::string_view key) const { return GetValue(key).BooleanValue(); }
    std::int64_t GetLong(std::string_view key) const { return GetValue(key).LongValue(); }
    double GetDouble(std::string_view key) const { return GetValue(key).DoubleValue(); }
    std::string GetString(std::string_view key) const { return GetValue(key).StringValue(); }
    std::vector<std::string> Keys() const;

    const ConfigInfo& info() const { return info_; }

    void BeginFrame() override { queue_.Run(); }

private:
    struct PendingFetch {
        ServiceTask<bool> task;
        std::uint64_t id;
    };
    void FinishFetch(std::uint64_t id);
    std::optional<std::map<std::string, std::string>> ReadFile();
    void Log(std::string_view text) const;

    MainThreadQueue queue_;
    std::optional<RemoteConfigSettings> settings_;
    std::map<std::string, std::string, std::less<>> defaults_;
    std::map<std::string, std::string, std::less<>> active_;
    std::optional<std::map<std::string, std::string>> fetched_;  // waiting for ActivateAsync
    std::vector<PendingFetch> pending_;
    std::uint64_t nextFetchId_ = 0;
    ConfigInfo info_;
};
