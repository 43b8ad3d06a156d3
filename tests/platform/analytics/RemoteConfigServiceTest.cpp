/*
 * Runs the remote config singleton against a JSON file in the test's data folder and checks what
 * its getters return at every stage of a fetch. A fetch finishes in a later frame, its values stay
 * hidden until ActivateAsync has run, and the getters then prefer them to the defaults. Tests
 * advance frames by hand with Step, so the order of fetch, step, activate, step matters. The
 * fixture's errors list is the shared record of what was logged. The conversion table skips
 * fetching and builds ConfigValue directly, while the news test reads the remoteSettings half of
 * the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ServicesFixture.h"
#include "platform/analytics/RemoteConfigService.h"
#include "platform/analytics/RemoteSettings.h"

namespace {

// There is no use_lag_comp key here; the defaults test relies on that to see a default outlive an
// activation.
constexpr const char* kGoodFile = R"({
  "values": { "current_version": "version_3", "force_update": true,
              "max_ping_allowed": 250, "ratio": 0.75, "url_discord": "https://korvath.example/c" },
  "remoteSettings": { "news": "Double cash weekend" }
})";

// The service is a singleton shared by the tests, so SetUp points it at this test's file again.
// The path is built from data in a member initialiser, so the base class must have data ready by
// the end of its constructor.
class RemoteConfig : public ServicesFixture {
protected:
    RemoteConfigService& rc = RemoteConfigService::Instance();
    std::filesystem::path file = data / "remote.json";

    // The second value switches offline mode on, which fails fetches; the third is the fetch delay
    // in seconds, and zero lets a fetch finish within the next step.
    void SetUp() override { rc.Configure({file, false, 0}); }

    // Fetches, waits for the fetch to finish, activates; returns the fetch task.
    ServiceTask<bool> FetchAndActivate() {
        auto fetch = rc.FetchAsync(std::chrono::seconds(0));
        Step(2);
        // A faulted fetch skips activation, so the broken-file tests see what the failure itself
        // did to the active values.
        if (fetch.IsCompletedSuccessfully()) rc.ActivateAsync();
        Step(2);
        return fetch;
    }
};

// A key with neither a default nor a remote value reads as Static, and asking for it is not an
// error.
TEST_F(RemoteConfig, missingKeysReadTheEmptyValueOfEachType) {
    EXPECT_FALSE(rc.GetBoolean("use_lag_comp"));
    EXPECT_EQ(rc.GetLong("max_ping_allowed"), 0);
    EXPECT_EQ(rc.GetDouble("ratio"), 0.0);
    EXPECT_EQ(rc.GetString("current_version"), "");
    EXPECT_EQ(rc.GetValue("x").source(), ValueSource::Static);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RemoteConfig, defaultsApplyUntilAFetchIsActivated) {
    auto done = rc.SetDefaultsAsync({{"max_ping_allowed", std::int64_t{120}},
                                     {"use_lag_comp", true},
                                     {"current_version", std::string("version_1")}});
    // Defaults can be read straight away, although the task that reports them completes on the
    // next step.
    EXPECT_EQ(rc.GetLong("max_ping_allowed"), 120);
    EXPECT_EQ(rc.GetValue("use_lag_comp").source(), ValueSource::Default);
    EXPECT_FALSE(done.IsCompleted());
    Step();
    EXPECT_TRUE(done.IsCompletedSuccessfully());

    WriteFile(file, kGoodFile);
    FetchAndActivate();
    // The activated 250 wins over the default of 120.
    EXPECT_EQ(rc.GetLong("max_ping_allowed"), 250);
    EXPECT_EQ(rc.GetString("current_version"), "version_3");
    EXPECT_TRUE(rc.GetBoolean("use_lag_comp"));  // not in the file: the default still reads
}

TEST_F(RemoteConfig, fetchedValuesWaitForActivation) {
    WriteFile(file, kGoodFile);
    auto fetch = rc.FetchAsync(std::chrono::seconds(0));
    // Even with no delay the task is still open when the call returns, which leaves time to attach
    // the continuation below. That continuation then runs inside Step.
    EXPECT_FALSE(fetch.IsCompleted());
    EXPECT_EQ(rc.info().lastFetchStatus, LastFetchStatus::Pending);
    bool continued = false;
    fetch.ContinueWithOnMainThread([&](const ServiceTask<bool>& t) {
        continued = true;
        EXPECT_TRUE(t.IsCompletedSuccessfully());
    });
    Step();
    EXPECT_TRUE(continued);
    EXPECT_EQ(rc.info().lastFetchStatus, LastFetchStatus::Success);
    // The fetch has succeeded, yet the getter still reads the empty value because nothing was
    // activated.
    EXPECT_EQ(rc.GetString("current_version"), "");

    auto activate = rc.ActivateAsync();
    Step();
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(rc.GetString("current_version"), "version_3");
    EXPECT_TRUE(rc.GetBoolean("force_update"));
    EXPECT_DOUBLE_EQ(rc.GetDouble("ratio"), 0.75);
    EXPECT_EQ(rc.GetValue("force_update").source(), ValueSource::Remote);

    auto again = rc.ActivateAsync();
    Step();
    EXPECT_FALSE(again.Result());  // nothing new fetched
}

struct BrokenFile {
    const char* name;
    const char* text;  // null: no file at all
};

// The rows that carry a version say version_9, so a value wrongly taken from a rejected file would
// show up against the expected version_3.
const BrokenFile kBroken[] = {
    {"missingFile", nullptr},
    {"malformedJson", R"({"values": {"current_version": "version_9")"},
    {"noValuesObject", R"({"current_version": "version_9"})"},
    {"valuesNotAnObject", R"({"values": ["version_9"]})"},
    {"topLevelArray", R"([1, 2, 3])"},
    {"emptyFile", ""},
};

class RemoteConfigBrokenFile : public RemoteConfig,
                               public testing::WithParamInterface<BrokenFile> {};

TEST_P(RemoteConfigBrokenFile, isAFailedFetchAndTheOldValuesStay) {
    WriteFile(file, kGoodFile);
    FetchAndActivate();
    // Without this baseline the later version_3 check could not tell kept values from values that
    // were never loaded.
    ASSERT_EQ(rc.GetString("current_version"), "version_3");
    // Cleared so that the count below covers the broken fetch alone.
    errors.clear();

    // The good file has to go first, or the row with null text would fetch it again and succeed.
    std::filesystem::remove(file);
    if (GetParam().text) WriteFile(file, GetParam().text);
    auto fetch = FetchAndActivate();
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(rc.info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(rc.info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(rc.GetString("current_version"), "version_3");
    EXPECT_EQ(rc.GetLong("max_ping_allowed"), 250);
}

// The row's name becomes part of the test's name, so it must be unique and use letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigBrokenFile, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, offlineFailsEveryFetch) {
    WriteFile(file, kGoodFile);
    // The file itself is good, so the failure can only come from the offline switch.
    rc.Configure({file, true, 0});
    EXPECT_TRUE(FetchAndActivate().IsFaulted());
    EXPECT_EQ(rc.GetString("current_version"), "");
}

TEST_F(RemoteConfig, aCancelledFetchKeepsNothing) {
    WriteFile(file, kGoodFile);
    rc.Configure({file, false, 1.0f});
    auto fetch = rc.FetchAsync(std::chrono::seconds(0));
    Step(10);
    EXPECT_FALSE(fetch.IsCompleted());
    rc.CancelPendingFetches();
    EXPECT_TRUE(fetch.IsCanceled());
    // These steps give the one-second delay time to run out. A cancelled fetch that still
    // delivered would then be activated and read as version_3.
    Step(120);
    rc.ActivateAsync();
    Step();
    EXPECT_EQ(rc.GetString("current_version"), "");
}

TEST_F(RemoteConfig, aFreshFetchWithinTheCacheExpiryDoesNotReadTheFileAgain) {
    WriteFile(file, kGoodFile);
    FetchAndActivate();
    // The changed version shows which read happened: version_3 means the cached result, version_4
    // a new read.
    WriteFile(file, R"({"values": {"current_version": "version_4"}})");
    // The last fetch is less than an hour old, so this one succeeds without opening the file.
    auto cached = rc.FetchAsync(std::chrono::hours(1));
    Step();
    EXPECT_TRUE(cached.IsCompletedSuccessfully());
    rc.ActivateAsync();
    Step();
    EXPECT_EQ(rc.GetString("current_version"), "version_3");

    FetchAndActivate();  // expiry zero: always read
    EXPECT_EQ(rc.GetString("current_version"), "version_4");
}

TEST_F(RemoteConfig, settingsNameTheFileAndTheShippedFileHoldsTheVersionTag) {
    WriteFile(data / "custom.json", R"({"values": {"url_discord": "https://a.example/"}})");
    WriteSettings(R"({"remoteConfig": {"file": ")" + (data / "custom.json").string() + R"("}})");
    rc.Configure(RemoteConfigSettings::FromServiceSettings());
    FetchAndActivate();
    EXPECT_EQ(rc.GetString("url_discord"), "https://a.example/");

    rc.Configure({});
    EXPECT_TRUE(rc.fetchFile().empty());  // the values built into the game
    FetchAndActivate();
    // Pins the tag in the shipped content. Changing current_version there means changing this
    // check and the same one in the next test.
    EXPECT_EQ(rc.GetString("current_version"), "version_3");
    EXPECT_FALSE(rc.GetString("url_discord").empty());
    EXPECT_GT(rc.GetLong("max_ping_allowed"), 0);
    EXPECT_TRUE(errors.empty());
}

// The game carries its remote values inside it (an installed game has no checkout): the
// copy is the checked-in file as it stands, and a fetch serves it wherever the game runs.
TEST_F(RemoteConfig, theShippedValuesAreTheContentFileBuiltIntoTheGame) {
    // Binary mode keeps line endings as stored, so the comparison is byte for byte.
    std::ifstream in(std::filesystem::path(KORVATH_SOURCE_ROOT) / "src/content/remote_config.json",
                     std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses round the first iterator stop the compiler from reading this line as a
    // function declaration.
    const std::string onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(RemoteConfigService::ShippedText(), onDisk);

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(data);  // nowhere near the checkout
    rc.Configure({});
    FetchAndActivate();
    RemoteSettings::ForceUpdate();
    // The working directory belongs to the whole process, so it is put back before the checks. An
    // early return above this line would leave later tests in the data folder.
    std::filesystem::current_path(before);
    EXPECT_EQ(rc.GetString("current_version"), "version_3");
    EXPECT_FALSE(RemoteSettings::GetString("news").empty());
    EXPECT_TRUE(errors.empty());
}

struct Conversion {
    const char* name;
    const char* text;
    bool asBool;
    std::int64_t asLong;
    double asDouble;
    int errorsExpected;  // over the three reads
};

// Each failed conversion logs one error and reads the type's empty value. "2.5" is neither a
// boolean nor a whole number, so two of its three reads fail; "-42" fails as a boolean alone. The
// twenty-digit number is beyond a 64-bit integer but fits a double as 1e20.
const Conversion kConversions[] = {
    {"trueWord", "true", true, 0, 0.0, 2},
    {"upperCaseTrue", "TRUE", true, 0, 0.0, 2},
    {"one", "1", true, 1, 1.0, 0},
    {"zero", "0", false, 0, 0.0, 0},
    {"negativeWhole", "-42", false, -42, -42.0, 1},
    {"fraction", "2.5", false, 0, 2.5, 2},
    {"empty", "", false, 0, 0.0, 0},
    {"wordReadsEmptyValues", "hello", false, 0, 0.0, 3},
    {"tooLargeForSixtyFourBits", "99999999999999999999", false, 0, 1e20, 2},
};

class RemoteConfigConversion : public RemoteConfig,
                               public testing::WithParamInterface<Conversion> {};

TEST_P(RemoteConfigConversion, readsEachTypeOrItsEmptyValue) {
    const auto& c = GetParam();
    ConfigValue v(c.text, ValueSource::Remote);
    EXPECT_EQ(v.BooleanValue(), c.asBool);
    EXPECT_EQ(v.LongValue(), c.asLong);
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble);
    // The text comes back unchanged and adds no error, which is why the count covers three reads
    // and not four.
    EXPECT_EQ(v.StringValue(), c.text);
    EXPECT_EQ(static_cast<int>(errors.size()), c.errorsExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoteConfigConversion, testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfig, newsComesFromTheSameFileAndABrokenFileKeepsIt) {
    WriteFile(file, kGoodFile);
    int updates = 0;
    RemoteSettings::Updated().Add([&] { ++updates; });
    EXPECT_EQ(RemoteSettings::GetString("news"), "Double cash weekend");
    EXPECT_EQ(RemoteSettings::GetString("missing", "none"), "none");
    // The news was loaded without a ForceUpdate call, and the two reads together raised one
    // update.
    EXPECT_EQ(updates, 1);

    WriteFile(file, "{ broken");
    RemoteSettings::ForceUpdate();
    EXPECT_EQ(RemoteSettings::GetString("news"), "Double cash weekend");
    // A failed reload keeps the old news, logs one error and does not tell the listeners.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
