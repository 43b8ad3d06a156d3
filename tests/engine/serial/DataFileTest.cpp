/*
 * Runs DataFile against real files in a temporary folder, covering name checks, writing, reading,
 * size caps, ownership and moving damaged files aside. The fixture makes the folder, starts an
 * engine that uses it as its data folder, then listens to the log. Tests put files in place with
 * plain streams, call DataFile, and check both the result and what is left on disk. The number of
 * logged errors is part of what is checked, since some failures must be reported and others must
 * stay silent.
 */
#include "engine/serial/DataFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/serial/LogCapture.h"
#include "engine/serial/TestDataFolder.h"
#include "engine/serial/TestEngine.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

class DataFileTest : public testing::Test {
protected:
    // Order matters: the engine is given this folder's path, and the log attaches to the engine
    // that is current. Destruction runs in reverse, so the log detaches first and the folder goes
    // last.
    TestDataFolder folder;
    TestEngine engine{folder.path()};
    LogCapture log;

    // Writes without DataFile, so a fault there cannot hide in the setup. The unnamed stream
    // closes at the end of its statement, so the bytes are in the file before the path is
    // returned. The name may lead into an existing subfolder.
    std::filesystem::path Plant(const std::string& name, const std::string& text) {
        const auto p = folder.path() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

TEST_F(DataFileTest, saveNamesStartingWithASlashLandInTheDataFolder) {
    // Joining a path that starts with a slash using the filesystem operator would drop the folder
    // and give "/GunSave.vurto" at the root, so the slash has to be removed first.
    EXPECT_EQ(DataFile::Path("/GunSave.vurto"), folder.path() / "GunSave.vurto");
    EXPECT_EQ(DataFile::Path("Animation.anm"), folder.path() / "Animation.anm");
    EXPECT_TRUE(log.errors.empty());
}

struct BadName {
    const char* name;
    const char* file;
};

const BadName kBadNames[] = {
    {"empty", ""},
    {"slashOnly", "/"},
    {"parent", "/.."},
    {"intoParent", "../GunSave.vurto"},
    {"subfolder", "/saves/GunSave.vurto"},
};

// DataFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadNameTest : public DataFileTest, public testing::WithParamInterface<BadName> {};

TEST_P(BadNameTest, isRefusedAndLogged) {
    EXPECT_TRUE(DataFile::Path(GetParam().file).empty());
    // Counted before the next line, which calls Path with the bad name again.
    EXPECT_EQ(log.errors.size(), 1u);
    // A refused name gives an empty path, and Write must turn that down too, so callers may chain
    // the two calls.
    EXPECT_FALSE(DataFile::Write(DataFile::Path(GetParam().file), Bytes{1}));
}

INSTANTIATE_TEST_SUITE_P(Table, BadNameTest, testing::ValuesIn(kBadNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFileTest, writeReplacesTheWholeFileAndLeavesNoTemporary) {
    // 500 old bytes against 3 new ones: overwriting in place without shortening would leave 497 of
    // them behind.
    const auto path = Plant("BankSave.vurto", std::string(500, 'x'));
    ASSERT_TRUE(DataFile::Write(path, Bytes{1, 2, 3}));
    EXPECT_EQ(DataFile::Read(path), (Bytes{1, 2, 3}));  // not the tail of the longer file
    EXPECT_EQ(folder.CountStartingWith("BankSave.vurto.tmp"), 0);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(DataFileTest, failedWriteKeepsWhatWasThereAndCleansUp) {
    // A folder where the file should go: the rename must fail after the data is written.
    const auto path = folder.path() / "PDealer.vurto";
    std::filesystem::create_directory(path);
    // The file inside shows that the failed write did not clear the folder to make room.
    Plant("PDealer.vurto/keep", "old");

    EXPECT_FALSE(DataFile::Write(path, Bytes{9, 9}));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::exists(path / "keep"));
    EXPECT_EQ(folder.CountStartingWith("PDealer.vurto.tmp"), 0);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(DataFileTest, writeIntoAMissingFolderFailsWithAnError) {
    // The parent "gone" does not exist, and Write is expected to fail rather than create it.
    EXPECT_FALSE(DataFile::Write(folder.path() / "gone" / "x", Bytes{1}));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(DataFileTest, missingFileReadsAsNothingWithoutAnError) {
    // A missing file is an ordinary case, such as a first run, so it gives an empty result and no
    // error.
    EXPECT_FALSE(DataFile::Read(folder.path() / "none"));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(DataFileTest, fileOverTheSizeCapIsNotRead) {
    const auto path = Plant("huge", "");
    // One byte above the cap, the smallest size that must be refused.
    std::filesystem::resize_file(path, DataFile::kMaxBytes + 1);  // sparse: no real disk use
    EXPECT_FALSE(DataFile::Read(path));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(DataFileTest, settingAsideKeepsTheBytesUnderADatedName) {
    const auto path = Plant("prefs", "damaged");
    const auto first = DataFile::SetAside(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(first->filename().string().starts_with("prefs.damaged-20"));
    EXPECT_EQ(DataFile::Read(*first), (Bytes{'d', 'a', 'm', 'a', 'g', 'e', 'd'}));

    // A second damaged file within the same second never replaces the first.
    Plant("prefs", "again");
    const auto second = DataFile::SetAside(path);
    ASSERT_TRUE(second);
    // The name alone cannot rest on the time in seconds, or both calls could pick the same one.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(folder.CountStartingWith("prefs.damaged-"), 2);
}
// What can stand where a data file should be, and the word the refusal gives for it.
struct Refused {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. A failed ASSERT inside
    // one leaves only the lambda, not the test that called it.
    void (*plant)(const std::filesystem::path& file);
    const char* why;
};

// Opening a pipe for reading can block until a writer appears, and /dev/zero never ends, so these
// must be refused before any ordinary read. The 101-byte file is one byte over the cap of 100 that
// the test passes.
const Refused kRefused[] = {
    {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
     "folder"},
    {"pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
     "pipe"},
    {"device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
     "device"},
    {"overTheCallersCap",
     [](const std::filesystem::path& f) { std::ofstream(f, std::ios::binary) << std::string(101, 'x'); },
     "over the cap of 100"},
    {"anotherUsersFile",
     [](const std::filesystem::path& f) {
         std::ofstream(f, std::ios::binary) << "planted";
         // Giving a file to another user needs root rights.
         ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0) << "the tests run as root";
     },
     "another user"},
};

class RefusedTest : public DataFileTest, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedTest, isRefusedAtOnceWithItsReasonAndNeverThrows) {
    const auto path = folder.path() / "cache.knav";
    GetParam().plant(path);
    // Load reports a refusal through status and why and logs nothing, while Read on the same file
    // returns nothing and logs one error.
    const DataFile::Loaded loaded = DataFile::Load(path, 100);
    EXPECT_EQ(loaded.status, DataFile::Loaded::Status::Refused);
    EXPECT_NE(loaded.why.find(GetParam().why), std::string::npos) << loaded.why;
    EXPECT_TRUE(log.errors.empty());  // the caller logs, saying what it does instead
    EXPECT_FALSE(DataFile::Read(path, 100));
    EXPECT_EQ(log.errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedTest, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFileTest, anotherUsersFileOutsideTheDataFolderIsRead) {
    // Shipped content and configured paths belong to whoever installed them.
    TestDataFolder elsewhere;
    const auto path = elsewhere.path() / "shipped.json";
    std::ofstream(path, std::ios::binary) << "{}";
    ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
    // The same foreign owner is refused inside the data folder, so here only the location makes
    // the difference.
    EXPECT_TRUE(DataFile::Load(path));
    // A link planted in the data folder counts as in it, wherever it points.
    std::filesystem::create_symlink(path, folder.path() / "services.json");
    EXPECT_FALSE(DataFile::Load(folder.path() / "services.json"));
}

TEST_F(DataFileTest, textWritesLikeBytes) {
    const auto path = folder.path() / "services.json";
    ASSERT_TRUE(DataFile::Write(path, std::string_view("{}")));
    // Two characters give two bytes: no terminator or length is stored.
    EXPECT_EQ(DataFile::Read(path), (Bytes{'{', '}'}));
}
}  // namespace
