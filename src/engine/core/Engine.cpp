#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/app/AppState.h"
#include "engine/app/Debug.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/TimeState.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace {
thread_local Engine* tCurrent = nullptr;
std::atomic<std::uint64_t> gNextInstanceId{1};
std::atomic<std::size_t> gNextLocalSlot{1};
}  // namespace

Engine::Engine()
    : time_(std::make_unique<TimeState>()),
      app_(std::make_unique<AppState>()),
      lifecycle_(std::make_unique<Lifecycle>()),
      invokes_(std::make_unique<InvokeScheduler>()),
      sequences_(std::make_unique<SequenceRunner>()),
      scenes_(std::make_unique<SceneManagerState>()) {
    if (!tCurrent) tCurrent = this;
    // SmoothDamp and friends read the frame time through this when none is given.
    Mathf::SetDeltaTimeSource([] { return Engine::Current() ? Time::deltaTime() : 0.02f; });
}

Engine::~Engine() {
    Engine* previous = SetCurrent(this);
    DestroyAllObjects();
    // While they die, lookups go through the map as they always did.
    rememberServices_ = false;
    serviceSlots_.clear();
    // Services go newest first, so a late one may still use an early one while it dies.
    // The map holds each one too: take it out of the map first, or nothing would die
    // until the map is cleared, in the map's own order.
    while (!serviceOrder_.empty()) {
        const void* dying = serviceOrder_.back().get();
        for (auto it = services_.begin(); it != services_.end(); ++it) {
            if (it->second.get() == dying) {
                services_.erase(it);
                break;
            }
        }
        serviceOrder_.pop_back();
    }
    services_.clear();
    localSlots_.clear();  // while they die, lookups go through the map as they always did
    locals_.clear();
    systems_.clear();
    SetCurrent(previous == this ? nullptr : previous);
}

Engine* Engine::Current() { return tCurrent; }

Engine& Engine::Get() {
    if (!tCurrent) {
        Debug::LogError("engine call made with no engine context on this thread");
        std::abort();
    }
    return *tCurrent;
}

Engine* Engine::SetCurrent(Engine* e) {
    Engine* previous = tCurrent;
    tCurrent = e;
    return previous;
}

std::uint64_t Engine::NextInstanceId() { return gNextInstanceId.fetch_add(1); }

bool Engine::CountObject(int delta) {
    if (!tCurrent) return false;
    tCurrent->liveObjects_ += delta;
    return true;
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
    auto at = std::upper_bound(systems_.begin(), systems_.end(), s,
                               [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    systems_.insert(at, s);
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

void Engine::AddService(std::type_index type, std::shared_ptr<void> s) {
    services_[type] = s;
    serviceOrder_.push_back(std::move(s));
    serviceSlots_.clear();  // a type given a new service is looked up afresh
}

std::size_t Engine::NewServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

void Engine::RememberService(std::size_t slot, void* service) const {
    if (!rememberServices_ || !service) return;
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = service;
}

std::size_t Engine::NewLocalSlot() { return gNextLocalSlot.fetch_add(1); }

void* Engine::MakeLocal(const void* key, std::size_t slot, std::shared_ptr<void> (*make)()) {
    auto it = locals_.find(key);
    if (it == locals_.end()) it = locals_.emplace(key, make()).first;
    void* value = it->second.get();
    // Only once the context holds the value; a null value is looked up each time, as before.
    if (value && slot != 0) {
        if (slot >= localSlots_.size()) localSlots_.resize(slot + 1, nullptr);
        localSlots_[slot] = value;
    }
    return value;
}

void Engine::Step(float frameSeconds) {
    Scope scope(*this);
    TimeState& t = *time_;
    t.unscaledDeltaTime = std::clamp(frameSeconds, 0.f, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    ++t.frameCount;

    Debug::DeliverHandedOff();  // lines other threads wrote since the last frame
    for (EngineSystem* s : Systems()) s->BeginFrame();
    RunFixedSteps();
    lifecycle_->RunUpdate();
    invokes_->RunDue();
    sequences_->ResumeFrame();
    for (EngineSystem* s : Systems()) s->PreLateUpdate();
    lifecycle_->RunLateUpdate();
    for (EngineSystem* s : Systems()) s->PostLateUpdate();
    sequences_->ResumeEndOfFrame();

    // End of frame: destroys, then scene changes.
    lifecycle_->ProcessDestroyQueue();
    scenes_->Update();
    lifecycle_->Compact();
    for (EngineSystem* s : Systems()) s->EndFrame();
    for (EngineSystem* s : Systems()) s->Render();
}

std::vector<EngineSystem*> Engine::Systems() const { return systems_; }

void Engine::RunFixedSteps() {
    TimeState& t = *time_;
    t.fixedDeltaTime = std::clamp(t.fixedDeltaTime, 0.0001f, 1.f);
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
        if (steps == t.maxFixedStepsPerFrame) {
            // Too far behind: drop the rest rather than spiral.
            t.fixedAccumulator = 0;
            break;
        }
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        lifecycle_->RunFixedUpdate();
        for (EngineSystem* s : Systems()) s->FixedStep(t.fixedDeltaTime);
        sequences_->ResumeFixedStep();
        t.inFixedStep = false;
        ++steps;
    }
}

void Engine::DestroyAllObjects() {
    Scope scope(*this);
    sequences_->DestroyAll();
    invokes_->Clear();
    lifecycle_->DestroyAll();
}
