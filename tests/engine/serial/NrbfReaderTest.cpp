/*
 * Checks that NrbfReader refuses malformed streams and says why. A table takes the hand-built
 * golden streams, changes a small part of each one it uses, and pairs the result with the record
 * the caller expects and a piece of the error text. One parameterised test runs them through Read,
 * which logs its error. Two further tests build oversized streams from scratch and use Decode,
 * which hands the error back instead.
 */
#include "engine/serial/NrbfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/serial/LogCapture.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfGolden.h"
#include "engine/serial/TestEngine.h"

namespace {
// `stream` with the one occurrence of `from` replaced by `to`.
Bytes Replace(Bytes stream, const Bytes& from, const Bytes& to) {
    // The pattern must occur exactly once, so callers include neighbouring fields. In the gun save
    // the length 15 stands in both arrays, but kind 15, id 4, length 15 matches only the ammo
    // array.
    const auto at = std::search(stream.begin(), stream.end(), from.begin(), from.end());
    EXPECT_NE(at, stream.end()) << "pattern not in the stream";
    EXPECT_EQ(std::search(at + 1, stream.end(), from.begin(), from.end()), stream.end())
        << "pattern not unique";
    if (at == stream.end()) return stream;
    // Kept as an index because erase and insert invalidate iterators. The replacement may have
    // another length than the pattern.
    const auto pos = at - stream.begin();
    stream.erase(stream.begin() + pos, stream.begin() + pos + std::ptrdiff_t(from.size()));
    stream.insert(stream.begin() + pos, to.begin(), to.end());
    return stream;
}

// The golden streams end in the one-byte message end record, kind 11, so this swaps that record's
// kind.
Bytes WithLastByte(Bytes stream, std::uint8_t last) {
    stream.back() = last;
    return stream;
}

// The extra record goes in front of the final message end byte; behind it, it would count as stale
// bytes and not be read as a record.
Bytes BeforeMessageEnd(Bytes stream, const Bytes& extra) {
    stream.insert(stream.end() - 1, extra.begin(), extra.end());
    return stream;
}

struct Damaged {
    const char* name;
    // Called from the test body, so a pattern that Replace cannot find is reported as a failure of
    // that case.
    std::function<Bytes()> stream;
    NrbfObject (*expected)();
    const char* error;  // part of the logged line
};

// GunSaveRecord has default arguments, which a function pointer cannot carry, so it needs this
// wrapper, as do the two below. MorviSaveRecord takes none and stands in the table directly.
NrbfObject GunSave() {
    return GunSaveRecord();
}
NrbfObject Money() {
    return MoneyRecord();
}
NrbfObject Property() {
    return PropertyRecord();
}

// The expected record matters even for streams that are sound in themselves: a valid Money stream
// is refused when a GunSave is asked for.
const Damaged kDamaged[] = {
    {"notAStreamAtAll",
     [] {
         return Bytes{'{', '"', 'a', '"', '}'};
     },
     Money, "not a serialised object stream"},
    {"otherFormatVersion",
     [] {
         // The -1 before the version numbers is there to make the pattern unique; only the major
         // version changes, from 1 to 2.
         return Replace(GoldenMoney(), Hand().I32(-1).I32(1).I32(0), Hand().I32(-1).I32(2).I32(0));
     },
     Money, "format version 2.0"},
    {"headerRecordsAnnounced", [] { return Replace(GoldenMoney(), Hand().I32(-1), Hand().I32(5)); },
     Money, "header id 5"},
    {"wrongClassName",
     [] { return Replace(GoldenGunSave(), Hand().Str("GunSave"), Hand().Str("GunSafe")); }, GunSave,
     "class is 'GunSafe', expected 'GunSave'"},
    {"recordOfAnotherClass", GoldenMoney, GunSave, "class is 'Money', expected 'GunSave'"},
    {"wrongMemberName",
     [] { return Replace(GoldenGunSave(), Hand().Str("ammo"), Hand().Str("ammu")); }, GunSave,
     "member 1 of 'GunSave' is 'ammu', expected 'ammo'"},
    {"memberOfAnotherType",
     [] {
         // The value shrinks from four bytes to one along with the type code, so the stream stays
         // well formed and only the comparison with the expected record can refuse it.
         return Replace(GoldenMoney(), Hand().U8(0).U8(8).I32(2).Raw({0x06, 0xFF, 0xFF, 0xFF}),
                        Hand().U8(0).U8(1).I32(2).U8(1));
     },
     Money, "member 'TotalMoney' of 'Money' is Boolean, expected Int32"},
    {"unsupportedMemberTypeCode",
     [] {
         // The two codes after "ammo" belong to the members in order, so this changes the second
         // member's type and leaves the first alone.
         return Replace(GoldenGunSave(), Hand().Str("ammo").U8(7).U8(7),
                        Hand().Str("ammo").U8(7).U8(3));
     },
     GunSave, "unsupported type code 3"},
    {"unsupportedPrimitiveType",
     [] { return Replace(GoldenMoney(), Hand().U8(0).U8(8), Hand().U8(0).U8(6)); }, Money,
     "unsupported primitive type 6"},
    {"unsupportedArrayElementType",
     [] { return Replace(GoldenProperty(), Hand().I32(10).U8(1), Hand().I32(10).U8(2)); }, Property,
     "unsupported element type 2"},
    {"hugeArrayLength",
     [] {
         return Replace(GoldenGunSave(), Hand().U8(15).I32(4).I32(15),
                        Hand().U8(15).I32(4).I32(0x7FFFFFFF));
     },
     GunSave, "claims 2147483647 elements"},
    {"negativeArrayLength",
     [] {
         return Replace(GoldenGunSave(), Hand().U8(15).I32(4).I32(15),
                        Hand().U8(15).I32(4).I32(-1));
     },
     GunSave, "claims -1 elements"},
    {"arrayLongerThanTheFile",
     [] {
         // 60000 passes the length check that stops the two cases above, and fails only when the
         // data runs out: it needs 240000 bytes of Int32 values, and the stream holds 60 and the
         // message end.
         return Replace(GoldenGunSave(), Hand().U8(15).I32(4).I32(15),
                        Hand().U8(15).I32(4).I32(60000));
     },
     GunSave, "cut short inside array 4"},
    {"booleanThatIsNeitherZeroNorOne",
     [] {
         // The first 1 after the length is the element type and the second is element 0, which
         // becomes 2.
         return Replace(GoldenProperty(), Hand().I32(10).U8(1).U8(1), Hand().I32(10).U8(1).U8(2));
     },
     Property, "element 0 of Boolean array 3 holds 2"},
    {"hugeMemberCount",
     [] {
         return Replace(GoldenGunSave(), Hand().Str("GunSave").I32(2),
                        Hand().Str("GunSave").I32(100000));
     },
     GunSave, "declares 100000 members"},
    {"overlongStringLength",
     [] {
         // String lengths are stored seven bits to a byte, the high bit meaning that more follow.
         // These five bytes carry 35 set bits, more than a 32-bit length can hold.
         return Replace(GoldenGunSave(), Hand().Str("GunSave"),
                        Hand().Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
     },
     GunSave, "bad length prefix of class name"},
    {"emptyName", [] { return Replace(GoldenMoney(), Hand().Str("TotalMoney"), Hand().Str("")); },
     Money, "member name of 0 bytes"},
    {"undefinedLibrary",
     [] { return Replace(GoldenMoney(), Hand().U8(0).U8(8).I32(2), Hand().U8(0).U8(8).I32(5)); },
     Money, "names library 5"},
    {"danglingReference",
     [] { return Replace(GoldenGunSave(), Hand().U8(9).I32(4), Hand().U8(9).I32(7)); }, GunSave,
     "refers to object 7, which does not exist"},
    {"referenceToTheRoot",
     [] { return Replace(GoldenMorviSave(), Hand().U8(9).I32(3), Hand().U8(9).I32(1)); },
     MorviSaveRecord, "refers to object 1, already referenced"},
    {"oneArrayReferencedTwice",
     [] { return Replace(GoldenGunSave(), Hand().U8(9).I32(4), Hand().U8(9).I32(3)); }, GunSave,
     "refers to object 3, already referenced"},
    {"referenceToAnArrayOfTheOtherType",
     [] {
         // Both references stay valid and each array is used once; only the types are crossed, so
         // boughtGuns points at the Int32 array.
         return Replace(GoldenGunSave(), Hand().U8(9).I32(3).U8(9).I32(4),
                        Hand().U8(9).I32(4).U8(9).I32(3));
     },
     GunSave, "is a Boolean array, but array 4 holds Int32"},
    {"referenceToAClassWhereAnArrayBelongs",
     [] { return Replace(GoldenProperty(), Hand().U8(9).I32(3), Hand().U8(9).I32(1)); }, Property,
     "refers to object 1 of the wrong kind"},
    {"nestedObjectOfAnotherClass",
     [] {
         // "Costume" occurs twice, as the declared type of myCostume and as the class name of
         // object 3. The id in front picks the second, so the two disagree.
         return Replace(GoldenMorviSave(), Hand().I32(3).Str("Costume"),
                        Hand().I32(3).Str("Costumf"));
     },
     MorviSaveRecord, "is of class 'Costume', but object 3 is a 'Costumf'"},
    {"idDefinedTwice",
     [] { return Replace(GoldenGunSave(), Hand().U8(15).I32(4), Hand().U8(15).I32(3)); }, GunSave,
     "id 3 is defined twice"},
    {"inlineArrayWhereAReferenceBelongs",
     [] { return Replace(GoldenProperty(), Hand().U8(9).I32(3), Hand().U8(15).I32(3)); }, Property,
     "should be a member reference, found record kind 15"},
    {"objectOutsideTheGraph",
     [] { return BeforeMessageEnd(GoldenProperty(), Hand().U8(15).I32(9).I32(0).U8(8)); }, Property,
     "object 9 is not part of the object graph"},
    {"rootIsAnArray",
     [] { return Replace(GoldenProperty(), Hand().U8(0).I32(1), Hand().U8(0).I32(3)); }, Property,
     "root object 3 is not a class record"},
    {"unknownRecordKind", [] { return WithLastByte(GoldenMoney(), 21); }, Money,
     "unsupported record kind 21"},
    {"noMessageEnd",
     [] {
         Bytes b = GoldenMoney();
         b.pop_back();
         return b;
     },
     Money, "no message end"},
};

class DamagedStreamTest : public testing::TestWithParam<Damaged> {
protected:
    TestEngine engine;
    LogCapture log;
};

TEST_P(DamagedStreamTest, isRefusedWithOneClearError) {
    const Bytes stream = GetParam().stream();
    const auto got = NrbfReader::Read(stream, GetParam().expected(), "/Test.vurto");
    EXPECT_FALSE(got);
    // Must stop the test on failure, since the next lines index errors[0].
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("/Test.vurto"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(GetParam().error), std::string::npos) << log.errors[0];
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedStreamTest, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, refusesNestingDeeperThanTheLimit) {
    // The writer refuses such a graph, so the chain is built by hand: each level refers to
    // the next, the last has no members.
    Hand h = Start();
    const int levels = NrbfLimits::kMaxDepth + 2;
    for (int i = 0; i < levels; ++i) {
        // Id 2 is taken by the library, so the levels get ids 1, 3, 4, 5 and so on. Level i
        // therefore refers to i + 3, the id of level i + 1.
        const std::int32_t id = i == 0 ? 1 : i + 2;
        // Names count down to Level0, and each class declares its member with the next one's name.
        // Every class name is different and every declared type matches, so depth is the only
        // thing left to refuse.
        const std::string name = "Level" + std::to_string(levels - 1 - i);
        if (i + 1 < levels) {
            h.U8(5).I32(id).Str(name).I32(1).Str("inner").U8(4);
            h.Str("Level" + std::to_string(levels - 2 - i)).I32(2).I32(2);
            h.U8(9).I32(i + 3);
        } else {
            h.U8(5).I32(id).Str(name).I32(0).I32(2);
        }
    }
    h.U8(11);
    const auto decoded = NrbfReader::Decode(h.b);
    EXPECT_FALSE(decoded.object);
    EXPECT_NE(decoded.error.find("nested deeper"), std::string::npos) << decoded.error;
}

TEST(NrbfReader, refusesMoreRecordsThanTheLimit) {
    Hand h = Start();
    // Ids start at 100 and never repeat, so the record count is what trips, not a duplicate id. It
    // has to trip before the absent root object is noticed.
    for (int i = 0; i < NrbfLimits::kMaxRecords + 1; ++i) h.U8(12).I32(100 + i).Str("x");
    h.U8(11);
    const auto decoded = NrbfReader::Decode(h.b);
    EXPECT_FALSE(decoded.object);
    EXPECT_NE(decoded.error.find("too many records"), std::string::npos) << decoded.error;
}
}  // namespace
