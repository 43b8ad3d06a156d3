/*
 * Keeps three layers of values: defaults, fetched values awaiting activation, and active ones.
 * FetchAsync queues FinishFetch, which fills fetched_; ActivateAsync queues the step that moves
 * them into active_, and GetValue looks there before the defaults. Results are delivered through
 * queue_, so the tasks make no progress unless BeginFrame runs. A cancelled fetch is the
 * exception: its task ends inside CancelPendingFetches.
 */
#include "platform/analytics/RemoteConfigService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonFile.h"
#include "platform/analytics/ServiceSettings.h"

// Made by the build from src/content/remote_config.json.
std::string_view ShippedRemoteConfigText();

namespace {
// Remote values are handed out as text; numbers and switches keep their JSON spelling.
std::optional<std::string> AsText(const nlohmann::json& v) {
    // 250 becomes "250" and 2.0 becomes "2.0", so a value written with a decimal point does not
    // read back through LongValue. Null, lists and objects have no text form and give nullopt.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) return v.dump();
    return std::nullopt;
}

std::string AsText(const DefaultValue& v) {
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    // The JSON writer gives a short text that reads back as the same double; std::to_string would
    // cut it to six decimals, turning 0.0000001 into "0.000000".
    if (const auto* d = std::get_if<double>(&v)) return nlohmann::json(*d).dump();
    return std::get<std::string>(v);
}
}  // namespace

RemoteConfigSettings RemoteConfigSettings::FromServiceSettings() {
    const auto& s = ServiceSettings::Section("remoteConfig");
    RemoteConfigSettings out;
    out.file = ServiceSettings::GetString(s, "file", "");
    out.offline = ServiceSettings::GetBool(s, "offline", false);
    // A value outside 0 to 3600 is logged and becomes 0, which means the next frame.
    out.fetchSeconds = static_cast<float>(ServiceSettings::GetNumber(s, "fetchSeconds", 0, 0, 3600));
    return out;
}

RemoteConfigService& RemoteConfigService::Instance() {
    return Engine::Get().Service<RemoteConfigService>();
}

std::string_view RemoteConfigService::ShippedText() { return ShippedRemoteConfigText(); }

void RemoteConfigService::Configure(RemoteConfigSettings settings) {
    settings_ = std::move(settings);
}

const RemoteConfigSettings& RemoteConfigService::settings() {
    // Read once, at first use, and then kept: a later reload of the service settings has no effect
    // here. Calling Configure before that first use means the service settings are not consulted
    // at all.
    if (!settings_) settings_ = RemoteConfigSettings::FromServiceSettings();
    return *settings_;
}

std::filesystem::path RemoteConfigService::fetchFile() { return settings().file; }

std::optional<nlohmann::json> RemoteConfigService::ReadFetchDocument(std::string_view what) {
    const std::filesystem::path file = fetchFile();
    if (file.empty()) return JsonFile::Parse(ShippedText(), what, "the shipped remote values");
    return JsonFile::Read(file, what);
}

std::string RemoteConfigService::fetchSourceName() {
    const std::filesystem::path file = fetchFile();
    return file.empty() ? std::string("the shipped remote values") : file.string();
}

ServiceTask<bool> RemoteConfigService::SetDefaultsAsync(
    const std::map<std::string, DefaultValue>& defaults) {
    // The new set replaces the old one whole, and GetValue sees it at once; just the task's
    // completion waits for a later frame.
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = AsText(value);
    ServiceTask<bool> task;
    queue_.Post([task]() mutable { task.SetResult(true); });
    return task;
}

ServiceTask<bool> RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration) {
    ServiceTask<bool> task;
    const auto now = std::chrono::system_clock::now();
    // An expiration of zero always fetches, and so does a call after a failed fetch. With 12 hours
    // and a success at 10:00, a call at 21:59 is answered from the cache and one at 22:00 is not.
    // A cached answer leaves fetched_ alone, so ActivateAsync after it gives false if those values
    // were already activated.
    if (info_.lastFetchStatus == LastFetchStatus::Success && cacheExpiration.count() > 0 &&
        now - info_.fetchTime < cacheExpiration) {
        queue_.Post([task]() mutable { task.SetResult(true); });
        return task;
    }
    const std::uint64_t id = ++nextFetchId_;
    pending_.push_back({task, id});
    // The job carries the id and not a pointer or index, because pending_ can grow or shrink
    // before it runs. The delay is fixed now, but the file and the offline switch are looked up in
    // FinishFetch, so a Configure in between affects this fetch.
    queue_.Post([this, id] { FinishFetch(id); }, settings().fetchSeconds);
    return task;
}

