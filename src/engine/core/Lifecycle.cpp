/*
 * Owns the objects of one engine context and takes them from creation through activation and the
 * per-frame callbacks to destruction. Destroying has two stages: DestroyNow sends the callbacks
 * and marks things dead, and Compact frees them later, so raw pointers held by a running walk stay
 * readable in between. Behaviours sit in one sorted list per update callback, each with a change
 * counter that lets a pass reuse the selection of the pass before. Code that alters whether a
 * behaviour can run must bump these counters through RefreshRunState or NoteRunState.
 */
#include "engine/core/Lifecycle.h"

// Sections: creation and attaching; activation; batches, cloning and prefabs; per-frame
// dispatch; destroying.

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CloneScope.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Prefab.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/TimeState.h"
#include "engine/core/Transform.h"

Lifecycle::Lifecycle() = default;
Lifecycle::~Lifecycle() = default;

// ---- creation and attaching ---------------------------------------------------------

GameObject* Lifecycle::CreateObject(std::string name, bool active) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), creationScene));
    GameObject* go = objects_.back().get();
    auto t = std::make_unique<Transform>();
    ComponentTraits<Transform>::Prepare(*t);
    // Both flags are set before the Transform is attached, because Attach decides by them whether
    // to wake it.
    go->activeSelf_ = active;
    go->activeInHierarchy_ = active;
    Attach(*go, std::move(t), {});
    return go;
}

void Lifecycle::ForEachObject(const std::function<void(GameObject&)>& fn,
                              bool includeInactive) const {
    // The count is taken once, so objects created by fn are not visited, and the second bound
    // covers a list that shrinks meanwhile. Access is by index because creating an object may
    // reallocate the vector.
    const std::size_t n = objects_.size();
    for (std::size_t i = 0; i < n && i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->IsDestroyed() || go->destroying_) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        fn(*go);
    }
}

// Inactive objects count too, and so does one whose OnDestroy is still running, as it is marked
// destroyed only afterwards.
std::size_t Lifecycle::liveObjectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                   [](const auto& o) { return !o->IsDestroyed(); }));
}

Component* Lifecycle::Attach(GameObject& go, std::unique_ptr<Component> c,
                             const std::function<void(Component&)>& init) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    auto* behaviour = MatchComponent<Behaviour>(raw, raw->type_);
    if (behaviour) RefreshRunState(*behaviour);
    if (auto* t = MatchComponent<Transform>(raw, raw->type_)) go.transform_ = t;
    raw->transform_ = go.transform_;  // an object's transform is its first component
    // The links to object and transform are already set, but the component is not in components_
    // yet, so a GetComponent made from init does not find it.
    if (init) init(*raw);
    go.components_.push_back(std::move(c));
    // The run lists may be in the middle of a walk, so the behaviour waits here until
    // MergeNewBehaviours takes it in at the start of a later pass.
    if (behaviour) newBehaviours_.push_back(behaviour);
    if (go.activeInHierarchy()) ActivateComponent(*raw);
    return raw;
}

// ---- activation ----------------------------------------------------------------------

void Lifecycle::ActivateComponent(Component& c) {
    if (c.IsDestroyed() || c.gameObject_->destroying_ || !c.gameObject_->activeInHierarchy()) return;
    if (!c.awoken_) {
        // Only the first waking is held back by a batch; a component that is already awake goes on
        // to OnEnable at once.
        if (batchDepth_ > 0) {
            batched_.emplace_back(&c);
            return;
        }
        c.BeforeAwake();
        if (c.IsDestroyed()) return;   // a second single instance that refused to exist
        // Set before the call, so that an activation triggered from within Awake does not run it a
        // second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off, and OnEnable must not
        // follow then.
        if (c.IsDestroyed() || !c.gameObject_->activeInHierarchy()) return;
    }
    if (c.IsEnabledFlag() && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        c.OnEnable();
        // The startQueued_ test prevents a second entry when a behaviour is switched off and on
        // again before RunStarts gets to it.
        if (auto* b = MatchComponent<Behaviour>(&c, c.type_); b && !b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.emplace_back(b);
        }
    }
}

