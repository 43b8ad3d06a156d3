#pragma once

// Pieces of the online game's tests: a room server in-process on a free loopback port with
// the game's call schema, the connection settings file a client context reads, and a game
// client that runs its own engine context on a thread of its own.

#include <atomic>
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
    // `ownThread`: false leaves the servicing to the test (server().Service), as a room stepped
    // in lockstep needs.
    explicit LoopbackServer(std::vector<std::string> regions = {"eu", "us"}, std::int32_t clockStart = 0,
                            bool ownThread = true) {
        ServerConfig config;
        config.rooms.clockStart = clockStart;
        config.bindAddress = "127.0.0.1";
        config.port = 0;
        config.rooms.regions = std::move(regions);
        config.rooms.schema = CallSchema::Game();
        config.rooms.logTraffic = false;
        server_ = std::make_unique<RoomServer>(std::move(config));
        started_ = server_->Start();
        if (started_ && ownThread) server_->StartThread();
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
                                    unsigned timeoutMs = 5000) {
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

// One game client: an engine context on its own thread, with its log kept. Free-running, it
// steps frames of 1/60 s of game time at about one a millisecond of real time. Stepped by
// hand, it runs frames only when told (Step); its waits (WaitFor, Frames) then move on by
// the stepper's frames, which a room in lockstep points at its own frame of every client.
class GameThread {
public:
    enum class Stepping { Free, Manual };
    static constexpr float kFrameSeconds = 1.f / 60.f;

    explicit GameThread(std::string name, std::filesystem::path dataDir, std::function<void()> setup = {},
                        Stepping stepping = Stepping::Free)
        : name_(std::move(name)), stepping_(stepping) {
        std::promise<void> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, dataDir, setup, &ready] {
            Engine engine;
            Engine::Scope scope(engine);
            engine_ = &engine;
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
            pending_.store(true, std::memory_order_release);
        }
        cv_.notify_all();
        // Stepped by hand, the answer usually comes within microseconds: look for it a while
        // before sleeping on it, which a lockstep room does tens of thousands of times.
        if (stepping_ == Stepping::Manual) {
            for (int i = 0; i < kSpins && result.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i) {
                std::this_thread::yield();
            }
        }
        return result.get();
    }
    // Starts `fn` on the client's thread between two frames and returns at once; the future
    // gives its result.
    template <class F>
    auto Post(F&& fn) -> std::future<decltype(fn())> {
        auto task = std::make_shared<std::packaged_task<decltype(fn())()>>(std::forward<F>(fn));
        auto result = task->get_future();
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back([task] { (*task)(); });
            pending_.store(true, std::memory_order_release);
        }
        cv_.notify_all();
        return result;
    }
    // Frames until `pred` (run on the client's thread) holds, at most `maxFrames`.
    bool WaitFor(const std::function<bool()>& pred, int maxFrames = 20000) {
        if (stepping_ == Stepping::Manual) {
            for (int i = 0; i < maxFrames; ++i) {
                if (Run(pred)) return true;
                Advance();
            }
            return Run(pred);
        }
        for (int i = 0; i < maxFrames; ++i) {
            if (Run(pred)) return true;
        }
        return false;
    }
    // Stepped by hand: one frame of `seconds` on this client alone.
    void Step(float seconds = kFrameSeconds) {
        Run([this, seconds] {
            engine_->Step(seconds);
            return 0;
        });
    }
    // Stepped by hand: what a wait runs for each frame it waits (this client's own Step when
    // unset). Set it before waiting; it is called on the waiting thread.
    void SetStepper(std::function<void()> stepper) { stepper_ = std::move(stepper); }
    Stepping stepping() const { return stepping_; }
    bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (const auto& l : log_) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return log_;
    }
    int CountLogged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        int n = 0;
        for (const auto& l : log_) n += l.find(text) != std::string::npos;
        return n;
    }
    bool WaitForLog(const std::string& text, int maxFrames = 20000) {
        return WaitFor([&] { return Logged(text); }, maxFrames);
    }
    // Runs `frames` frames.
    void Frames(int frames) {
        if (stepping_ == Stepping::Manual) {
            for (int i = 0; i < frames; ++i) Advance();
            return;
        }
        int n = 0;
        WaitFor([&] { return ++n > frames; }, frames + 2);
    }
    const std::string& name() const { return name_; }

private:
    void Advance() {
        if (stepper_)
            stepper_();
        else
            Step();
    }
    void Loop(Engine& engine) {
        for (;;) {
            std::deque<std::function<void()>> now;
            if (stepping_ == Stepping::Manual) {
                for (int i = 0; i < kSpins && !pending_.load(std::memory_order_acquire); ++i) std::this_thread::yield();
            }
            {
                std::unique_lock lock(mutex_);
                if (stepping_ == Stepping::Manual) cv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
                if (stop_) return;
                now.swap(tasks_);
                pending_.store(false, std::memory_order_relaxed);
            }
            for (auto& t : now) t();
            if (stepping_ == Stepping::Manual) continue;
            engine.Step(kFrameSeconds);
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, std::chrono::milliseconds(1), [this] { return stop_; });
        }
    }

    std::string name_;
    const Stepping stepping_;
    Engine* engine_ = nullptr;  // the thread's own, for Step
    std::function<void()> stepper_;
    std::mutex mutex_, logMutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> tasks_;
    std::atomic<bool> pending_{false};  // tasks_ is not empty
    static constexpr int kSpins = 200;
    std::vector<std::string> log_;
    bool stop_ = false;
    std::thread thread_;
};
