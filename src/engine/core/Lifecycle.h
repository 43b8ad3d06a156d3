#pragma once

// The object registry and callback dispatcher of one engine context: which objects exist,
// who gets Awake, OnEnable, Start, the per-frame calls, OnDisable and OnDestroy, and when.
// Game code never calls this directly; GameObject, Behaviour and the frame loop do.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class Behaviour;
class Component;
class GameObject;
class Prefab;
class Transform;

class Lifecycle {
public:
    Lifecycle();
    ~Lifecycle();

    GameObject* CreateObject(std::string name, bool active);
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    std::size_t liveObjectCount() const;
    // Every object held, in creation order; destroyed ones stay until Compact frees them.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    Component* Attach(GameObject& go, std::unique_ptr<Component> c,
                      const std::function<void(Component&)>& init);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Behaviour& b, bool enabled);
    void OnParentChanged(GameObject& go);

    // While a batch is open, Awake and OnEnable of new components wait for its end, so a
    // prefab or a scene is fully built (fields set, children attached) before any Awake.
    void BeginBatch();
    void EndBatch();

    GameObject* Clone(const GameObject& original);
    GameObject* Build(const Prefab& prefab);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();

    void QueueDestroy(Object* obj, float delay);
    void ProcessDestroyQueue();
    void DestroyNow(Object* obj);
    void DestroyScene(int sceneHandle);
    void DestroyAll();
    void MoveToScene(GameObject& root, int sceneHandle);
    // End of frame: frees destroyed objects and removed components; Refs to them read
    // null from then on.
    void Compact();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // The scene new objects go to (the one being built during a scene load).
    int creationScene = 1;

private:
    struct PendingDestroy {
        RefBase target;  // weak: a queued destroy keeps nothing alive
        double due;
    };

    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void RefreshHierarchy(GameObject& go);
    void DestroyTree(GameObject& go, std::vector<GameObject*>& gone);
    void DestroyComponent(Component& c);
    void MergeNewBehaviours();
    // Moves runStateChanges_ of every run list `b` belongs to.
    void NoteRunState(const Behaviour& b);
    // Brings b's isActiveAndEnabled flag up to date, noting it when it changed.
    void RefreshRunState(Behaviour& b);
    template <class F>
    void ForEachRunnable(std::uint8_t callback, F&& fn);

    std::vector<std::unique_ptr<GameObject>> objects_;  // owns every object of every scene
    // For each of FixedUpdate, Update and LateUpdate, the behaviours whose type runs it, by
    // execution order, then creation: most components (images, labels, colliders' helpers)
    // leave all three empty and are never visited.
    static constexpr int kRunLists = 3;
    std::array<std::vector<Behaviour*>, kRunLists> runners_;
    // Which entries of each run list can run (started, active and enabled), kept while the
    // list's runStateChanges_ stays where it was when they were listed.
    struct Runnable {
        std::vector<std::uint32_t> at;
        std::vector<std::uint32_t> making;
        std::uint64_t madeAt = 0;  // 0: none kept
    };
    std::array<Runnable, kRunLists> runnable_;
    // For each run list, moves whenever one of its behaviours may start or stop being able to
    // run (it starts, its isActiveAndEnabled flag changes, it is destroyed) or the list gains
    // or loses entries.
    std::array<std::uint64_t, kRunLists> runStateChanges_{1, 1, 1};
    std::vector<Behaviour*> newBehaviours_;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Component>> batched_;
    std::vector<PendingDestroy> destroyQueue_;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
};
