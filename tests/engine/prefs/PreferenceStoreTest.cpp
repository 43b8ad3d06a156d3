#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/app/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/LogCapture.h"
#include "engine/serial/TestDataFolder.h"
#include "engine/serial/TestEngine.h"

namespace {
constexpr float kFrame = 1 / 60.f;

std::set<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.insert(e.path());
    return names;
}

// A save shows on disk as a file not there before (`known`) or as ours cut below a whole one.
bool WriteInProgress(const std::filesystem::path& folder,
                     const std::set<std::filesystem::path>& known,
                     const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec || size < (std::uintmax_t(1) << 20) || FilesIn(folder) != known;
}

class PreferenceStoreTest : public testing::Test {
protected:
    TestDataFolder folder;
    TestEngine engine{folder.path()};
    LogCapture log;
    double now = 100;  // seconds on the store's clock, stepped by the test

    PreferenceStore& Store() {
        auto& s = engine->Service<PreferenceStore>();
        s.SetClock([this] { return now; });
        return s;
    }

    std::filesystem::path File() const {
        return folder.path() / std::string(PreferenceStore::kFileName.substr(1));
    }

    // What the file on disk holds now, read as a fresh run would.
    std::optional<PreferenceFile::Values> OnDisk() const {
        const auto bytes = DataFile::Read(File());
        if (!bytes) return std::nullopt;
        return PreferenceFile::Decode(*bytes).values;
    }

    int IntOnDisk(const std::string& key) const {
        const auto values = OnDisk();
        if (!values || !values->contains(key)) return -1;
        return std::get<std::int32_t>(values->at(key));
    }

    void Frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            now += kFrame;
            engine->Step(kFrame);
        }
    }

    void Plant(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
};

TEST_F(PreferenceStoreTest, aChangeIsSavedWithinTheAutoSaveDelay) {
    Store().SetInt("NADE", 3);
    Frames(PreferenceStore::kAutoSaveDelay * 0.5);
    EXPECT_EQ(IntOnDisk("NADE"), -1);  // not yet: changes in a burst share one write
    Frames(PreferenceStore::kAutoSaveDelay * 0.5 + 2 * kFrame);
    EXPECT_EQ(IntOnDisk("NADE"), 3);
    EXPECT_FALSE(Store().hasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, aBurstOfChangesIsOneSaveTimedFromItsFirstChange) {
    Store().SetInt("NADE", 1);
    Frames(PreferenceStore::kAutoSaveDelay * 0.9);
    Store().SetInt("NADE", 2);  // does not push the save back
    Frames(PreferenceStore::kAutoSaveDelay * 0.1 + 2 * kFrame);
    EXPECT_EQ(IntOnDisk("NADE"), 2);
}

TEST_F(PreferenceStoreTest, settingTheSameValueAgainWritesNothing) {
    Store().SetInt("BNADE", 1);
    ASSERT_TRUE(Store().Save());
    Store().SetInt("BNADE", 1);
    EXPECT_FALSE(Store().hasUnsavedChanges());
}

struct SaveMoment {
    const char* name;
    void (*happen)();
};

const SaveMoment kSaveMoments[] = {
    {"appPaused", [] { Application::NotifyPause(true); }},
    {"appQuitting", [] { Application::NotifyQuit(); }},
};

class SaveMomentTest : public PreferenceStoreTest,
                       public testing::WithParamInterface<SaveMoment> {};

TEST_P(SaveMomentTest, savesAtOnceWithoutWaitingForAFrame) {
    Store().SetInt("STRY", 4);
    GetParam().happen();
    EXPECT_EQ(IntOnDisk("STRY"), 4);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveMomentTest, testing::ValuesIn(kSaveMoments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, resumingDoesNotSave) {
    Store().SetInt("STRY", 4);
    Application::NotifyPause(false);
    EXPECT_EQ(IntOnDisk("STRY"), -1);
}

TEST_F(PreferenceStoreTest, endingTheContextSavesWhatIsPending) {
    Store().SetInt("HEROS", 1);
    engine.Restart();
    EXPECT_EQ(IntOnDisk("HEROS"), 1);
}

TEST_F(PreferenceStoreTest, damagedFileIsSetAsideAndTheStoreWorksOn) {
    Plant("HEROS=1 but not in our format");
    EXPECT_EQ(Store().GetInt("HEROS", 0), 0);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("damaged"), std::string::npos) << log.errors[0];
    EXPECT_EQ(folder.CountStartingWith("PlayerPrefs.kprf.damaged-"), 1);
    EXPECT_FALSE(std::filesystem::exists(File()));

    Store().SetInt("HEROS", 2);
    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(IntOnDisk("HEROS"), 2);

    // The damaged bytes are kept as they were, for anyone who wants them back.
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (!e.path().filename().string().starts_with("PlayerPrefs.kprf.damaged-")) continue;
        const auto kept = DataFile::Read(e.path());
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::string(kept->begin(), kept->end()), "HEROS=1 but not in our format");
    }
}

TEST_F(PreferenceStoreTest, fileCutShortIsSetAsideToo) {
    const auto whole = PreferenceFile::Encode({{"HEROS", 1}, {"Name", std::string(64, 'n')}});
    std::ofstream(File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), std::streamsize(whole.size() / 2));
    EXPECT_FALSE(Store().HasKey("HEROS"));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(folder.CountStartingWith("PlayerPrefs.kprf.damaged-"), 1);
}

