/*
 * Turns scene requests into queued work and carries it out in SceneManagerState::Update. A
 * mutex-guarded, process-wide registry maps build indices to names and builders, while each engine
 * context holds its own records of live scenes and its own queues. The static calls check their
 * argument, then queue; Update later runs Unload and Apply, which destroy or build objects through
 * Lifecycle and raise the events. Scene handles are looked up in the records at each call, so they
 * never hold a pointer. The active scene and Lifecycle's creationScene have to be kept in step
 * whenever scenes come or go.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Transform.h"

// ---- the process-wide list of scenes ------------------------------------------------------

namespace {
struct Registered {
    std::string name;
    SceneManager::Builder build;
};
std::mutex gMutex;
std::map<int, Registered>& Registry() {
    static std::map<int, Registered> r;
    return r;
}

// The map is walked in index order, so when two scenes share a name the lowest index wins.
int IndexOfName(std::string_view name) {
    std::lock_guard lock(gMutex);
    for (const auto& [index, r] : Registry()) {
        if (r.name == name) return index;
    }
    return -1;
}

// Returns a copy of the builder, so it runs with gMutex released and may itself call the registry.
// An unknown index gives an empty function, which tests false.
SceneManager::Builder BuilderOf(int index) {
    std::lock_guard lock(gMutex);
    auto it = Registry().find(index);
    return it == Registry().end() ? nullptr : it->second.build;
}

// Async loads take this many frames before they apply, so progress can be watched.
constexpr int kAsyncLoadFrames = 3;
}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder build) {
    // Filled under the lock but reported after it, because NameOfBuildIndex locks gMutex again and
    // a std::mutex must not be locked twice by one thread. Registering "B" at index 1 while "A"
    // holds it logs the clash, and "B" takes the slot.
    std::string clash;
    {
        std::lock_guard lock(gMutex);
        auto it = Registry().find(buildIndex);
        // Registering a scene again under its own name is normal (each boot, each test);
        // another scene at a taken index would quietly lose the first.
        if (it != Registry().end() && it->second.name != name) clash = it->second.name;
        Registry()[buildIndex] = {std::move(name), std::move(build)};
    }
    if (!clash.empty()) {
        Debug::LogErrorF("scene index ", buildIndex, " held \"", clash, "\" and is now given to \"",
                         NameOfBuildIndex(buildIndex), "\"; give one of them another index");
    }
}

int SceneManager::sceneCountInBuildSettings() {
    std::lock_guard lock(gMutex);
    return static_cast<int>(Registry().size());
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    std::lock_guard lock(gMutex);
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

int SceneManager::BuildIndexOfName(std::string_view name) { return IndexOfName(name); }

std::vector<std::string> SceneManager::sceneNames() {
    std::lock_guard lock(gMutex);
    std::vector<std::string> names;
    for (const auto& [index, r] : Registry()) names.push_back(r.name);
    return names;
}

// ---- SceneManager ---------------------------------------------------------------------------

namespace {
SceneManagerState& State() { return Engine::Get().scenes(); }

int CheckedIndex(std::string_view name) {
    const int index = IndexOfName(name);
    if (index < 0) Debug::LogErrorF("no scene named \"", name, "\"");
    return index;
}
}  // namespace

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { State().QueueLoad(buildIndex, mode, false); }

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (const int i = CheckedIndex(name); i >= 0) LoadScene(i, mode);
}

// Null when the index has no builder. A sequence may still co_await that null: WaitForAsync treats
// it as finished.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return State().QueueLoad(buildIndex, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const int i = CheckedIndex(name);
    return i < 0 ? nullptr : LoadSceneAsync(i, mode);
}

// Looks only at loaded scenes, so a second request for a scene already marked Unloading logs the
// error, unless another copy of the same scene is loaded.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    const auto* r = State().FindLoadedByIndex(buildIndex);
    if (!r) {
        Debug::LogErrorF("cannot unload scene ", buildIndex, ": it is not loaded");
        return nullptr;
    }
    return State().QueueUnload(r->handle);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    const auto* r = State().FindLoadedByName(name);
    if (!r) {
        Debug::LogErrorF("cannot unload scene \"", name, "\": it is not loaded");
        return nullptr;
    }
    return State().QueueUnload(r->handle);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    if (!scene.isLoaded()) {
        Debug::LogError("cannot unload a scene that is not loaded");
        return nullptr;
    }
    return State().QueueUnload(scene.handle());
}

Scene SceneManager::GetActiveScene() { return Scene(State().activeHandle); }

// Refuses a scene that is still being built or is about to go. creationScene moves along with the
// active handle, so objects made from now on belong to the new active scene.
bool SceneManager::SetActiveScene(Scene scene) {
    if (!scene.isLoaded()) return false;
    State().activeHandle = scene.handle();
    Engine::Get().lifecycle().creationScene = scene.handle();
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    const auto* r = State().FindLoadedByName(name);
    return r ? Scene(r->handle) : Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    const auto* r = State().FindLoadedByIndex(buildIndex);
    return r ? Scene(r->handle) : Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(State().Loaded().size()); }

// The index counts loaded scenes in load order and shifts when an earlier one unloads; out of
// range gives an invalid Scene.
Scene SceneManager::GetSceneAt(int index) {
    const auto loaded = State().Loaded();
    if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene();
    return Scene(loaded[static_cast<std::size_t>(index)]->handle);
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return State().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return State().sceneUnloaded; }

// ---- Scene ----------------------------------------------------------------------------------

bool Scene::IsValid() const { return Engine::Get().scenes().Find(handle_) != nullptr; }

// Stricter than IsValid, which also holds while the record is Loading or Unloading. A default
// Scene has handle -1, matches no record and fails both.
bool Scene::isLoaded() const {
    const auto* r = Engine::Get().scenes().Find(handle_);
    return r && r->status == SceneManagerState::Status::Loaded;
}

std::string Scene::name() const {
    const auto* r = Engine::Get().scenes().Find(handle_);
    return r ? r->name : std::string();
}

int Scene::buildIndex() const {
    const auto* r = Engine::Get().scenes().Find(handle_);
    return r ? r->buildIndex : -1;
}

// Walks the objects Lifecycle knows and keeps the parentless ones of this scene, so the cost grows
// with all objects, not with this scene's. rootCount pays the same price.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    Engine::Get().lifecycle().ForEachObject([&](GameObject& go) {
        if (go.sceneHandle() == handle_ && !go.transform()->parent()) out.push_back(&go);
    }, true);
    return out;
}

// ---- SceneManagerState -------------------------------------------------------------------

SceneManagerState::SceneManagerState() {
    records_.push_back({Scene::kDontDestroyOnLoadHandle, "DontDestroyOnLoad", -1, Status::Loaded});
    records_.push_back({1, "", -1, Status::Loaded});  // the scene objects go to before any load
}

const SceneManagerState::Record* SceneManagerState::Find(int handle) const {
    for (const auto& r : records_) {
        if (r.handle == handle) return &r;
    }
    return nullptr;
}

// When one scene was loaded additively twice, both records match and the one loaded first is
// returned. The DontDestroyOnLoad record is skipped, so it can't be found by name.
const SceneManagerState::Record* SceneManagerState::FindLoadedByName(std::string_view name) const {
    for (const auto& r : records_) {
        if (r.handle != Scene::kDontDestroyOnLoadHandle && r.status == Status::Loaded && r.name == name) return &r;
    }
    return nullptr;
}

const SceneManagerState::Record* SceneManagerState::FindLoadedByIndex(int buildIndex) const {
    for (const auto& r : records_) {
        if (r.handle != Scene::kDontDestroyOnLoadHandle && r.status == Status::Loaded &&
            r.buildIndex == buildIndex) {
            return &r;
        }
    }
    return nullptr;
}

std::vector<const SceneManagerState::Record*> SceneManagerState::Loaded() const {
    std::vector<const Record*> out;
    for (const auto& r : records_) {
        if (r.handle != Scene::kDontDestroyOnLoadHandle && r.status == Status::Loaded) out.push_back(&r);
    }
    return out;
}

// Only checks and queues; nothing is built before Update. Two Single loads queued in one frame
// both apply, in order, so the second removes what the first built.
std::shared_ptr<AsyncOperation> SceneManagerState::QueueLoad(int buildIndex, LoadSceneMode mode, bool async) {
    if (!BuilderOf(buildIndex)) {
        Debug::LogErrorF("no scene with build index ", buildIndex);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    loads_.push_back({buildIndex, mode, op, async ? kAsyncLoadFrames : 0});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManagerState::QueueUnload(int handle) {
    for (auto& r : records_) {
        // Marked at once, not when the unload runs, so isLoaded turns false in the same call. The
        // record itself stays until Unload erases it.
        if (r.handle == handle) r.status = Status::Unloading;
    }
    auto op = std::make_shared<AsyncOperation>();
    unloads_.push_back({handle, op, 1});
    return op;
}

void SceneManagerState::Update() {
    // Unloads first, so a load that replaces a scene finds the room already cleared.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& u : unloads) {
        // Starts at 1: the first Update sees 1, stores 0 and reports 0.5; the second sees 0 and
        // unloads.
        if (u.framesLeft-- > 0) {
            u.op->SetProgress(0.5f);
            unloads_.push_back(u);
            continue;
        }
        Unload(u.handle);
        // Finish also runs when Unload found no record, so a sequence waiting on an already
        // removed scene still goes on.
        u.op->Finish();
    }

    // Taken after the unloads have run, so an immediate load queued by a sceneUnloaded handler is
    // applied in this same Update.
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& l : loads) {
        if (l.framesLeft > 0) {
            --l.framesLeft;
            // With 3 frames, framesLeft drops to 2, 1 and 0, giving progress of about 0.3, 0.6 and
            // 0.9; the fourth Update applies the load. An immediate load starts at 0 and skips
            // this branch.
            l.op->SetProgress(0.9f * (1.f - static_cast<float>(l.framesLeft) / kAsyncLoadFrames));
            loads_.push_back(l);
            continue;
        }
        // Holds a load that is due at 0.9 for as long as activation is off, testing again each
        // Update.
        if (!l.op->allowSceneActivation) {
            l.op->SetProgress(0.9f);
            loads_.push_back(l);
            continue;
        }
        Apply(l);
        l.op->Finish();
    }
}

void SceneManagerState::Unload(int handle) {
    const Record* r = Find(handle);
    if (!r || handle == Scene::kDontDestroyOnLoadHandle) return;
    Lifecycle& life = Engine::Get().lifecycle();
    // Objects go before the record, so code that runs during their destruction can still look the
    // scene up by handle.
    life.DestroyScene(handle);
    life.Compact();
    const Scene gone(handle);
    std::erase_if(records_, [handle](const Record& x) { return x.handle == handle; });
    // The active scene must name a live record. Falls back to the oldest loaded scene, or to
    // DontDestroyOnLoad when none is left: with 2 and 3 loaded and 2 active, unloading 2 makes 3
    // active.
    if (activeHandle == handle) {
        const auto loaded = Loaded();
        activeHandle = loaded.empty() ? Scene::kDontDestroyOnLoadHandle : loaded.front()->handle;
        life.creationScene = activeHandle;
    }
    // Handlers get a handle whose record is already gone: it can be compared, but name() is empty
    // and buildIndex() is -1.
    sceneUnloaded.Invoke(gone);
}

void SceneManagerState::Apply(const PendingLoad& load) {
    Lifecycle& life = Engine::Get().lifecycle();
    if (load.mode == LoadSceneMode::Single) {
        // Handles are copied first because Unload erases from records_, which would break a loop
        // over it.
        std::vector<int> handles;
        for (const auto& r : records_) {
            if (r.handle != Scene::kDontDestroyOnLoadHandle) handles.push_back(r.handle);
        }
        for (int h : handles) Unload(h);
        // Unloads still waiting for a frame are moot now.
        unloads_.clear();
    }
    const int handle = nextHandle_++;
    // Stays Loading while the builder runs, so isLoaded is false and SetActiveScene refuses this
    // scene until it is complete.
    records_.push_back({handle, SceneManager::NameOfBuildIndex(load.buildIndex), load.buildIndex, Status::Loading});
    const int previousCreation = life.creationScene;
    // Objects the builder creates are assigned to the new scene through this; it is settled again
    // below.
    life.creationScene = handle;
    life.BeginBatch();
    try {
        if (auto build = BuilderOf(load.buildIndex)) build();
    } catch (const std::exception& e) {
        // A std::exception ends the builder but not the load: the batch is still closed, and the
        // scene becomes Loaded with whatever was built.
        Debug::LogErrorF("scene ", load.buildIndex, " failed while building: ", e.what());
    }
    life.EndBatch();
    for (auto& r : records_) {
        if (r.handle == handle) r.status = Status::Loaded;
    }
    if (load.mode == LoadSceneMode::Single || !Find(activeHandle)) activeHandle = handle;
    // An additive load gives creation back to the earlier scene: with scene 2 active, adding 3
    // builds into 3, then new objects go to 2 again. A single load leaves both active and creation
    // scene at the new handle.
    life.creationScene = load.mode == LoadSceneMode::Single ? handle : previousCreation;
    if (!Find(life.creationScene)) life.creationScene = activeHandle;
    // Raised last, when status, active and creation scene are final, so handlers can query or
    // switch scenes.
    sceneLoaded.Invoke(Scene(handle), load.mode);
}
