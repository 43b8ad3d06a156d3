#pragma once

// The analytics service stand-in: a dependency check that completes in a later frame with a
// status, a collection switch, the standard login and level-start events, free events with
// parameters and the engine's own custom events. Every event becomes one JSON line with a
// UTC time stamp in "analytics.jsonl" in the data folder. One per engine context.
//
// Settings ("analytics" in services.json): "dependencyStatus" (0-7, default 0) makes the
// check report that status, so the failure paths can be driven.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/analytics/MainThreadQueue.h"
#include "platform/analytics/ServiceTask.h"

// 0 is the only status that lets the service be used.
enum class DependencyStatus {
    Available = 0,
    Disabled = 1,
    Invalid = 2,
    Missing = 3,
    NoPermission = 4,
    NeedsUpdate = 5,
    Updating = 6,
    Unavailable = 7,  // unavailable for any other reason
};
const char* DependencyStatusName(DependencyStatus s);

// The service's log levels; 4 (Error) keeps only errors.
enum class ServiceLogLevel { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Assert = 5 };

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

// The service's application handle: what the game keeps once the service is usable.
struct ServiceApp {
    std::string name = "[DEFAULT]";
};

class AnalyticsService final : public EngineSystem {
public:
    static constexpr const char* kEventLogin = "login";
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kParameterLevel = "level";
    static constexpr const char* kParameterLevelName = "level_name";

    AnalyticsService() : EngineSystem(-50) {}

    static AnalyticsService& Instance();

    ServiceTask<DependencyStatus> CheckAndFixDependenciesAsync();
    // The default application: null (with one error line) until a dependency check has
    // reported the service available. Safe from any thread.
    const ServiceApp* DefaultInstance() const;

    // Safe from any thread: the game switches collection on from the dependency check's
    // worker.
    void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_.store(enabled); }
    bool analyticsCollectionEnabled() const { return collectionEnabled_.load(); }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    // The engine's own events, marked as such in the log.
    void CustomEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});

    // Shared by every part of the service (analytics, crash reports, remote configuration,
    // messaging): lines below the level are not logged.
    void SetLogLevel(ServiceLogLevel level) { logLevel_ = level; }
    ServiceLogLevel logLevel() const { return logLevel_; }
    void Log(ServiceLogLevel level, std::string_view text) const;

    std::filesystem::path logPath() const;

    void BeginFrame() override { queue_.Run(); }

private:
    void Write(std::string_view source, std::string_view name,
               const std::vector<AnalyticsParameter>& parameters);

    MainThreadQueue queue_;
    ServiceApp app_;
    std::atomic<bool> available_{false};  // the last finished check said Available
    std::atomic<bool> collectionEnabled_{true};
    ServiceLogLevel logLevel_ = ServiceLogLevel::Info;
};
