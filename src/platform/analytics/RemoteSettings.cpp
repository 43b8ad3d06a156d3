/*
 * Serves texts from one section of the document RemoteConfigService would fetch, bypassing its
 * queue and activation. Lookups go through Loaded, which calls ForceUpdate the first time;
 * ForceUpdate builds a new map, swaps it in and then tells listeners.
 */
#include "platform/analytics/RemoteSettings.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/JsonFile.h"
#include "platform/analytics/RemoteConfigService.h"

namespace {
struct RemoteSettingsState {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> values;
    Event<> updated;
};
ContextLocal<RemoteSettingsState> gState;

RemoteSettingsState& Loaded() {
    RemoteSettingsState& s = gState;
    if (!s.loaded) RemoteSettings::ForceUpdate();
    return s;
}
}  // namespace

void RemoteSettings::ForceUpdate() {
    RemoteSettingsState& s = gState;
    // Set before reading, so a failed load is not repeated on each lookup, and a listener that
    // reads a value during Updated does not start another load.
    s.loaded = true;
    RemoteConfigService& remote = RemoteConfigService::Instance();
    const auto doc = remote.ReadFetchDocument("remote settings");
    if (!doc) return;
    const auto section = doc->is_object() ? doc->find("remoteSettings") : doc->end();
    if (section == doc->end() || !section->is_object()) {
        Debug::LogErrorF("remote settings: ", remote.fetchSourceName(), " has no \"remoteSettings\" object");
        return;
    }
    std::map<std::string, std::string, std::less<>> values;
    for (const auto& [key, v] : section->items()) {
        if (v.is_string()) values[key] = v.get<std::string>();
        else Debug::LogErrorF("remote settings: ", key, " is not a text; skipped");
    }
    // Replaced in one step after the section was read, and before Invoke, so listeners see the new
    // values.
    s.values = std::move(values);
    s.updated.Invoke();
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) {
    const auto& values = Loaded().values;
    const auto it = values.find(key);
    return it == values.end() ? std::string(fallback) : it->second;
}

bool RemoteSettings::HasKey(std::string_view key) { return Loaded().values.contains(key); }

Event<>& RemoteSettings::Updated() {
    // Uses the state directly and not Loaded, so subscribing does not trigger the first load and a
    // listener can be in place before it.
    RemoteSettingsState& s = gState;
    return s.updated;
}
