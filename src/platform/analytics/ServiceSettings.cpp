#include "platform/analytics/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/JsonFile.h"

namespace {
struct SettingsState {
    bool loaded = false;
    nlohmann::json doc = nlohmann::json::object();
};
ContextLocal<SettingsState> gSettings;

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

void WrongType(std::string_view key, const char* wanted) {
    Debug::LogErrorF("services.json: ", key, " should be ", wanted, "; using the default");
}
}  // namespace

std::filesystem::path ServiceSettings::Path() {
    return Application::persistentDataPath() / "services.json";
}

void ServiceSettings::Reload() {
    SettingsState& s = gSettings;
    s.loaded = true;
    s.doc = nlohmann::json::object();
    auto doc = JsonFile::Read(Path(), "services.json", false);
    if (!doc) return;
    if (!doc->is_object()) {
        Debug::LogError("services.json: the top level should be an object; using defaults");
        return;
    }
    s.doc = std::move(*doc);
}

const nlohmann::json& ServiceSettings::Section(std::string_view name) {
    SettingsState& s = gSettings;
    if (!s.loaded) Reload();
    const auto it = s.doc.find(name);
    if (it == s.doc.end()) return EmptyObject();
    if (!it->is_object()) {
        Debug::LogErrorF("services.json: section ", name, " should be an object; using defaults");
        return EmptyObject();
    }
    return *it;
}

bool ServiceSettings::GetBool(const nlohmann::json& section, std::string_view key,
                              bool fallback) {
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_boolean()) return WrongType(key, "true or false"), fallback;
    return it->get<bool>();
}

double ServiceSettings::GetNumber(const nlohmann::json& section, std::string_view key,
                                  double fallback) {
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_number()) return WrongType(key, "a number"), fallback;
    return it->get<double>();
}

std::string ServiceSettings::GetString(const nlohmann::json& section, std::string_view key,
                                       std::string fallback) {
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_string()) return WrongType(key, "a text"), fallback;
    return it->get<std::string>();
}

std::vector<std::string> ServiceSettings::GetStrings(const nlohmann::json& section,
                                                     std::string_view key) {
    std::vector<std::string> out;
    const auto it = section.find(key);
    if (it == section.end()) return out;
    if (!it->is_array()) return WrongType(key, "a list of texts"), out;
    for (const auto& v : *it) {
        if (!v.is_string()) return WrongType(key, "a list of texts"), std::vector<std::string>{};
        out.push_back(v.get<std::string>());
    }
    return out;
}
