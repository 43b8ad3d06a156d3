#pragma once

// A worker thread for a service callback that the service runs off the main thread (the
// dependency checks of the analytics wrappers). The owner joins it before it goes, so the
// work may use the engine context's services but must never reach a scene object or the
// current-context pointer (the worker has no context: it logs through a Debug::Handoff
// taken on the main thread, whose lines reach the context's log at its next frame). A copy
// (Instantiate of a live object) starts with no worker of its own.

#include <functional>
#include <thread>
#include <utility>

class ServiceWorker {
public:
    ServiceWorker() = default;
    ServiceWorker(const ServiceWorker&) {}
    ServiceWorker& operator=(const ServiceWorker&) { return *this; }
    ~ServiceWorker() { Join(); }

    // Starts `work`, after the previous work (if any) has finished.
    void Run(std::function<void()> work) {
        Join();
        thread_ = std::thread(std::move(work));
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};