void Lifecycle::DeactivateComponent(Component& c) {
    // Pairs the callbacks: OnDisable goes only to a component that had its OnEnable. The flag is
    // cleared before the call, so a nested deactivation cannot send it twice.
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    c.OnDisable();
}

void Lifecycle::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active || go.IsDestroyed()) return;
    go.activeSelf_ = active;
    // Below an inactive parent the new flag is only recorded: the state in the hierarchy stays
    // false, so no callback is sent until the parent is switched on.
    RefreshHierarchy(go);
}

// Brings activeInHierarchy of `go` and its children up to date, sending the callbacks
// of everything whose state changed.
void Lifecycle::RefreshHierarchy(GameObject& go) {
    const Transform* parent = go.transform_->parent();
    const bool now = go.activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
    if (now != go.activeInHierarchy_) {
        go.activeInHierarchy_ = now;
        // Copy: callbacks may add components.
        std::vector<Component*> list;
        // Plain pointers are enough here: a component destroyed by one of the callbacks moves to
        // removed_ and is not freed before Compact.
        for (auto& c : go.components_) list.push_back(c.get());
        // Every component reads the new state before any callback runs.
        for (Component* c : list) {
            if (auto* b = MatchComponent<Behaviour>(c, c->type_)) RefreshRunState(*b);
        }
        for (Component* c : list) {
            if (now) {
                ActivateComponent(*c);
            } else {
                DeactivateComponent(*c);
                if (auto* b = MatchComponent<Behaviour>(c, c->type_)) {
                    // Switching the object off ends the sequences of its behaviours, whereas
                    // SetEnabled(false) leaves them alone.
                    Engine::Get().sequences().StopAll(*b);
                }
            }
        }
    }
    // The children come after their parent because each reads the parent's fresh
    // activeInHierarchy. They are walked from a copy, as a callback may add or move some.
    const auto children = go.transform_->children();
    for (Transform* child : children) RefreshHierarchy(*child->gameObject());
}

void Lifecycle::SetEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled || b.IsDestroyed()) return;
    b.enabled_ = enabled;
    // Done ahead of the callbacks, so OnEnable and OnDisable already read the new state from
    // isActiveAndEnabled.
    RefreshRunState(b);
    if (enabled) {
        ActivateComponent(b);
    } else {
        DeactivateComponent(b);
    }
}

void Lifecycle::OnParentChanged(GameObject& go) {
    // A tree being destroyed is taken off its parent last: that must not wake what lay
    // switched off below a switched-off parent, nor call anything in it again.
    if (go.destroying_) return;
    const Transform* parent = go.transform_->parent();
    // An object takes the scene of its new parent, before any activation callback can ask for it.
    // One that becomes a root keeps the scene it had.
    if (parent && parent->gameObject()->sceneHandle_ != go.sceneHandle_) {
        MoveToScene(go, parent->gameObject()->sceneHandle_);
    }
    RefreshHierarchy(go);
    for (auto& c : go.components_) {
        if (!c->IsDestroyed() && c->awoken_) c->OnTransformParentChanged();
    }
}

void Lifecycle::MoveToScene(GameObject& root, int sceneHandle) {
    root.sceneHandle_ = sceneHandle;
    for (Transform* child : root.transform_->children()) {
        MoveToScene(*child->gameObject(), sceneHandle);
    }
}

// ---- batches, cloning and prefabs ------------------------------------------------------

void Lifecycle::BeginBatch() { ++batchDepth_; }

// Only the outermost end wakes the held-back components, in the order they were attached. The
// depth is 0 and the list moved out before the first Awake, so what an Awake creates is woken
// directly, and a batch opened there fills a fresh list.
void Lifecycle::EndBatch() {
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    auto list = std::move(batched_);
    batched_.clear();
    for (auto& r : list) {
        // An Awake earlier in this loop may have destroyed the component, hence the check.
        if (Component* c = r.get()) ActivateComponent(*c);
    }
}

namespace {
// Ends the batch on every way out, early returns and exceptions included. A missed EndBatch would
// hold back the Awake of everything created afterwards.
struct BatchGuard {
    Lifecycle& l;
    explicit BatchGuard(Lifecycle& lc) : l(lc) { l.BeginBatch(); }
    ~BatchGuard() { l.EndBatch(); }
};
}  // namespace

