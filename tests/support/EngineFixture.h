#pragma once

// A fresh engine context per test, stepped at a fixed frame time, with the log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "support/TempPath.h"

class EngineFixture : public testing::Test {
protected:
    EngineFixture() : scope_(engine_) {
        Debug::SetEcho(false);
        Debug::messageReceived().Add([this](const std::string& text, LogType type) {
            if (type == LogType::Error) errors.push_back(text);
        });
        // Preferences and saves of a test never reach the player's own data folder, nor the
        // next test's: each test starts with an empty folder of its own (a test may still
        // point the engine elsewhere).
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "fixture";
        const std::filesystem::path data = TempPath("korvath-data-" + name);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        Application::SetPersistentDataPath(data);
    }
    ~EngineFixture() override { Debug::SetEcho(true); }
    // Objects go before the test's own members do, so their OnDestroy may still use them.
    void TearDown() override { engine_.DestroyAllObjects(); }

    // Runs n frames of `dt` seconds each.
    void Step(int n = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine_.Step(dt);
    }

    // A scratch folder or file of this process, removed after the engine has ended (a context
    // saves its preferences as it ends).
    std::filesystem::path TempPath(const std::string& name) { return tempPaths_.Make(name); }

    Engine& engine() { return engine_; }
    std::vector<std::string> errors;

private:
    TempPaths tempPaths_;  // before the engine, so it goes after it
    Engine engine_;
    Engine::Scope scope_;
};