// A process killed at any moment of a save leaves the previous file or the new one, whole.
// Even rounds kill a saving child at a different point of one save period (measured here, so
// the points cover encoding, writing and renaming on any machine); odd rounds watch the folder
// and kill the moment a write shows on disk (a new file appears beside ours, or ours shrinks).
TEST_F(PreferenceStoreTest, processKilledDuringASaveLeavesTheOldOrTheNewFileWhole) {
    using Clock = std::chrono::steady_clock;
    // Large enough that writing takes a good part of each save.
    const auto payload = [](int generation) {
        return std::string(std::size_t(1) << 20, char('a' + generation % 26)) +
               std::to_string(generation);
    };
    Store().SetInt("generation", 0);
    Store().SetString("payload", payload(0));
    ASSERT_TRUE(Store().Save());

    constexpr int kRounds = 16;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves new generations; tells the parent as each save begins.
            ::close(ready[0]);
            for (int g = 1 + round * 1000; g < (round + 1) * 1000; ++g) {
                PlayerPrefs::SetInt("generation", g);
                PlayerPrefs::SetString("payload", payload(g));
                const char beginning = 's';
                if (::write(ready[1], &beginning, 1) != 1) break;
                PlayerPrefs::Save();
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        const auto first = Clock::now();
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        const auto period = Clock::now() - first;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        if (round % 2 == 0) {
            std::this_thread::sleep_for(period * round / kRounds);
        } else {
            const auto known = FilesIn(folder.path());  // with what killed rounds left behind
            const auto giveUp = Clock::now() + 4 * period;
            while (!WriteInProgress(folder.path(), known, File()) && Clock::now() < giveUp) {
            }
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(ready[0]);

        const auto values = OnDisk();
        ASSERT_TRUE(values) << "round " << round << ": the file is not whole";
        const int g = std::get<std::int32_t>(values->at("generation"));
        EXPECT_EQ(std::get<std::string>(values->at("payload")), payload(g)) << "round " << round;
    }
}
// What can stand where the preference file should be. Each is logged once and set aside as it
// is (never removed), the store starts empty, and the next save writes a proper file.
struct Stranger {
    const char* name;
    void (*plant)(const std::filesystem::path& file);
};

const Stranger kStrangers[] = {
    {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    {"pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
    {"oversized",
     [](const std::filesystem::path& f) {
         std::ofstream(f, std::ios::binary) << "KPRF";
         std::filesystem::resize_file(f, DataFile::kMaxBytes + 1);  // sparse
     }},
    {"anotherUsersFile",
     [](const std::filesystem::path& f) {
         const auto bytes = PreferenceFile::Encode({{"HEROS", 7}});
         std::ofstream(f, std::ios::binary)
             .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
         ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0) << "the tests run as root";
     }},
};

class StrangerTest : public PreferenceStoreTest, public testing::WithParamInterface<Stranger> {};

TEST_P(StrangerTest, isSetAsideWithOneLineAndTheStoreStartsEmpty) {
    GetParam().plant(File());
    EXPECT_EQ(Store().GetInt("HEROS", 0), 0);  // at once: a pipe must not block the start
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(folder.CountStartingWith("PlayerPrefs.kprf.damaged-"), 1);

    Store().SetInt("HEROS", 2);
    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(IntOnDisk("HEROS"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, StrangerTest, testing::ValuesIn(kStrangers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, temporariesOfKilledSavesAreRemovedAtStartAndOthersKept) {
    const auto plant = [&](const std::string& name) {
        std::ofstream(folder.path() / name, std::ios::binary) << "half a save";
    };
    plant("PlayerPrefs.kprf.tmp.a1B2c3");
    plant("PlayerPrefs.kprf.tmp.Zz09xy");
    plant("multiplayer.json.tmp");
    plant("notes.tmp.txt");               // not one of our temporaries
    plant("PlayerPrefs.kprf.tmp.short");  // nor this
    // A save in progress in another copy of the game holds its temporary locked.
    const auto busy = folder.path() / "PlayerPrefs.kprf.tmp.Busy00";
    plant(busy.filename().string());
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    Store();
    EXPECT_EQ(folder.CountStartingWith("PlayerPrefs.kprf.tmp."), 2);  // the short one and the busy one
    EXPECT_TRUE(std::filesystem::exists(busy));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "notes.tmp.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "multiplayer.json.tmp"));
    EXPECT_TRUE(log.errors.empty());
    ::close(held);
}

TEST_F(PreferenceStoreTest, aStoreThatWouldOutgrowWhatAStartReadsIsRefusedAndTheOldFileKept) {
    Store().SetInt("HEROS", 3);
    ASSERT_TRUE(Store().Save());
    const std::string mb(std::size_t(1) << 20, 'm');
    int taken = 0;
    for (int i = 0; i < 20; ++i) {  // 20 MB asked for, over the read cap
        Store().SetString("big" + std::to_string(i), mb);
        taken += Store().HasKey("big" + std::to_string(i));
    }
    EXPECT_LT(taken, 20);
    EXPECT_LE(Store().encodedBytes(), PreferenceStore::kMaxStoreBytes);
    EXPECT_EQ(log.errors.size(), std::size_t(20 - taken));
    Store().SetString("huge", std::string(std::size_t(20) << 20, 'h'));  // one value past it all
    EXPECT_FALSE(Store().HasKey("huge"));
    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(PreferenceFile::Encode(OnDisk().value()).size(), Store().encodedBytes());

    // The next run reads every preference that was taken, none set aside.
    engine.Restart();
    EXPECT_EQ(Store().GetInt("HEROS", 0), 3);
    EXPECT_EQ(Store().GetString("big0", ""), mb);
    EXPECT_EQ(folder.CountStartingWith("PlayerPrefs.kprf.damaged-"), 0);
}
}  // namespace
