/*
 * Helpers for reading loosely typed values as integers and for merging property updates, where a
 * null value means removal.
 */
#include "platform/multiplayer/NetValue.h"

#include <array>

namespace {
// Indexed by NetType's numeric value, so the order must match that enum.
constexpr std::array<const char*, static_cast<std::size_t>(NetType::Count)> kTypeNames = {
    "null",  "int",    "byte",   "bool",    "float",     "vector3", "string",
    "int[]", "byte[]", "bool[]", "float[]", "vector3[]", "string[]"};

bool IsIntegral(const NetValue& v) {
    return std::holds_alternative<std::int32_t>(v) || std::holds_alternative<std::uint8_t>(v);
}
}  // namespace

const char* NetTypeName(NetType t) {
    const auto i = static_cast<std::size_t>(t);
    return i < kTypeNames.size() ? kTypeNames[i] : "?";
}

int AsInt(const NetValue& v, int fallback) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* b = std::get_if<std::uint8_t>(&v)) return *b;
    if (auto* f = std::get_if<bool>(&v)) return *f ? 1 : 0;
    // Floats, strings, arrays and null are not converted; they give the fallback.
    return fallback;
}

int GetInt(const NetProperties& props, const std::string& key, int fallback) {
    auto it = props.find(key);
    return it == props.end() ? fallback : AsInt(it->second, fallback);
}

bool IntegerEquals(const NetValue& a, const NetValue& b) {
    // Types may differ: int 3 equals byte 3. A bool never matches, although AsInt would read true
    // as 1.
    return IsIntegral(a) && IsIntegral(b) && AsInt(a) == AsInt(b);
}

void ApplyProperties(NetProperties& target, const NetProperties& update) {
    for (const auto& [key, value] : update) {
        if (std::holds_alternative<std::monostate>(value)) {
            // Erasing an absent key does nothing, and keys the update does not mention keep their
            // values.
            target.erase(key);
        } else {
            target[key] = value;
        }
    }
}
