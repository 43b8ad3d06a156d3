#pragma once

// The remote-configuration stand-in: defaults, a fetch that completes in a later frame,
// activation of the fetched values and typed reads. A fetch reads the JSON file named by
// the settings ("remoteConfig.file"; by default the remote_config.json shipped with the
// content); a missing or broken file is a failed fetch and the active values stay.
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

    // The file a fetch reads when the settings name none.
    static std::filesystem::path ShippedFile();

    void Configure(RemoteConfigSettings settings);
    const RemoteConfigSettings& settings();
    // The file the next fetch reads: the settings' file, else the shipped one.
    std::filesystem::path fetchFile();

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
