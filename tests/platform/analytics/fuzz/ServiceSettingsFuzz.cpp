// libFuzzer target for the services settings reader: the input is taken as the text of
// "services.json", then every setting the stand-ins read is read back through the typed,
// range-checked getters, plus whatever keys the document itself names. Whatever the text,
// each read gives a value of the right type within its range, or the default.
//   fuzz_service_settings -max_total_time=30 NEW_FINDS_DIR tests/platform/analytics/fuzz/corpus

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/analytics/ServiceSettings.h"

namespace {
constexpr const char* kSections[] = {"ads", "analytics", "remoteConfig", "messaging",
                                     "notifications"};

void ReadEverything(const nlohmann::json& section) {
    for (const char* key : {"appKey", "fill", "loadSeconds", "rewardAmount", "file", "fetchSeconds",
                            "dependencyStatus", "noFill"}) {
        const double n = ServiceSettings::GetNumber(section, key, 1, 0, 86400);
        if (!(n >= 0 && n <= 86400)) __builtin_trap();
        const double f = ServiceSettings::GetNumber(section, key, 0);
        if (!std::isfinite(f) || std::fabs(f) > ServiceSettings::kMaxFloat) __builtin_trap();
        ServiceSettings::GetBool(section, key, false);
        ServiceSettings::GetString(section, key, "");
        ServiceSettings::GetStrings(section, key);
    }
    if (!section.is_object()) return;
    for (const auto& [key, value] : section.items()) {
        (void)value;
        ServiceSettings::GetNumber(section, key, 0, -1, 1);
        ServiceSettings::GetStrings(section, key);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (Debug::SetEcho(false), true);
    (void)quiet;
    Engine engine;
    Engine::Scope scope(engine);
    ServiceSettings::LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* name : kSections) ReadEverything(ServiceSettings::Section(name));
    return 0;
}
