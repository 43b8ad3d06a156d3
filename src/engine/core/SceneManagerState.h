/*
 * Holds one context's scene records and its queues of pending loads and unloads. Requests only add
 * to the queues; Update, called at the end of a frame, changes which scenes exist and raises the
 * events.
 */
#pragma once

// Scene bookkeeping of one engine context (see SceneManager).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

// A scoped enum's underlying type defaults to int, so this declaration is enough to store and pass
// it.
enum class LoadSceneMode;

class SceneManagerState {
public:
    enum class Status { Loading, Loaded, Unloading };
    struct Record {
        int handle;
        std::string name;
        int buildIndex;
        Status status;
    };

    SceneManagerState();

    // The returned pointer points into records_, so it is good only until a scene is added or
    // erased.
    const Record* Find(int handle) const;
    const Record* FindLoadedByName(std::string_view name) const;
    const Record* FindLoadedByIndex(int buildIndex) const;
    std::vector<const Record*> Loaded() const;  // in load order, without DontDestroyOnLoad

    std::shared_ptr<AsyncOperation> QueueLoad(int buildIndex, LoadSceneMode mode, bool async);
    std::shared_ptr<AsyncOperation> QueueUnload(int handle);

    // End of frame: advance asynchronous work and apply what is due.
    void Update();

    int activeHandle = 1;
    Event<Scene, LoadSceneMode> sceneLoaded;
    Event<Scene> sceneUnloaded;

private:
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };
    struct PendingUnload {
        int handle;
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
    };

    void Apply(const PendingLoad& load);
    void Unload(int handle);

    std::vector<Record> records_;
    std::vector<PendingLoad> loads_;
    std::vector<PendingUnload> unloads_;
    // Handles 0 and 1 are taken by the constructor. Numbers only rise, so an old handle can't
    // match a later scene.
    int nextHandle_ = 2;
};
