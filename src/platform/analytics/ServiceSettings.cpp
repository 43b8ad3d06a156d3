/*
 * Builds one settings document from the shipped defaults with the data folder's file, or a text
 * given to LoadText, laid over them. Section loads it on first use and returns a reference into
 * it; the typed getters then read keys from that section and fall back, with a log line where a
 * value is present but unusable. Reload and LoadText replace the document, so sections obtained
 * earlier must be asked for again.
 */
#include "platform/analytics/ServiceSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/JsonFile.h"

// Made by the build from src/content/services_defaults.json.
std::string_view ShippedServiceDefaultsText();

namespace {
constexpr std::size_t kMaxFileBytes = 256 * 1024;  // a few keys per service

struct SettingsState {
    // Tells a document not yet loaded from one that loaded as empty.
    bool loaded = false;
    nlohmann::json doc = nlohmann::json::object();
};
ContextLocal<SettingsState> gSettings;

const nlohmann::json& EmptyObject() {
    // Static, because Section returns a reference to it that must outlive the call.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// "section.key" for a section handed out by Section (found by address: the section is a
// child of the loaded document), or just the key for anything else.
std::string SettingName(const nlohmann::json& section, std::string_view key) {
    const SettingsState& s = gSettings;
    if (s.doc.is_object()) {
        for (const auto& [name, value] : s.doc.items()) {
            // Compares addresses, not contents, since two sections may hold equal values. The
            // section inside the document gives "remoteConfig.offline"; a copy of it would give
            // just "offline".
            if (&value == &section) return name + "." + std::string(key);
        }
    }
    return std::string(key);
}

// The account settings the game ships with (the advert app key, the test mode).
nlohmann::json ShippedDefaults() {
    auto doc = JsonFile::Parse(ServiceSettings::ShippedText(), "services_defaults.json",
                               "the shipped service settings");
    // Broken shipped text counts as an empty object, so Overlay can still lay the data folder's
    // settings on top.
    if (!doc) return nlohmann::json::object();
    if (!doc->is_object()) {
        Debug::LogError("services_defaults.json: the top level should be an object; no shipped settings");
        return nlohmann::json::object();
    }
    return std::move(*doc);
}

// Lays the data folder's settings over the shipped ones key by key: a section of the data
// file replaces only the keys it names. A section that is not an object keeps the shipped
// one (logged); a section the game does not ship is taken as it is.
void Overlay(nlohmann::json& doc, const nlohmann::json& data) {
    // With shipped {"a": {"x": 1, "y": 2}} and data {"a": {"y": 5}}, the result is {"a": {"x": 1,
    // "y": 5}}. The merge goes one level deep: a key whose value is itself an object is replaced
    // whole.
    for (const auto& [name, section] : data.items()) {
        auto shipped = doc.find(name);
        if (shipped == doc.end()) {
            doc[name] = section;
            continue;
        }
        if (!section.is_object()) {
            Debug::LogErrorF("services.json: section ", name,
                             " should be an object; keeping the shipped settings");
            continue;
        }
        // There are no keys to merge into, so the data file's section takes the place of the
        // shipped value.
        if (!shipped->is_object()) {
            *shipped = section;
            continue;
        }
        for (const auto& [key, value] : section.items()) (*shipped)[key] = value;
    }
}

void WrongType(const nlohmann::json& section, std::string_view key, const char* wanted) {
    Debug::LogErrorF("services.json: ", SettingName(section, key), " should be ", wanted,
                     "; using the default");
}

template <class T>
T Get(const nlohmann::json& section, std::string_view key, T fallback,
      bool (nlohmann::json::*isType)() const noexcept, const char* wanted) {
    // A missing key is normal and falls back silently; a key of the wrong type is logged. The type
    // test comes in as a member pointer and must match T, because get<T> throws on a type it
    // cannot convert.
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!((*it).*isType)()) {
        WrongType(section, key, wanted);
        return fallback;
    }
    return it->template get<T>();
}
}  // namespace

std::filesystem::path ServiceSettings::Path() {
    return Application::persistentDataPath() / "services.json";
}

std::string_view ServiceSettings::ShippedText() { return ShippedServiceDefaultsText(); }

void ServiceSettings::Reload() {
    SettingsState& s = gSettings;
    // Set first, so that a missing or broken file is not read again at each Section call.
    s.loaded = true;
    // Starts again from the shipped values, so a key removed from the data file returns to its
    // default.
    s.doc = ShippedDefaults();
    // The file is optional: false keeps a missing one out of the log.
    auto doc = JsonFile::Read(Path(), "services.json", false, kMaxFileBytes);
    if (!doc) return;
    if (!doc->is_object()) {
        Debug::LogError("services.json: the top level should be an object; using the shipped settings");
        return;
    }
    Overlay(s.doc, *doc);
}

void ServiceSettings::LoadText(std::string_view text) {
    SettingsState& s = gSettings;
    s.loaded = true;
    s.doc = ShippedDefaults();
    // Parsed here and not through JsonFile::Parse, so malformed text and a wrong top level share
    // one error line.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError("services.json: not a JSON object; using the shipped settings");
        return;
    }
    Overlay(s.doc, doc);
}

const nlohmann::json& ServiceSettings::Section(std::string_view name) {
    SettingsState& s = gSettings;
    if (!s.loaded) Reload();
    const auto it = s.doc.find(name);
    if (it == s.doc.end()) return EmptyObject();
    // Reachable because Overlay takes a section the game does not ship as it is, whatever its
    // type.
    if (!it->is_object()) {
        Debug::LogErrorF("services.json: section ", name, " should be an object; using defaults");
        return EmptyObject();
    }
    return *it;
}

bool ServiceSettings::GetBool(const nlohmann::json& section, std::string_view key,
                              bool fallback) {
    return Get(section, key, fallback, &nlohmann::json::is_boolean, "true or false");
}

double ServiceSettings::GetNumber(const nlohmann::json& section, std::string_view key,
                                  double fallback, double min, double max) {
    const double v = Get(section, key, fallback, &nlohmann::json::is_number, "a number");
    // Both ends are allowed: with 0 to 3600, 3600 passes and 3601 gives the fallback. The fallback
    // passes through the same test when the key is missing, so it should lie within the range to
    // avoid a log line.
    if (std::isfinite(v) && v >= min && v <= max) return v;
    Debug::LogErrorF("services.json: ", SettingName(section, key), " should be from ", min, " to ",
                     max, "; using the default ", fallback);
    return fallback;
}

std::string ServiceSettings::GetString(const nlohmann::json& section, std::string_view key,
                                       std::string fallback) {
    return Get(section, key, std::move(fallback), &nlohmann::json::is_string, "a text");
}

std::vector<std::string> ServiceSettings::GetStrings(const nlohmann::json& section,
                                                     std::string_view key) {
    std::vector<std::string> out;
    const auto it = section.find(key);
    if (it == section.end()) return out;
    if (!it->is_array()) return WrongType(section, key, "a list of texts"), out;
    for (const auto& v : *it) {
        if (!v.is_string()) {
            // One entry of another type discards the whole list: ["a", 3, "b"] gives an empty one,
            // not "a" alone.
            return WrongType(section, key, "a list of texts"), std::vector<std::string>{};
        }
        out.push_back(v.get<std::string>());
    }
    return out;
}
