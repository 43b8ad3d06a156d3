/*
 * Each table row puts one kind of settings file on disk, or none, loads it, and checks the
 * version, region codes, `eu` address and number of logged errors that result. Valid fields must
 * survive beside invalid ones, so a row states both what was read and what fell back to a default.
 * The last test skips the file and checks that two clients with an empty server address still meet
 * in one room.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "NetTestSupport.h"
#include "support/EngineFixture.h"

namespace {
struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // none: no file at all
    const char* appVersion;
    const char* regions;  // codes, comma-separated
    // Expected result of AddressFor("eu"): the region's own address if it has one, otherwise
    // serverAddress, otherwise empty.
    const char* euAddress;
    bool logsError;
};

const SettingsCase kSettings[] = {
    {"missingFileGivesLoopbackDefaults", std::nullopt, "1.0", "eu,us", "", false},
    {"emptyObjectGivesDefaults", "{}", "1.0", "eu,us", "", false},
    {"fullFileIsRead",
     R"({"appVersion":"2.1","serverAddress":"10.0.0.5:4000","regions":[{"code":"eu","address":"eu.example:5000"},{"code":"us"}]})",
     "2.1", "eu,us", "eu.example:5000", false},
    {"regionWithoutAddressUsesTheServerAddress", R"({"serverAddress":"10.0.0.5","regions":[{"code":"eu"}]})", "1.0",
     "eu", "10.0.0.5", false},
    {"damagedFileGivesDefaults", R"({"appVersion": "2.1", )", "1.0", "eu,us", "", true},
    {"notAnObjectGivesDefaults", "[1,2]", "1.0", "eu,us", "", true},
    {"wrongTypeKeepsThatDefaultOnly", R"({"appVersion":7,"serverAddress":"h:1"})", "1.0", "eu,us", "h:1",
     true},
    {"badRegionListKeepsTheDefaultList", R"({"regions":[{"address":"x"}]})", "1.0", "eu,us", "", true},
};

class NetworkSettingsTest : public EngineFixture, public testing::WithParamInterface<SettingsCase> {};
}  // namespace

TEST_P(NetworkSettingsTest, readsWhatIsValidAndDefaultsTheRest) {
    const SettingsCase& c = GetParam();
    const auto dir = TempPath("korvath-mp-settings-" + std::string(c.name));
    std::filesystem::create_directories(dir);
    const auto path = dir / NetworkSettings::kFileName;
    // A file left by an earlier run would spoil the row that needs no file at all.
    std::filesystem::remove(path);
    // The temporary stream closes at the end of this statement, so Load sees the complete text.
    if (c.file) std::ofstream(path) << *c.file;

    const NetworkSettings s = NetworkSettings::Load(path);
    EXPECT_EQ(s.appVersion, c.appVersion);
    std::string codes;
    for (const auto& code : s.RegionCodes()) codes += (codes.empty() ? "" : ",") + code;
    EXPECT_EQ(codes, c.regions);
    EXPECT_EQ(s.AddressFor("eu"), c.euAddress);
    // A bad file costs exactly one error line, however much of it falls back to defaults.
    EXPECT_EQ(errors.size(), c.logsError ? 1u : 0u);
    // The file is read, never rewritten.
    if (c.file) {
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *c.file);
    }
    std::filesystem::remove_all(dir);
}

// The row's name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, NetworkSettingsTest, testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedServer, withNoServerConfiguredClientsMeetOnLoopback) {
    NetworkSettings s;
    s.appId = "embedded-test";
    s.region = "eu";
    ASSERT_TRUE(s.serverAddress.empty());
    TestClient a("a", s), b("b", s);
    ASSERT_TRUE(a.ConnectAndWait());
    ASSERT_TRUE(b.ConnectAndWait());
    ASSERT_TRUE(a.CreateAndWait("LOCAL", {}));
    ASSERT_TRUE(b.JoinAndWait("LOCAL"));
    EXPECT_TRUE(a.WaitForLog("PlayerEntered 2"));
}
