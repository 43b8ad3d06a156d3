#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The bytes of the preference file: "KPRF", format version, entry count, then each entry as
// a type tag, a length-prefixed key and its value, and a CRC-32 of everything before it, so
// a cut or damaged file is recognised instead of being half read. Keys and strings are raw
// bytes of any length: any text round-trips.
class PreferenceFile {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    struct Decoded {
        std::optional<Values> values;  // empty when the bytes are refused
        std::string error;             // why
    };

    static std::vector<std::uint8_t> Encode(const Values& values);
    // What one entry adds to the encoded file, and the file's fixed part (header and CRC),
    // so a store can keep its size without encoding it.
    static std::size_t EntryBytes(std::string_view key, const Value& value);
    static std::size_t FixedBytes();
    static Decoded Decode(std::span<const std::uint8_t> bytes);

    // The common CRC-32 (reflected, polynomial 0xEDB88320) that closes the file.
    static std::uint32_t Checksum(std::span<const std::uint8_t> bytes);
};
