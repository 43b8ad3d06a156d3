#pragma once

#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"

// An engine context owned by a test, current on this thread while it lives, that can be
// restarted (the next run of the app) with the same data folder.
class TestEngine {
public:
    // `dataFolder`, when given, becomes the context's data folder on every start.
    explicit TestEngine(std::filesystem::path dataFolder = {})
        : previous_(Engine::Current()), dataFolder_(std::move(dataFolder)) {
        Start();
    }
    ~TestEngine() { Restart(false); }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

    // Ends this context (its services shut down as on quitting) and, unless told otherwise,
    // starts a fresh one: the next run of the app.
    void Restart(bool startAgain = true) {
        engine_.reset();
        Engine::SetCurrent(previous_);
        if (startAgain) Start();
    }

private:
    void Start() {
        engine_ = std::make_unique<Engine>();
        Engine::SetCurrent(engine_.get());
        if (!dataFolder_.empty()) Application::SetPersistentDataPath(dataFolder_);
    }

    Engine* previous_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Engine> engine_;
};
