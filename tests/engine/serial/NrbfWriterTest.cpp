/*
 * Ties NrbfWriter and NrbfReader to the same hand-built streams, so that a mistake shared by both
 * cannot pass as a clean round trip. Each save shape is written and compared byte for byte,
 * decoded back, read with leftover bytes behind it, and cut at every length. Further tests cover
 * overwritten files, stable stream lengths and empty arrays, and a second table holds records the
 * writer must refuse.
 */
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/serial/LogCapture.h"
#include "engine/serial/NrbfFormat.h"
#include "engine/serial/NrbfGolden.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/TestEngine.h"

namespace {
// A record and the bytes it must correspond to, in both directions.
struct SaveStream {
    const char* name;
    NrbfObject (*record)();
    Bytes (*golden)();
};

const SaveStream kSaveStreams[] = {
    {"gunSaveOf15BoolsAnd15Ints", [] { return GunSaveRecord(); }, GoldenGunSave},
    {"moneyOfMinus250", [] { return MoneyRecord(); }, GoldenMoney},
    {"propertyOf10Bools", [] { return PropertyRecord(); }, GoldenProperty},
    {"morviSaveWithCostume", MorviSaveRecord, GoldenMorviSave},
};

class SaveStreamTest : public testing::TestWithParam<SaveStream> {
protected:
    TestEngine engine;
    LogCapture log;
};

TEST_P(SaveStreamTest, writerMakesTheHandBuiltBytes) {
    // The library name is passed in, so the comparison does not depend on what LibraryName
    // returns.
    EXPECT_EQ(NrbfWriter::Write(GetParam().record(), kGoldenLibrary), GetParam().golden());
    EXPECT_TRUE(log.errors.empty());
}

TEST_P(SaveStreamTest, readerReadsTheHandBuiltBytesBack) {
    const Bytes golden = GetParam().golden();
    // Decode takes the stream as it comes and reports leftovers in staleBytes; Read, further down,
    // also checks it against the shape of a given record.
    const auto decoded = NrbfReader::Decode(golden);
    ASSERT_TRUE(decoded.object) << decoded.error;
    EXPECT_EQ(*decoded.object, GetParam().record());
    EXPECT_EQ(decoded.libraryName, kGoldenLibrary);
    EXPECT_EQ(decoded.staleBytes, 0u);

    const auto checked = NrbfReader::Read(golden, GetParam().record(), "save");
    ASSERT_TRUE(checked);
    EXPECT_EQ(*checked, GetParam().record());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_TRUE(log.warnings.empty());
}

// Files written over an older, longer one without shortening end in its tail.
TEST_P(SaveStreamTest, staleBytesAfterTheMessageEndAreIgnoredAndLogged) {
    Bytes stale = GetParam().golden();
    const Bytes tail = GoldenGunSave();
    // The header takes 17 bytes and the library name starts at byte 23, so byte 40 lies inside
    // that name. The tail thus begins in the middle of a record, as the remains of an older file
    // would.
    stale.insert(stale.end(), tail.begin() + 40, tail.end());

    const auto got = NrbfReader::Read(stale, GetParam().record(), "save");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, GetParam().record());
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("stale"), std::string::npos);
}

TEST_P(SaveStreamTest, everyCutShortStreamIsRefused) {
    const Bytes golden = GetParam().golden();
    // Starts at the empty stream and stops one byte short of the full one, which is valid. Even
    // the cut that loses only the message end must be refused.
    for (std::size_t n = 0; n < golden.size(); ++n) {
        const Bytes cut(golden.begin(), golden.begin() + std::ptrdiff_t(n));
        const auto decoded = NrbfReader::Decode(cut);
        EXPECT_FALSE(decoded.object) << "accepted the first " << n << " bytes";
        EXPECT_NE(decoded.error.find("cut short"), std::string::npos) << n << ": " << decoded.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SaveStreamTest, testing::ValuesIn(kSaveStreams),
                         [](const auto& info) { return std::string(info.param.name); });

class NrbfWriterTest : public testing::Test {
protected:
    TestEngine engine;
    LogCapture log;
};

// Written over an older file of 20 guns, the 15-gun stream still reads as itself.
TEST_F(NrbfWriterTest, shorterSaveWrittenOverALongerOneReadsAsTheShorter) {
    Bytes file = NrbfWriter::Write(
        GunSaveRecord(std::vector<bool>(20, true), std::vector<std::int32_t>(20, 99)));
    const Bytes shorter = NrbfWriter::Write(GunSaveRecord());
    // Guards the copy below, which would run past the end of file if the new stream were longer.
    // Five guns fewer save 5 Boolean bytes and 20 Int32 bytes, so 25 old bytes remain at the end.
    ASSERT_LT(shorter.size(), file.size());
    std::copy(shorter.begin(), shorter.end(), file.begin());

    const auto got = NrbfReader::Read(file, GunSaveRecord(), "/GunSave.vurto");
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, GunSaveRecord());
}

TEST_F(NrbfWriterTest, theSameShapeAlwaysMakesTheSameLength) {
    NrbfObject other = MorviSaveRecord();
    NrbfObject costume("Costume");
    // An Int32 takes four bytes whatever its value, so -2000000000 needs no more room than -1.
    for (const char* m : kCostumeMembers) costume.SetInt(m, -2000000000);
    // This has to replace the costume already there: a second member would change the length.
    other.SetObject("myCostume", costume);
    EXPECT_EQ(NrbfWriter::Write(other).size(), NrbfWriter::Write(MorviSaveRecord()).size());
}

TEST_F(NrbfWriterTest, emptyArraysRoundTrip) {
    // Both members stay present with arrays of length 0, which must not come back as missing
    // members.
    const NrbfObject empty = GunSaveRecord({}, {});
    const auto decoded = NrbfReader::Decode(NrbfWriter::Write(empty));
    ASSERT_TRUE(decoded.object) << decoded.error;
    EXPECT_EQ(*decoded.object, empty);
}

TEST_F(NrbfWriterTest, libraryNameHasTheAssemblyNameForm) {
    // The golden comparison supplies its own library name, so a change to the default text would
    // show only here.
    EXPECT_EQ(NrbfWriter::LibraryName(), kGoldenLibrary);
}

struct Unwritable {
    const char* name;
    NrbfObject (*record)();
};

// Each record has a single flaw. In the first, two members hold separate objects of one class,
// which the writer does not support even though the member names differ.
const Unwritable kUnwritable[] = {
    {"classAppearingTwice",
     [] {
         NrbfObject o("Outfit");
         o.SetObject("first", NrbfObject("Costume"));
         o.SetObject("second", NrbfObject("Costume"));
         return o;
     }},
    {"emptyClassName", [] { return NrbfObject(""); }},
    {"emptyMemberName",
     [] {
         NrbfObject o("Money");
         o.SetInt("", 1);
         return o;
     }},
    {"arrayOverTheLimit",
     [] { return PropertyRecord(std::vector<bool>(NrbfLimits::kMaxArrayLength + 1)); }},
};

class UnwritableTest : public testing::TestWithParam<Unwritable> {
protected:
    TestEngine engine;
    LogCapture log;
};

TEST_P(UnwritableTest, writesNothingAndLogsOneError) {
    // Failure is an empty result, never a partial stream, so a caller can test for it before
    // touching a file.
    EXPECT_TRUE(NrbfWriter::Write(GetParam().record()).empty());
    EXPECT_EQ(log.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableTest, testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
