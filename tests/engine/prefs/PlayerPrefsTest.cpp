/*
 * Checks the PlayerPrefs key-value store: defaults, typed reads, replacing, deleting, saving and
 * separation between engines. The calls are static and act on the current engine context, so each
 * test works through the fixture's engine, whose data lives in a temporary test folder. One test
 * restarts that engine to read back what was saved, and another puts a second engine in scope for
 * a while.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "engine/serial/LogCapture.h"
#include "engine/serial/TestDataFolder.h"
#include "engine/serial/TestEngine.h"

namespace {
class PlayerPrefsTest : public testing::Test {
protected:
    // Declared before the engine, which needs its path. Members are destroyed in reverse order, so
    // the folder also outlasts the engine.
    TestDataFolder folder;
    TestEngine engine{folder.path()};
    LogCapture log;
};

TEST_F(PlayerPrefsTest, absentKeysReadAsTheirDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("HEROS"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("HEROS", 4), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sens"), 0.f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sens", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "");
    EXPECT_EQ(PlayerPrefs::GetString("Name", "Vrel"), "Vrel");
    // Reading with a default must not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("HEROS"));
}

TEST_F(PlayerPrefsTest, eachTypeReadsBackWhatWasSet) {
    PlayerPrefs::SetInt("STRY", -3);
    PlayerPrefs::SetFloat("Sens", 1.25f);
    PlayerPrefs::SetString("Name", "Vrel");
    // The defaults passed here differ from the stored values, so a lost value cannot pass for a
    // kept one.
    EXPECT_EQ(PlayerPrefs::GetInt("STRY", 9), -3);
    EXPECT_EQ(PlayerPrefs::GetFloat("Sens", 9), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name", "x"), "Vrel");
}

struct WrongType {
    const char* name;
    void (*set)();
};

// All three store a five under the same key, so a read that converted between types would be
// noticed.
const WrongType kWrongTypes[] = {
    {"heldAsInt", [] { PlayerPrefs::SetInt("k", 5); }},
    {"heldAsFloat", [] { PlayerPrefs::SetFloat("k", 5.f); }},
    {"heldAsString", [] { PlayerPrefs::SetString("k", "5"); }},
};

class WrongTypeTest : public PlayerPrefsTest, public testing::WithParamInterface<WrongType> {};

// Only the type the key holds reads its value; the other two read their defaults.
TEST_P(WrongTypeTest, readsAsTheDefault) {
    GetParam().set();
    // Each comparison adds 1 if the read gave something other than its default. For heldAsFloat
    // that is 0 + 1 + 0 = 1.
    const int hits = (PlayerPrefs::GetInt("k", -1) != -1) + (PlayerPrefs::GetFloat("k", -1) != -1) +
                     (PlayerPrefs::GetString("k", "-") != "-");
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
}

INSTANTIATE_TEST_SUITE_P(Table, WrongTypeTest, testing::ValuesIn(kWrongTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, settingAnotherTypeReplacesTheValue) {
    PlayerPrefs::SetString("k", "text");
    PlayerPrefs::SetInt("k", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    // The old text must not linger beside the new int.
    EXPECT_EQ(PlayerPrefs::GetString("k", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, deleteKeyAndDeleteAllForget) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("b", 7), 7);
}

TEST_F(PlayerPrefsTest, valuesLastIntoTheNextRunOfTheApp) {
    using namespace std::string_literals;
    PlayerPrefs::SetInt("GARAGE0", 12);
    PlayerPrefs::SetFloat("Vol", 0.3f);
    // The s suffix keeps the zero bytes inside the key and at the start of the value; a plain
    // literal would be cut at the first one. The 0xFF byte is not valid UTF-8, so the saved form
    // has to carry arbitrary bytes.
    PlayerPrefs::SetString("odd\0key \xFF"s, "\0any text\n"s);
    ASSERT_TRUE(PlayerPrefs::Save());

    engine.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("GARAGE0"), 12);
    // Compared exactly, so saving may not round the float.
    EXPECT_EQ(PlayerPrefs::GetFloat("Vol"), 0.3f);
    EXPECT_EQ(PlayerPrefs::GetString("odd\0key \xFF"s), "\0any text\n"s);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PlayerPrefsTest, eachEngineContextHasItsOwnStore) {
    PlayerPrefs::SetInt("who", 1);
    TestDataFolder otherFolder;  // outlives the other context, which saves as it ends
    {
        Engine other;
        // Makes the second engine current until the block ends, so the same static calls reach its
        // store.
        Engine::Scope scope(other);
        Application::SetPersistentDataPath(otherFolder.path());
        EXPECT_FALSE(PlayerPrefs::HasKey("who"));
        PlayerPrefs::SetInt("who", 2);
        EXPECT_EQ(PlayerPrefs::GetInt("who"), 2);
    }
    // Back in the first context, whose value the other engine's write left alone.
    EXPECT_EQ(PlayerPrefs::GetInt("who"), 1);
}
}  // namespace