// Copies the tree inside one batch. Objects and components are created first, each pair of source
// and copy being entered in the scope; Remap and OnClone follow once the whole tree exists, so
// both have the complete map. Awake comes last, when the outermost batch ends.
GameObject* Lifecycle::Clone(const GameObject& original) {
    if (original.IsDestroyed()) {
        Debug::LogError("Instantiate: the original object is destroyed");
        return nullptr;
    }
    BatchGuard batch(*this);
    std::vector<std::pair<const Component*, Component*>> copies;
    GameObject* root = nullptr;
    {
        CloneScope scope;
        std::function<GameObject*(const GameObject&, Transform*)> copyTree =
            [&](const GameObject& src, Transform* parent) -> GameObject* {
            GameObject* go = CreateObject(src.name_, src.activeSelf_);
            go->tag_ = src.tag_;
            go->layer_ = src.layer_;
            scope.Add(&src, go);
            if (parent) {
                go->transform_->ApplyParentChange(parent);
            }
            for (const auto& c : src.components_) {
                if (c->IsDestroyed()) continue;
                // CreateObject has already given the copy its one Transform, so the values are
                // written into that instead of attaching a second. They go straight to the fields,
                // which is why the world matrices must be dropped by hand.
                if (auto* t = dynamic_cast<const Transform*>(c.get())) {
                    go->transform_->localPosition_ = t->localPosition_;
                    go->transform_->localRotation_ = t->localRotation_;
                    go->transform_->localScale_ = t->localScale_;
                    go->transform_->ForgetWorldMatrices();
                    scope.Add(t, go->transform_);
                    continue;
                }
                if (!c->cloner_) {
                    Debug::LogErrorF("Instantiate: component on ", src.name_,
                                     " cannot be copied; left out");
                    continue;
                }
                std::unique_ptr<Component> copy = c->cloner_(*c);
                Component* raw = Attach(*go, std::move(copy), {});
                scope.Add(c.get(), raw);
                copies.emplace_back(c.get(), raw);
            }
            for (Transform* child : src.transform_->children()) {
                if (!child->gameObject()->IsDestroyed()) copyTree(*child->gameObject(), go->transform_);
            }
            return go;
        };
        root = copyTree(original, nullptr);
        scope.Remap();
        for (auto& [src, copy] : copies) copy->OnClone(scope.map());
    }
    // A copy of "Car" is named "Car(Clone)", and a copy of that "Car(Clone)(Clone)".
    root->name_ += "(Clone)";
    return root;
}

// Runs the prefab's factory anew for each instance, in a batch, so no Awake runs before the
// factory has set everything up. A missing factory, a null result and a std::exception are logged
// and give null.
GameObject* Lifecycle::Build(const Prefab& prefab) {
    BatchGuard batch(*this);
    GameObject* root = nullptr;
    try {
        root = prefab.factory() ? prefab.factory()() : nullptr;
    } catch (const std::exception& e) {
        Debug::LogErrorF("prefab ", prefab.name(), " failed to build: ", e.what());
        return nullptr;
    }
    if (!root) {
        Debug::LogErrorF("prefab ", prefab.name(), " built nothing");
        return nullptr;
    }
    root->name_ = prefab.name() + "(Clone)";
    return root;
}

// ---- per-frame dispatch ------------------------------------------------------------------

namespace {
// The position in this table is the index into runners_, runStateChanges_ and runnable_: 0 for
// FixedUpdate, 1 for Update, 2 for LateUpdate.
constexpr std::array<std::uint8_t, 3> kRunListCallbacks = {
    ComponentType::kRunsFixedUpdate, ComponentType::kRunsUpdate, ComponentType::kRunsLateUpdate};

int RunListOf(std::uint8_t callback) {
    for (int k = 0; k < 3; ++k) {
        if (kRunListCallbacks[static_cast<std::size_t>(k)] == callback) return k;
    }
    return 0;
}

// Whether the behaviour's type runs `callback`; an unknown type counts as running all.
bool Runs(const Behaviour& b, std::uint8_t callback) {
    const ComponentType* t = b.componentType();
    return !t || (t->frameCallbacks.load(std::memory_order_relaxed) & callback);
}
}  // namespace

