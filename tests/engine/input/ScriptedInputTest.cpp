/*
 * Input scripts are text in which a line names a frame and an event, and these cases check that
 * the events arrive in the right frames. LoadText queues the lines, each Step plays those that are
 * due, and pendingCount tells how many are left. A wait line holds back what follows until a
 * matching log line is written, then shifts the later lines so that their spacing stays the same.
 * Malformed lines are logged and skipped without harm to their neighbours. The last case runs the
 * same path through the command line and the headless app.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/AppBackend.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/VirtualInput.h"
#include "support/EngineFixture.h"

namespace {

class Script : public EngineFixture {};

TEST_F(Script, eventsReachTheFrameTheyName) {
    // The axis line stands last but one yet plays first: lines are taken by frame number, not by
    // their place in the text.
    ScriptedInput::LoadText(
        "# jump on frame 3, hold the stick from frame 2\n"
        "3 key space down\n"
        "4 key space up\n"
        "2 axis Horizontal 0.25\n"
        "5 button \"Fire Button\" down\n");
    Step();
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.f);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
    EXPECT_FALSE(Input::GetKey("space"));
    Step();
    EXPECT_TRUE(Input::GetKeyDown("space"));
    Step();
    EXPECT_TRUE(Input::GetKeyUp("space"));
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire Button"));
    EXPECT_EQ(ScriptedInput::pendingCount(), 0);
    EXPECT_TRUE(errors.empty());
}

struct BadLine {
    // Used as the test name suffix, so it may hold only letters, digits and underscores, and must
    // be unique in the table.
    const char* name;
    const char* line;
};

const BadLine kBadLines[] = {
    {"noFrame", "key space down"},
    {"negativeFrame", "-2 key space down"},
    {"unknownCommand", "3 jump"},
    {"unknownKey", "3 key spacebar down"},
    {"neitherUpNorDown", "3 key space sideways"},
    {"touchMissingY", "3 touch down 0 10"},
    {"touchBadNumber", "3 touch move 0 ten 10"},
    {"unclosedQuote", "3 key \"left shift down"},
    {"gyroUnknownReading", "3 gyro spin 1 2 3"},
    {"textTwoWords", "3 text two words"},
    {"waitForNothing", "3 wait"},
    {"waitForAnUnknownThing", "3 wait player Jack"},
    {"waitSceneTwoNames", "3 wait scene Main Menu"},
    {"quitWithAnArgument", "3 quit now"},
};

class ScriptBadLine : public EngineFixture, public testing::WithParamInterface<BadLine> {};

TEST_P(ScriptBadLine, isLoggedWithItsLineNumberAndSkipped) {
    ScriptedInput::LoadText(std::string("1 key a down\n") + GetParam().line + "\n2 key a up\n",
                            "test.script");
    // Must be an ASSERT, since errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("test.script line 2"), std::string::npos) << errors[0];
    EXPECT_EQ(ScriptedInput::pendingCount(), 2);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptBadLine, testing::ValuesIn(kBadLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Script, aWaitForALogLineHoldsLaterLinesAndKeepsTheirSpacing) {
    ScriptedInput::LoadText(
        "2 wait log \"door open\"\n"
        "4 key a down\n"   // two frames after the wait is met
        "5 key a up\n");
    // Runs past frames 2, 4 and 5 with no matching log line. The wait itself counts as pending, so
    // all three lines remain.
    Step(5);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(ScriptedInput::pendingCount(), 3);
    // The match is on part of the line, not the whole of it.
    Debug::Log("the door open at last");  // written during frame 6's gap
    // The next frame is the one that meets the wait. With the count at 5, metAt is 6, and the key,
    // written two frames after the wait, is due in frame 8. The loop stops at 7 to show it is not
    // early.
    const int metAt = Time::frameCount() + 1;
    while (Time::frameCount() < metAt + 1) Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Step();
    EXPECT_EQ(Time::frameCount(), metAt + 2);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Script, aWaitForALogLineIgnoresLinesFromBeforeTheStepAheadOfIt) {
    Debug::Log("ready");  // before the script: never counts
    ScriptedInput::LoadText(
        "1 key b down\n"
        "2 wait log ready\n"
        "3 key a down\n");
    // Frames enough for the key to come through if the old log line had counted.
    Step(6);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    Debug::Log("ready");
    // The wait is met in the first of these frames and the key follows one frame later. The key
    // stays held, so the spare Step does no harm.
    Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
}

TEST_F(Script, logWaitsTakeLinesOfOneFrameInTheirOrder) {
    ScriptedInput::LoadText(
        "1 wait log second\n"
        "1 wait log third\n"   // written after "second" in the same frame: still ahead
        "2 key a down\n"
        "3 wait log first\n"   // written before "second": already behind
        "3 key b down\n");
    // Lets the first wait become active before anything is logged.
    Step(2);
    // The waits read the log forwards only. "second" matches the middle line and "third" the one
    // after it; the search for "first" then starts beyond both, so this line is behind it and a
    // fresh one is needed.
    Debug::Log("first");
    Debug::Log("second");
    Debug::Log("third");
    Step(6);
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    Debug::Log("first");
    Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::B));
}

TEST_F(Script, quitEndsTheRunAfterItsFrame) {
    ScriptedInput::LoadText("2 quit\n");
    Step();
    EXPECT_FALSE(Application::isQuitRequested());
    Step();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(Script, aMissingFileIsOneErrorAndNoInput) {
    EXPECT_FALSE(ScriptedInput::Load("/nonexistent/korvath/input.script"));
    EXPECT_EQ(errors.size(), 1u);
    Step();
    EXPECT_FALSE(Input::anyKey());
}

// What the headless app saw, frame by frame.
std::vector<int> gJumpFrames;

// Records the frame of each down edge into a global, because the object itself is created inside
// RunApp and cannot be asked afterwards.
class JumpWatcher : public Behaviour {
protected:
    void Update() override {
        if (Input::GetButtonDown("Jump")) gJumpFrames.push_back(Time::frameCount());
    }
};

TEST(ScriptOption, theHeadlessAppFeedsTheScriptGivenOnTheCommandLine) {
    const std::filesystem::path path = ProcessTempPath("korvath-input-script-test").string() + ".txt";
    {
        // The inner block closes the stream, so the text is on disk before the app opens the file.
        std::ofstream out(path);
        out << "5 key space down\n6 key space up\n9 button Jump down\n";
    }
    std::string error;
    auto options = AppOptions::Parse(
        {"korvath", "--headless", "--frames", "12", "--script", path.string()}, error);
    ASSERT_TRUE(options) << error;
    // The global outlives a test run, so frames from a repeated run in the same process would
    // otherwise stay in it.
    gJumpFrames.clear();
    HeadlessBackend backend;
    const int code = RunApp(backend, *options, [](const AppOptions&) {
        GameObject::Create("watcher")->AddComponent<JumpWatcher>();
    });
    std::filesystem::remove(path);
    EXPECT_EQ(code, 0);
    // Jump is reached twice: by the space key in frame 5 and by the button line in frame 9. The
    // release in frame 6 is what allows a second edge, and holding the button up to frame 12 adds
    // none.
    EXPECT_EQ(gJumpFrames, (std::vector<int>{5, 9}));
}

}  // namespace
