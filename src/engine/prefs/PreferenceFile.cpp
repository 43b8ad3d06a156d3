/*
 * Turns a map of preferences into one block of bytes and back. Encode writes the header and the
 * entries in key order, then closes with the checksum; Decode tests the length and checksum before
 * it reads any field and stops at the first fault. A refusal carries a reason and no values, so a
 * caller gets the whole map or nothing. EntryBytes and FixedBytes work out sizes separately and
 * must change along with the layout Encode writes.
 */
#include "engine/prefs/PreferenceFile.h"

#include <array>
#include <bit>
#include <string_view>

#include "engine/serial/ByteReader.h"
#include "engine/serial/ByteWriter.h"

namespace {
constexpr std::string_view kMagic = "KPRF";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 12;  // magic, version, count
constexpr std::size_t kCrcBytes = 4;

// Type tags, in the order of the Value alternatives.
enum class Tag : std::uint8_t { Int = 1, Float = 2, String = 3 };

void WriteText(ByteWriter& w, std::string_view s) {
    w.U32(static_cast<std::uint32_t>(s.size()));
    w.Text(s);
}

// Gives nothing when the length or the text runs past the end. The string is made only after that
// check, so a huge false length reserves no memory.
std::optional<std::string> ReadText(ByteReader& r) {
    const auto n = r.U32();
    const auto bytes = n ? r.Bytes(*n) : std::nullopt;  // checked against what is left
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

PreferenceFile::Decoded Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}
}  // namespace

std::uint32_t PreferenceFile::Checksum(std::span<const std::uint8_t> bytes) {
    // Built once, on the first call. Entry i is byte i after its eight shift steps, so the loop
    // below needs one lookup per byte.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::size_t PreferenceFile::EntryBytes(std::string_view key, const Value& value) {
    const auto* text = std::get_if<std::string>(&value);
    // Tag, key length, key, then the value. Key "HEROS" takes 1 + 4 + 5 + 4 = 14 bytes with a
    // number, and 16 with the string "ab", which has its own length prefix.
    return 1 + 4 + key.size() + (text ? 4 + text->size() : 4);
}

std::size_t PreferenceFile::FixedBytes() {
    return kHeaderBytes + kCrcBytes;
}

std::vector<std::uint8_t> PreferenceFile::Encode(const Values& values) {
    ByteWriter w;
    w.Text(kMagic);
    w.U32(kVersion);
    w.U32(static_cast<std::uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        // The tag comes from the position in the variant, so reordering the Value alternatives
        // would change the meaning of stored files.
        w.U8(static_cast<std::uint8_t>(value.index() + 1));
        WriteText(w, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            w.I32(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // Stored as raw bits, so no precision is lost through text.
            w.U32(std::bit_cast<std::uint32_t>(*f));
        } else {
            WriteText(w, std::get<std::string>(value));
        }
    }
    // The sum is taken before its own four bytes are appended, matching the body that Decode
    // checks.
    w.U32(Checksum(w.bytes()));
    return w.Take();
}

PreferenceFile::Decoded PreferenceFile::Decode(std::span<const std::uint8_t> bytes) {
    // At least 16 bytes means the checksum, magic, version and count are all present, which is why
    // they are dereferenced below without a test.
    if (bytes.size() < kHeaderBytes + kCrcBytes) return Refuse("file too short");
    const auto body = bytes.first(bytes.size() - kCrcBytes);
    ByteReader crcReader(bytes.last(kCrcBytes));
    if (Checksum(body) != *crcReader.U32())
        return Refuse("checksum mismatch (cut short or damaged)");

    ByteReader r(body);
    const auto magic = r.Bytes(kMagic.size());
    if (std::string_view(reinterpret_cast<const char*>(magic->data()), magic->size()) != kMagic) {
        return Refuse("not a preference file");
    }
    if (const auto version = r.U32(); *version != kVersion) {
        return Refuse("format version " + std::to_string(*version) + " is not known");
    }
    // Used only as a loop bound, never to reserve memory: a count that is too high ends at the
    // first entry that cannot be read.
    const std::uint32_t count = *r.U32();
    Values values;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto tag = r.U8();
        auto key = tag ? ReadText(r) : std::nullopt;
        if (!key) return Refuse("entry " + std::to_string(i) + " cut short");
        std::optional<Value> value;
        switch (static_cast<Tag>(*tag)) {
            case Tag::Int:
                if (const auto v = r.I32()) value = *v;
                break;
            case Tag::Float:
                if (const auto v = r.U32()) value = std::bit_cast<float>(*v);
                break;
            case Tag::String:
                if (auto v = ReadText(r)) value = std::move(*v);
                break;
            default:
                return Refuse("entry " + std::to_string(i) + " has unknown type " +
                              std::to_string(*tag));
        }
        // Unknown tags have already returned, so an empty value here means the bytes ran out.
        if (!value) return Refuse("entry " + std::to_string(i) + " cut short");
        // Encode writes from a map and cannot repeat a key; emplace would otherwise silently keep
        // the first value.
        if (!values.emplace(std::move(*key), std::move(*value)).second) {
            return Refuse("entry " + std::to_string(i) + " repeats a key");
        }
    }
    // Catches a count lower than the number of entries present.
    if (!r.AtEnd()) return Refuse("bytes left after the last entry");
    return {std::move(values), {}};
}