// Sorts the newcomers by execution order, then instance id, and merges them into the lists, which
// already follow the same rule. The merge relies on that, so executionOrder_ must not change once
// a behaviour is listed. A list takes in only behaviours whose type runs its callback.
void Lifecycle::MergeNewBehaviours() {
    if (newBehaviours_.empty()) return;
    auto before = [](const Behaviour* a, const Behaviour* b) {
        if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
        return a->GetInstanceID() < b->GetInstanceID();
    };
    std::stable_sort(newBehaviours_.begin(), newBehaviours_.end(), before);
    for (int k = 0; k < kRunLists; ++k) {
        const std::uint8_t callback = kRunListCallbacks[static_cast<std::size_t>(k)];
        std::vector<Behaviour*> added;
        for (Behaviour* b : newBehaviours_) {
            if (Runs(*b, callback)) added.push_back(b);
        }
        if (added.empty()) continue;
        std::vector<Behaviour*>& list = runners_[static_cast<std::size_t>(k)];
        std::vector<Behaviour*> merged;
        merged.reserve(list.size() + added.size());
        std::merge(list.begin(), list.end(), added.begin(), added.end(), std::back_inserter(merged), before);
        list = std::move(merged);
        // A merge shifts positions, so the indices kept for this list would now point at other
        // behaviours; the bump voids them.
        ++runStateChanges_[static_cast<std::size_t>(k)];
    }
    newBehaviours_.clear();
}

void Lifecycle::RefreshRunState(Behaviour& b) {
    const bool was = b.activeAndEnabled_;
    b.RefreshActiveAndEnabled();
    // A switch that leaves the result as it was, such as enabling a behaviour on an inactive
    // object, does not cost the next pass a full walk.
    if (b.activeAndEnabled_ != was) NoteRunState(b);
}

void Lifecycle::NoteRunState(const Behaviour& b) {
    for (int k = 0; k < kRunLists; ++k) {
        // Other lists keep their selection: a behaviour that has only Update does not disturb the
        // LateUpdate pass.
        if (Runs(b, kRunListCallbacks[static_cast<std::size_t>(k)])) ++runStateChanges_[static_cast<std::size_t>(k)];
    }
}

// Calls fn on the runnable behaviours in list order, from the kept indices if they are still
// valid, otherwise by testing every entry. Say the kept indices are 2, 5 and 9 and the call on 5
// switches something off: the counter moves, the loop stops before 9 with i at 6, and the entries
// from 6 on are tested one by one.
template <class F>
void Lifecycle::ForEachRunnable(std::uint8_t callback, F&& fn) {
    MergeNewBehaviours();
    const auto k = static_cast<std::size_t>(RunListOf(callback));
    const std::vector<Behaviour*>& list = runners_[k];
    const std::size_t n = list.size();
    Runnable& kept = runnable_[k];
    const std::uint64_t& changes = runStateChanges_[k];
    std::size_t i = 0;
    if (kept.madeAt == changes) {
        // Nothing started, was switched on or off, destroyed or added since the kept list was
        // made, so only its entries can run (most of the list is pooled objects lying switched
        // off) until a callback changes that; the walk then goes on over the whole list right
        // after the last one called.
        for (const std::uint32_t at : kept.at) {
            if (kept.madeAt != changes) break;
            fn(*list[at]);
            i = at + 1;
        }
        if (kept.madeAt == changes) return;
    }
    const std::uint64_t before = changes;
    // Only a walk from the very start sees every entry. One that took over partway would record an
    // incomplete selection, so it keeps none.
    const bool whole = i == 0;
    std::vector<std::uint32_t>& fresh = kept.making;
    fresh.clear();
    for (; i < n; ++i) {
        Behaviour* b = list[i];
        // Enabled and on an active object (isActiveAndEnabled), started, not destroyed.
        if (!b->started_ || !b->isActiveAndEnabled()) continue;
        if (whole) fresh.push_back(static_cast<std::uint32_t>(i));
        fn(*b);
    }
    // Listed as things stood before the walk: a change made along the way has moved the count
    // past it, so the next pass walks the whole list again.
    if (whole) {
        // Swapping hands the old vector back as the next scratch buffer, so its storage is reused.
        kept.at.swap(fresh);
        kept.madeAt = before;
    }
}

