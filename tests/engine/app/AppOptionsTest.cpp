/*
 * Parses command lines into options and checks a few application-wide services. Parse returns
 * options or nothing, and fills an error text in the second case; the tables and value tests cover
 * the built-in flags, and the GameFlags tests pass an extra list of flags that a game declares.
 * The App tests run inside the engine fixture, because they use the data folder, link opening and
 * the log event.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "support/EngineFixture.h"

namespace {

struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    // True means that options come back and the error stays empty; false means no options and a
    // non-empty error.
    bool ok;
};

// The last four rows show that a screenshot needs a frame count above zero, headless or not. In
// the first of them --screenshot stands before --frames, so the rule can only be judged once the
// whole line has been read.
const ArgsCase kArgs[] = {
    {"nothingIsFine", {"korvath"}, true},
    {"headlessFrames", {"korvath", "--headless", "--frames", "30"}, true},
    {"dataAndSize", {"korvath", "--data", "/tmp/x", "--size", "1600x900"}, true},
    {"framesNeedANumber", {"korvath", "--frames", "lots"}, false},
    {"framesNeedAValue", {"korvath", "--frames"}, false},
    {"negativeFrames", {"korvath", "--frames", "-3"}, false},
    {"sizeNeedsAnX", {"korvath", "--size", "1600"}, false},
    {"sizeTooSmall", {"korvath", "--size", "10x10"}, false},
    {"unknownFlag", {"korvath", "--fly"}, false},
    {"screenshotAfterFrames", {"korvath", "--screenshot", "a.png", "--frames", "3"}, true},
    {"screenshotHeadless", {"korvath", "--headless", "--frames", "1", "--screenshot", "a.png"}, true},
    {"screenshotWithoutFramesSavesNothing", {"korvath", "--screenshot", "a.png"}, false},
    {"screenshotOfNoFrames", {"korvath", "--headless", "--frames", "0", "--screenshot", "a.png"}, false},
};

class ParseArgs : public testing::TestWithParam<ArgsCase> {};

TEST_P(ParseArgs, acceptsGoodCommandLinesAndExplainsBadOnes) {
    std::string error;
    // The first element is the program's name and is not parsed as an argument, which is why a
    // list holding only that name is accepted.
    const auto o = AppOptions::Parse(GetParam().args, error);
    EXPECT_EQ(o.has_value(), GetParam().ok);
    EXPECT_EQ(error.empty(), GetParam().ok);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseArgs, testing::ValuesIn(kArgs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseArgsValues, aScreenshotWithoutFramesSaysWhatItNeeds) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse({"k", "--screenshot", "a.png"}, error));
    EXPECT_NE(error.find("--frames"), std::string::npos) << error;
}

TEST(ParseArgsValues, readsTheValues) {
    std::string error;
    const auto o = AppOptions::Parse({"k", "--headless", "--frames", "12", "--size", "800x600", "--data", "d"}, error);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_FALSE(o->realTime) << "headless frames run flat out unless asked";
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    EXPECT_EQ(o->dataDir, "d");
    // The same headless run without a frame count is accepted too, and the flag overrides the
    // unpaced default seen above.
    const auto paced = AppOptions::Parse({"k", "--headless", "--real-time"}, error);
    ASSERT_TRUE(paced);
    EXPECT_TRUE(paced->realTime);
}

class App : public EngineFixture {};

TEST_F(App, theDataFolderFollowsTheSettingAndIsCreated) {
    const auto dir = TempPath("korvath-app-test") / "nested";
    // Both folder levels are gone before the call, so the directory check cannot pass on leftovers
    // and the setter has to create the parent as well.
    std::filesystem::remove_all(dir.parent_path());
    Application::SetPersistentDataPath(dir);
    EXPECT_EQ(Application::persistentDataPath(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir.parent_path());
}

TEST_F(App, onlyWebLinksAreOpened) {
    Application::SetHeadless(true);
    EXPECT_TRUE(Application::OpenURL("https://example.org/korvath"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("--help"));
    // An https start is not enough: a line break inside the link gets it refused.
    EXPECT_FALSE(Application::OpenURL(std::string("https://a\nb")));
}

TEST_F(App, theLogEventCarriesTextAndKind) {
    std::string seen;
    // Starts as a kind other than the expected one, so the check proves that the listener set it.
    LogType kind = LogType::Log;
    Debug::messageReceived().Add([&](const std::string& t, LogType k) {
        seen = t;
        kind = k;
    });
    // The parts are joined as they are, with no separator added, so the spaces have to be in the
    // texts.
    Debug::LogWarningF("speed ", 3, " m/s");
    EXPECT_EQ(seen, "speed 3 m/s");
    EXPECT_EQ(kind, LogType::Warning);
}

}  // namespace

namespace {

// A flag's second text describes its value and reappears in the error when that value is left out.
// The usage text shows it again, together with the third text, the help.
const std::vector<GameFlag> kGameFlags = {
    {"--start-world", "", "start single-player at once"},
    {"--camera", "x,y,z,pitch,yaw", "render from this camera pose"},
};

TEST(GameFlags, areAcceptedOnlyWhenTheGameDeclaresThem) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse({"k", "--start-world"}, error));
    EXPECT_EQ(error, "unknown argument --start-world");

    // Emptied so that a failure below prints this call's reason and not the refusal above.
    error.clear();
    // Declared flags mix with built-in ones such as --scene in a single command line.
    const auto o = AppOptions::Parse({"k", "--start-world", "--camera", "1,2,3,10,90", "--scene", "Menu"}, error,
                                     kGameFlags);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->HasFlag("--start-world"));
    EXPECT_EQ(o->Flag("--start-world"), "");
    EXPECT_EQ(o->Flag("--camera"), "1,2,3,10,90");
    // Asking for a flag that was never declared is answered with false.
    EXPECT_FALSE(o->HasFlag("--nothing"));
    EXPECT_EQ(o->scene, "Menu");
}

TEST(GameFlags, aFlagWithAValueNeedsItAndTheUsageListsThem) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse({"k", "--camera"}, error, kGameFlags));
    EXPECT_EQ(error, "--camera needs x,y,z,pitch,yaw");
    const std::string usage = AppOptions::Usage("korvath", kGameFlags);
    EXPECT_NE(usage.find("--camera x,y,z,pitch,yaw"), std::string::npos);
    EXPECT_NE(usage.find("start single-player at once"), std::string::npos);
}

}  // namespace
