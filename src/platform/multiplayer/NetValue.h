#pragma once

// The values the multiplayer service carries: room and player properties, remote-call
// arguments, state-stream entries and instantiation data. The variant index is the wire
// tag, so the order of the alternatives below is part of the protocol.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

enum class NetType : std::uint8_t {
    Null,
    Int,
    Byte,
    Bool,
    Float,
    Vector3,
    String,
    IntArray,
    ByteArray,
    BoolArray,
    FloatArray,
    Vector3Array,
    StringArray,
    Count
};

using NetValue =
    std::variant<std::monostate, std::int32_t, std::uint8_t, bool, float, Vector3, std::string,
                 std::vector<std::int32_t>, std::vector<std::uint8_t>, std::vector<bool>,
                 std::vector<float>, std::vector<Vector3>, std::vector<std::string>>;

static_assert(std::variant_size_v<NetValue> == static_cast<std::size_t>(NetType::Count));

// Custom properties by key. An update carries only the changed keys; a null value deletes.
using NetProperties = std::map<std::string, NetValue>;

inline NetType TypeOf(const NetValue& v) {
    return static_cast<NetType>(v.index());
}
const char* NetTypeName(NetType t);

// Properties may hold only these (no vectors or arrays).
inline bool IsPropertyType(NetType t) {
    return t == NetType::Null || t == NetType::Int || t == NetType::Byte || t == NetType::Bool ||
           t == NetType::Float || t == NetType::String;
}

// The value as an integer: ints and bytes read as themselves, bools as 0/1; anything else
// gives `fallback`. Property reads of "mp", "Kills" and the like go through this.
int AsInt(const NetValue& v, int fallback = 0);
// A property as an integer, `fallback` when absent or not a number.
int GetInt(const NetProperties& props, const std::string& key, int fallback = 0);
// Exact integer match used by the random-join filter: both sides must be integral.
bool IntegerEquals(const NetValue& a, const NetValue& b);

// Applies an update to a property table: null deletes, anything else sets.
void ApplyProperties(NetProperties& target, const NetProperties& update);