void Lifecycle::RunStarts() {
    // Start may create objects whose Start must also run now: walk the growing list.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].get();
        if (!b) continue;
        // Cleared even if Start does not run now: a behaviour that was switched off in the
        // meantime can then be queued again by its next activation.
        b->startQueued_ = false;
        if (b->started_ || !b->isActiveAndEnabled()) continue;
        // Set before the call, so that switching the behaviour off and on within Start does not
        // queue another. It is also one of the conditions ForEachRunnable tests, so the counters
        // have to move.
        b->started_ = true;
        NoteRunState(*b);
        b->Start();
    }
    pendingStart_.clear();
}

void Lifecycle::RunFixedUpdate() {
    // A behaviour must be started to be called, so running the pending Starts first lets new ones
    // take part in this very step.
    RunStarts();
    ForEachRunnable(ComponentType::kRunsFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void Lifecycle::RunUpdate() {
    RunStarts();
    ForEachRunnable(ComponentType::kRunsUpdate, [](Behaviour& b) { b.Update(); });
}

// Runs no Starts, so a behaviour first enabled during Update gets no LateUpdate until a later
// RunStarts has started it.
void Lifecycle::RunLateUpdate() {
    ForEachRunnable(ComponentType::kRunsLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}

void Lifecycle::BroadcastApplicationPause(bool paused) {
    ForEachObject([paused](GameObject& go) {
        for (Component* c : go.components()) {
            // Disabled components hear this too: it is enough that the object is active and Awake
            // has run.
            if (c->awoken_) c->OnApplicationPause(paused);
        }
    }, false);
}

void Lifecycle::BroadcastApplicationQuit() {
    ForEachObject([](GameObject& go) {
        for (Component* c : go.components()) {
            if (c->awoken_) c->OnApplicationQuit();
        }
    }, false);
}

// ---- destroying ------------------------------------------------------------------------------

void Lifecycle::QueueDestroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("a Transform cannot be destroyed alone; destroy its GameObject");
        return;
    }
    const double now = Engine::Get().time().time;
    // A negative delay counts as zero. An object may be queued more than once: the entry that
    // comes due first destroys it, and the others then find it destroyed.
    destroyQueue_.push_back({RefBase(obj), now + std::max(0.f, delay)});
}

void Lifecycle::ProcessDestroyQueue() {
    const double now = Engine::Get().time().time;
    // OnDestroy may destroy more: those join this pass when due.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        if (destroyQueue_[i].due > now + 1e-9) continue;
        // The target is taken out and its slot emptied before DestroyNow, because OnDestroy may
        // queue more and move the vector. The empty slot also marks the entry as done for the
        // erase at the end.
        Object* obj = destroyQueue_[i].target.RawObject();
        destroyQueue_[i].target.Reset();
        if (obj && !obj->IsDestroyed()) DestroyNow(obj);
    }
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return !p.target.RawObject(); });
}

// For an object, the callbacks of the whole tree run first, then the tree leaves its parent, and
// only then is everything in it marked destroyed. During OnDestroy the objects therefore do not
// read as destroyed yet; destroying_ alone tells. The memory stays until Compact.
void Lifecycle::DestroyNow(Object* obj) {
    if (!obj || obj->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> gone;
        DestroyTree(*go, gone);
        go->transform_->ApplyParentChange(nullptr);
        for (GameObject* g : gone) {
            g->MarkDestroyed();
            for (auto& c : g->components_) {
                c->MarkDestroyed();
                if (auto* b = MatchComponent<Behaviour>(c.get(), c->type_)) NoteRunState(*b);
            }
            // Unlink so no destroyed transform points at freed memory later.
            g->transform_->Unlink();
        }
        needsCompact_ = true;
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj)) {
        // DestroyImmediate gets here without passing the Transform check in QueueDestroy.
        if (dynamic_cast<Transform*>(c)) return;
        DestroyComponent(*c);
    }
}

