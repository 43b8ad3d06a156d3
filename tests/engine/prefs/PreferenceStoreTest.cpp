#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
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
}  // namespace
