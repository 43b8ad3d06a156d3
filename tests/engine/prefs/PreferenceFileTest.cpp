/*
 * Checks that encoded preferences decode to the same values and that damaged bytes are refused.
 * Valid stores go through Encode and Decode, and are then cut short or have one bit flipped. A
 * table of hand-built bodies gets a correct checksum, so Decode must refuse them for their
 * content.
 */
#include "engine/prefs/PreferenceFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <string_view>

#include "engine/serial/TestBytes.h"

namespace {
using Values = PreferenceFile::Values;

Values OddValues() {
    using namespace std::string_literals;
    // The s suffix keeps a literal's full length. Without it, a string holding a nul would end at
    // that nul and the case would test nothing.
    return {
        {"", 1},
        {"HEROS", std::numeric_limits<std::int32_t>::min()},
        {"with\0nul"s, "and\0more\0"s},
        {"\xFF\xFE not UTF-8", "\xC3\x28"},
        {"emoji \xF0\x9F\x9A\x97", std::string(100000, 'q')},
        {"negativeZero", -0.0f},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"emptyString", ""s},
    };
}

// With equal sizes, finding each key of a in b is enough to show that both hold the same keys.
bool SameBits(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
        const auto it = b.find(key);
        if (it == b.end() || it->second.index() != value.index()) return false;
        // Floats are compared as bits because -0.0f == 0.0f would hide a lost sign.
        if (const float* f = std::get_if<float>(&value)) {
            if (std::bit_cast<std::uint32_t>(*f) !=
                std::bit_cast<std::uint32_t>(std::get<float>(it->second)))
                return false;
        } else if (it->second != value) {
            return false;
        }
    }
    return true;
}

TEST(PreferenceFile, anyTextAndEveryValueRoundTripExactly) {
    const auto decoded = PreferenceFile::Decode(PreferenceFile::Encode(OddValues()));
    ASSERT_TRUE(decoded.values) << decoded.error;
    EXPECT_TRUE(SameBits(*decoded.values, OddValues()));
}

TEST(PreferenceFile, checksumIsTheCommonCrc32) {
    const std::string_view check = "123456789";
    EXPECT_EQ(PreferenceFile::Checksum(
                  std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())),
              0xCBF43926u);
}

TEST(PreferenceFile, everyCutShortFileIsRefused) {
    const Bytes whole = PreferenceFile::Encode({{"a", 1}, {"b", 2.5f}, {"c", std::string("text")}});
    // Starts at the empty file and stops one byte before the whole one, which is valid.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        EXPECT_FALSE(PreferenceFile::Decode(std::span(whole).first(n)).values) << n << " bytes";
    }
}

TEST(PreferenceFile, everyFlippedBitIsRefused) {
    const Bytes whole =
        PreferenceFile::Encode({{"SFX", 1}, {"Music", 0.5f}, {"Name", std::string("Vrel")}});
    for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
        Bytes flipped = whole;
        // Bit 19, for example, is byte 2 with mask 8. The loop covers the checksum's own bytes
        // too.
        flipped[bit / 8] ^= std::uint8_t(1u << (bit % 8));
        EXPECT_FALSE(PreferenceFile::Decode(flipped).values) << "bit " << bit;
    }
}

// Files whose checksum is right but whose content is not a store we wrote.
struct Malformed {
    const char* name;
    std::function<Bytes()> body;  // everything before the checksum
    // Matched as a part of Decode's message, so the rest of the wording can change freely.
    const char* error;
};

// The count is only what the file claims. Rows add entries themselves, so moreEntriesThanThere can
// claim a million and hold one.
TestBytes Header(std::int32_t count) {
    return TestBytes().Text("KPRF").I32(1).I32(count);
}

const Malformed kMalformed[] = {
    {"otherMagic", [] { return TestBytes().Text("JSON").I32(1).I32(0).b; },
     "not a preference file"},
    {"laterVersion", [] { return TestBytes().Text("KPRF").I32(2).I32(0).b; }, "version 2"},
    {"unknownType", [] { return Header(1).U8(7).Text32("k").I32(0).b; }, "unknown type 7"},
    {"keyLongerThanTheFile", [] { return Header(1).U8(1).I32(1000).Text("k").b; }, "cut short"},
    {"moreEntriesThanThere", [] { return Header(1000000).U8(1).Text32("k").I32(5).b; },
     "cut short"},
    {"repeatedKey", [] { return Header(2).U8(1).Text32("k").I32(5).U8(1).Text32("k").I32(6).b; },
     "repeats a key"},
    {"bytesAfterTheLastEntry", [] { return Header(1).U8(1).Text32("k").I32(5).U8(0).b; },
     "bytes left"},
};

class MalformedTest : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedTest, isRefusedWithAReason) {
    Bytes file = GetParam().body();
    const std::uint32_t crc = PreferenceFile::Checksum(file);
    // The checksum goes last, low byte first: 0xCBF43926 is stored as 26 39 F4 CB. With a wrong
    // one, a row could be refused for its checksum instead of the reason it names.
    for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(crc >> (8 * i)));
    const auto decoded = PreferenceFile::Decode(file);
    EXPECT_FALSE(decoded.values);
    EXPECT_NE(decoded.error.find(GetParam().error), std::string::npos) << decoded.error;
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedTest, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
