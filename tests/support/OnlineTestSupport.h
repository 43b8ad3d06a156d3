#pragma once

// Pieces of the online game's tests: a room server in-process on a free loopback port with
// the game's call schema, the connection settings file a client context reads, and a game
// client that runs its own engine context on a thread of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/RoomServer.h"

class LoopbackServer {
public:
    // `clockStart`: the server time at start, ms (near 2^31 to cross the wrap soon).
    explicit LoopbackServer(std::vector<std::string> regions = {"eu", "us"}, std::int32_t clockStart = 0) {
        ServerConfig config;
        config.rooms.clockStart = clockStart;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.rooms.regions = std::move(regions);
        config.rooms.schema = CallSchema::Game();
        config.rooms.logTraffic = false;
        server_ = std::make_unique<RoomServer>(std::move(config));
        started_ = server_->Start();
        if (started_) server_->StartThread();
    }
    ~LoopbackServer() { server_->Stop(); }
    bool started() const { return started_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(server_->port()); }
    RoomServer& server() { return *server_; }

private:
    std::unique_ptr<RoomServer> server_;
    bool started_ = false;
};

// Writes the data folder's connection settings: every region on `address` unless
// `regionAddresses` names its own ("code=host:port").
inline void WriteConnectionSettings(const std::filesystem::path& dataDir, const std::string& address,
                                    const std::string& region,
                                    const std::vector<std::pair<std::string, std::string>>& regions =
                                        {{"eu", ""}, {"us", ""}},
                                    unsigned timeoutMs = 2000) {
    std::filesystem::create_directories(dataDir);
    std::ofstream out(dataDir / "multiplayer.json");
    out << "{\"appId\":\"korvath-test\",\"appVersion\":\"1\",\"region\":\"" << region << "\",\"serverAddress\":\""
        << address << "\",\"timeoutMs\":" << timeoutMs << ",\"regions\":[";
    for (std::size_t i = 0; i < regions.size(); ++i) {
        out << (i ? "," : "") << "{\"code\":\"" << regions[i].first << "\",\"address\":\"" << regions[i].second
            << "\"}";
    }
    out << "]}";
}

// One game client: an engine context on its own thread, stepped at 60 frames a second of game
// time and about one frame a millisecond of real time, with its log kept.
class GameThread {
public:
    explicit GameThread(std::string name, std::filesystem::path dataDir, std::function<void()> setup = {})
        : name_(std::move(name)) {
        std::promise<void> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, dataDir, setup, &ready] {
            Engine engine;
            Engine::Scope scope(engine);
            Application::SetPersistentDataPath(dataDir);
            Debug::messageReceived().Add([this](const std::string& text, LogType) {
                std::lock_guard lock(logMutex_);
                log_.push_back(text);
            });
            if (setup) setup();
            ready.set_value();
            Loop(engine);
            engine.DestroyAllObjects();
        });
        started.wait();
    }
    ~GameThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    GameThread(const GameThread&) = delete;
    GameThread& operator=(const GameThread&) = delete;

    // Runs `fn` on the client's thread between two frames and returns its result.
    template <class F>
    auto Run(F&& fn) -> decltype(fn()) {
        if (std::this_thread::get_id() == thread_.get_id()) return fn();
        std::packaged_task<decltype(fn())()> task(std::forward<F>(fn));
        auto result = task.get_future();
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back([&task] { task(); });
        }
        cv_.notify_all();
        return result.get();
    }
    // Frames until `pred` (run on the client's thread) holds, at most `maxFrames`.
    bool WaitFor(const std::function<bool()>& pred, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (Run(pred)) return true;
        }
        return false;
    }
    bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (const auto& l : log_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    int CountLogged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (const auto& l : log_) n += l.find(text) != std::string::npos;
        return n;
    }
    bool WaitForLog(const std::string& text, int maxFrames = 5000) {
        return WaitFor([&] { return Logged(text); }, maxFrames);
    }
    // Runs `frames` frames.
    void Frames(int frames) {
        int n = 0;
        WaitFor([&] { return ++n > frames; }, frames + 2);
    }
    const std::string& name() const { return name_; }

private:
    void Loop(Engine& engine) {
        for (;;) {
            std::deque<std::function<void()>> now;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                now.swap(tasks_);
            }
            for (auto& t : now) t();
            engine.Step(1.f / 60.f);
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stop_; });
        }
    }

    std::string name_;
    std::mutex mutex_, logMutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::string> log_;
    bool stop_ = false;
    std::thread thread_;
};