void RemoteConfigService::CancelPendingFetches() {
    // The list is emptied before the tasks are cancelled, so a fetch started in response would
    // join the new list and not disturb this loop. The queued jobs stay; FinishFetch finds no
    // matching id and returns.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) p.task.SetCanceled();
}

void RemoteConfigService::FinishFetch(std::uint64_t id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const PendingFetch& p) { return p.id == id; });
    if (it == pending_.end()) return;  // cancelled
    // The task is copied out and its entry erased before it completes, so this fetch no longer
    // counts as pending when its result is set.
    ServiceTask<bool> task = it->task;
    pending_.erase(it);

    std::optional<std::map<std::string, std::string>> values;
    if (settings().offline) {
        Debug::LogError("remote config: fetch failed: offline");
    } else {
        values = ReadFile();
    }
    // A failure leaves fetched_, active_ and fetchTime as they were; just the status and reason
    // change.
    if (!values) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        task.SetFaulted("the remote values could not be read");
        return;
    }
    // Values from an earlier fetch that were not activated are dropped here, not merged.
    fetched_ = std::move(values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.fetchTime = std::chrono::system_clock::now();
    Log(Debug::Concat("remote config: fetched ", fetched_->size(), " values"));
    task.SetResult(true);
}

std::optional<std::map<std::string, std::string>> RemoteConfigService::ReadFile() {
    auto doc = ReadFetchDocument("remote config");
    if (!doc) return std::nullopt;
    // A document that is not an object takes the same end() path as one without "values", so one
    // test covers both.
    const auto values = doc->is_object() ? doc->find("values") : doc->end();
    if (values == doc->end() || !values->is_object()) {
        Debug::LogErrorF("remote config: ", fetchSourceName(), " has no \"values\" object");
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (const auto& [key, v] : values->items()) {
        // One unusable value costs that key alone; the rest of the fetch still succeeds.
        if (auto text = AsText(v)) {
            out[key] = std::move(*text);
        } else {
            Debug::LogErrorF("remote config: value of ", key, " is not a text, number or switch; skipped");
        }
    }
    return out;
}

ServiceTask<bool> RemoteConfigService::ActivateAsync() {
    ServiceTask<bool> task;
    queue_.Post([this, task]() mutable {
        // Checked when the job runs, not when ActivateAsync is called. With fetchSeconds 0, a
        // fetch and an activation requested in that order in one frame run in that order, so the
        // activation finds the values.
        if (!fetched_) {
            task.SetResult(false);
            return;
        }
        // Keys absent from the new values must not linger: clearing lets them fall back to their
        // defaults.
        active_.clear();
        for (auto& [k, v] : *fetched_) active_[k] = std::move(v);
        // Emptied so that a second activation without a new fetch reports false.
        fetched_.reset();
        task.SetResult(true);
    });
    return task;
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    ConfigValue out;
    if (const auto it = active_.find(key); it != active_.end()) {
        out = ConfigValue(it->second, ValueSource::Remote);
    } else if (const auto d = defaults_.find(key); d != defaults_.end()) {
        out = ConfigValue(d->second, ValueSource::Default);
    }
    out.SetKey(key);
    return out;
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : defaults_) keys.push_back(k);
    for (const auto& [k, v] : active_) {
        // Skips keys already listed: defaults a, c and active b, c give a, c, b, which the sort
        // turns into a, b, c.
        if (!defaults_.contains(k)) keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void RemoteConfigService::Log(std::string_view text) const {
    if (auto* a = Engine::Get().FindService<AnalyticsService>()) {
        a->Log(ServiceLogLevel::Info, text);
    } else {
        Debug::Log(text);
    }
}
