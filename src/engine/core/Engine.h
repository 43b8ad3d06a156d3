#pragma once

// One engine context: everything a running game holds (scenes and their objects, time,
// delayed calls, sequences, subsystems, the singletons' Instance values). It is reached
// through a thread-local current pointer, so several contexts can run side by side on
// separate threads (tests run several game clients in one process that way).
//
//   Engine engine;            // becomes current on this thread
//   engine.Step(1 / 60.f);    // one frame

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"

class Lifecycle;
class InvokeScheduler;
class SequenceRunner;
class SceneManagerState;
struct TimeState;
struct AppState;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current context on this thread, or null.
    static Engine* Current();
    // The current context; logs and aborts if there is none (an engine call made outside
    // any context is a bug in the caller).
    static Engine& Get();
    // Makes `e` current on this thread and returns the previous one.
    static Engine* SetCurrent(Engine* e);

    // Switches the current context for a scope.
    class Scope {
    public:
        explicit Scope(Engine& e) : previous_(SetCurrent(&e)) {}
        ~Scope() { SetCurrent(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* previous_;
    };

    // Runs one frame that took `frameSeconds` of real time (clamped to the maximum delta).
    void Step(float frameSeconds);

    // Subsystems hooked into the frame loop; not owned. Remove before destroying one.
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    // Per-context service objects, one per type, created on first use and destroyed with
    // the context (newest first, after every scene object is gone). A service that is an
    // EngineSystem is added to the frame loop when created.
    template <class T>
    T& Service() {
        if (auto* t = FindService<T>()) return *t;
        auto owned = std::make_shared<T>();
        T* raw = owned.get();
        AddService(std::type_index(typeid(T)), owned);
        if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(raw);
        return *raw;
    }
    template <class T>
    T* FindService() const {
        // Found by the type's own small number once the map has answered: the render, physics
        // and HUD services are reached many thousand times a frame.
        const std::size_t slot = ServiceSlot<T>();
        if (slot < serviceSlots_.size()) {
            if (void* v = serviceSlots_[slot]) return static_cast<T*>(v);
        }
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) return nullptr;
        RememberService(slot, it->second.get());
        return static_cast<T*>(it->second.get());
    }

    // Storage behind ContextLocal<T>: one value per key per context. `slot` is the key's own
    // small number (ContextLocal::Slot): a value already made is found by indexing, since
    // the HUD, the cameras and the screen reach these many thousand times a frame.
    void* Local(const void* key, std::size_t slot, std::shared_ptr<void> (*make)()) {
        if (slot < localSlots_.size()) {
            if (void* v = localSlots_[slot]) return v;
        }
        return MakeLocal(key, slot, make);
    }
    // A fresh number for a ContextLocal (1, 2, ...; 0 means none yet).
    static std::size_t NewLocalSlot();

    // Instance ids are unique across all contexts of the process.
    static std::uint64_t NextInstanceId();
    // Game objects and components of this context whose memory is still held: made and
    // not yet freed (destroyed ones count until the end of their frame). For leak checks.
    std::int64_t liveObjectCount() const { return liveObjects_; }
    // Counts an object made (+1) or freed (-1) in the current context; false if none.
    static bool CountObject(int delta);

    Lifecycle& lifecycle() { return *lifecycle_; }
    InvokeScheduler& invokes() { return *invokes_; }
    SequenceRunner& sequences() { return *sequences_; }
    SceneManagerState& scenes() { return *scenes_; }
    TimeState& time() { return *time_; }
    AppState& app() { return *app_; }
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    // Destroys every object of every scene now (used on teardown and by tests).
    void DestroyAllObjects();

private:
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NewServiceSlot();
        return slot;
    }
    static std::size_t NewServiceSlot();
    void RememberService(std::size_t slot, void* service) const;
    void AddService(std::type_index type, std::shared_ptr<void> s);
    void* MakeLocal(const void* key, std::size_t slot, std::shared_ptr<void> (*make)());
    void RunFixedSteps();
    // A copy, so a system may add or remove systems while the loop walks them.
    std::vector<EngineSystem*> Systems() const;

    std::unique_ptr<TimeState> time_;
    std::unique_ptr<AppState> app_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<SequenceRunner> sequences_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::vector<EngineSystem*> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    mutable std::vector<void*> serviceSlots_;  // by ServiceSlot: the services services_ holds
    bool rememberServices_ = true;             // off while the context tears down
    std::unordered_map<const void*, std::shared_ptr<void>> locals_;  // owns them
    std::vector<void*> localSlots_;  // by ContextLocal slot: the values locals_ holds
    std::int64_t liveObjects_ = 0;
};

// A value that exists once per engine context, for state a subsystem keeps per device:
//   ContextLocal<LayerNames> gLayers;  ...  gLayers.get().names[8] = "Player";
// Managers reached through a static Instance declare themselves with Singleton<T>
// (Singleton.h) instead; it keeps their instance here.
template <class T>
class ContextLocal {
public:
    T& get() const {
        return *static_cast<T*>(Engine::Get().Local(this, Slot(), &Make));
    }
    operator T&() const { return get(); }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return get();
        else if constexpr (requires(T& t) { t.operator->(); }) return get().operator->();
        else return &get();
    }
    ContextLocal& operator=(const T& v) {
        get() = v;
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(get()); }

private:
    static std::shared_ptr<void> Make() { return std::static_pointer_cast<void>(std::make_shared<T>()); }
    // Taken on first use, so a ContextLocal reached before its static initialisation ran
    // (the atomic starts as zero either way) still gets a number of its own.
    std::size_t Slot() const {
        std::size_t s = slot_.load(std::memory_order_relaxed);
        if (s != 0) return s;
        std::size_t expected = 0;
        const std::size_t fresh = Engine::NewLocalSlot();
        return slot_.compare_exchange_strong(expected, fresh) ? fresh : expected;
    }
    mutable std::atomic<std::size_t> slot_{0};
};
