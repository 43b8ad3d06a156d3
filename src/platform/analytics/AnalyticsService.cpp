/*
 * Appends analytics events to a file as JSON lines and reports a dependency status taken from the
 * settings. The LogEvent overloads and CustomEvent all end in Write and differ there only in the
 * source they pass. The status check answers from queue_, which BeginFrame runs, and that same
 * step decides whether DefaultInstance returns the application. Events do not wait for the check;
 * Write looks only at the collection switch.
 */
#include "platform/analytics/AnalyticsService.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/JsonFile.h"
#include "platform/analytics/ServiceSettings.h"

namespace {
// Indexed by DependencyStatus, so the order must follow the enum. The size also bounds the status
// accepted from the settings.
constexpr std::array<const char*, 8> kStatusNames = {
    "Available", "Disabled", "Invalid", "Missing", "NoPermission", "NeedsUpdate", "Updating",
    "Unavailable"};
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kStatusNames.size() ? kStatusNames[i] : "Unavailable";
}

AnalyticsService& AnalyticsService::Instance() { return Engine::Get().Service<AnalyticsService>(); }

ServiceTask<DependencyStatus> AnalyticsService::CheckAndFixDependenciesAsync() {
    ServiceTask<DependencyStatus> task;
    const double raw = ServiceSettings::GetNumber(ServiceSettings::Section("analytics"),
                                                  "dependencyStatus", 0);
    DependencyStatus status = DependencyStatus::Available;
    // Checked as a double, because converting an out-of-range value to int is undefined. A
    // fraction is cut off: 5.7 becomes 5, NeedsUpdate.
    if (raw >= 0 && raw < static_cast<double>(kStatusNames.size())) {
        status = static_cast<DependencyStatus>(static_cast<int>(raw));
    } else {
        Debug::LogError("services.json: analytics.dependencyStatus should be 0 to 7");
        status = DependencyStatus::Unavailable;
    }
    queue_.Post([this, task, status]() mutable {
        // Set before the result, so code that reacts to the result already gets the application
        // from DefaultInstance.
        available_ = status == DependencyStatus::Available;
        task.SetResult(status);
    });
    return task;
}

const ServiceApp* AnalyticsService::DefaultInstance() const {
    if (available_) return &app_;
    Debug::LogError("analytics: no default application before the dependencies are resolved");
    return nullptr;
}

void AnalyticsService::LogEvent(std::string_view name) { Write("game", name, {}); }

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameter,
                                std::string_view value) {
    Write("game", name, {{std::string(parameter), std::string(value)}});
}

void AnalyticsService::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    Write("game", name, parameters);
}

void AnalyticsService::CustomEvent(std::string_view name,
                                   const std::vector<AnalyticsParameter>& parameters) {
    Write("engine", name, parameters);
}

// At the default level, Info, the Debug line from Write is dropped. Assert ranks above Error and
// is logged as an error too.
void AnalyticsService::Log(ServiceLogLevel level, std::string_view text) const {
    if (level < logLevel_) return;
    if (level >= ServiceLogLevel::Error) Debug::LogError(text);
    else if (level == ServiceLogLevel::Warning) Debug::LogWarning(text);
    else Debug::Log(text);
}

std::filesystem::path AnalyticsService::logPath() const {
    return Application::persistentDataPath() / "analytics.jsonl";
}

// The name is checked before the collection switch, so a nameless event is reported even while
// collection is off.
void AnalyticsService::Write(std::string_view source, std::string_view name,
                             const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) {
        Debug::LogError("analytics: an event needs a name; dropped");
        return;
    }
    if (!collectionEnabled_) return;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : parameters) {
        // Keeps each value's type: integers and doubles become JSON numbers, strings stay strings.
        // If a name occurs twice, the last value wins.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    const nlohmann::json line = {{"time", JsonFile::TimeStamp()},
                                 {"source", source},
                                 {"event", name},
                                 {"params", params}};
    JsonFile::AppendLine(logPath(), line);
    Log(ServiceLogLevel::Debug, Debug::Concat("analytics: ", name));
}