void Lifecycle::DestroyTree(GameObject& go, std::vector<GameObject*>& gone) {
    // Set before any callback: from here on ActivateComponent refuses the object's components and
    // ForEachObject skips it.
    go.destroying_ = true;
    gone.push_back(&go);
    std::vector<Component*> list;
    for (auto& c : go.components_) list.push_back(c.get());
    Engine& e = Engine::Get();
    // All components of the object are disabled before the first OnDestroy, and a parent is
    // finished before its children.
    for (Component* c : list) {
        // A callback that ran earlier in this loop may have destroyed this component on its own.
        if (c->destroyed_) continue;
        DeactivateComponent(*c);
        if (auto* b = MatchComponent<Behaviour>(c, c->type_)) e.sequences().StopAll(*b);
    }
    for (Component* c : list) {
        // A component that never woke gets no OnDestroy.
        if (!c->destroyed_ && c->awoken_) {
            c->OnDestroy();
            c->AfterDestroy();
        }
    }
    const auto children = go.transform_->children();
    for (Transform* child : children) DestroyTree(*child->gameObject(), gone);
}

void Lifecycle::DestroyComponent(Component& c) {
    GameObject* go = c.gameObject_;
    DeactivateComponent(c);
    if (auto* b = MatchComponent<Behaviour>(&c, c.type_)) Engine::Get().sequences().StopAll(*b);
    if (c.awoken_) {
        c.OnDestroy();
        c.AfterDestroy();
    }
    c.MarkDestroyed();
    if (auto* b = MatchComponent<Behaviour>(&c, c.type_)) NoteRunState(*b);
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [&c](const auto& p) { return p.get() == &c; });
    if (it != go->components_.end()) {
        // Moved, not freed, since the call may come from one of the component's own methods.
        // Compact frees it through FreeRemoved.
        go->removed_.push_back(std::move(*it));
        go->components_.erase(it);
    }
    needsCompact_ = true;
}

void Lifecycle::DestroyScene(int sceneHandle) {
    // Collected first, because callbacks may create objects and so reallocate objects_. Children
    // need no entry, as DestroyTree reaches them through their root.
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->IsDestroyed() && o->sceneHandle_ == sceneHandle && !o->transform_->parent()) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* r : roots) DestroyNow(r);
}

void Lifecycle::DestroyAll() {
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
        if (!o->IsDestroyed() && !o->transform_->parent()) roots.push_back(o.get());
    }
    for (GameObject* r : roots) DestroyNow(r);
    // Frees the objects at once, so this must not be called from a callback or while anything is
    // walking the objects.
    Compact();
    destroyQueue_.clear();
    pendingStart_.clear();
}

void Lifecycle::Compact() {
    // The flag is raised by DestroyNow and DestroyComponent, so a call with nothing destroyed
    // returns at once.
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (int k = 0; k < kRunLists; ++k) {
        auto& list = runners_[static_cast<std::size_t>(k)];
        // The run lists hold raw pointers, so the dead must leave them before their memory goes.
        // Removing entries shifts positions, hence the bump that voids the kept indices.
        if (std::erase_if(list, [](const Behaviour* b) { return b->IsDestroyed(); }) > 0) {
            ++runStateChanges_[static_cast<std::size_t>(k)];
        }
    }
    std::erase_if(newBehaviours_, [](const Behaviour* b) { return b->IsDestroyed(); });
    // Take the dead out of the list before freeing any, so a destructor that walks the
    // objects never meets one half freed; children (made later) go before their parents.
    std::vector<std::unique_ptr<GameObject>> dead;
    for (auto& o : objects_) {
        if (o->IsDestroyed()) dead.push_back(std::move(o));
        else o->FreeRemoved();
    }
    // The dead were moved out above, leaving null slots to erase; the survivors keep their
    // creation order.
    std::erase_if(objects_, [](const auto& o) { return !o; });
    while (!dead.empty()) dead.pop_back();
}
