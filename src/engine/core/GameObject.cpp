/*
 * Object-side code of the engine: component attachment, messages, lookups by name and tag, layers,
 * and the static helpers that instantiate and destroy. Whatever changes an object's life or active
 * state is handed on to the current context's Lifecycle, which holds the object list and runs the
 * callbacks; what is added here is argument checking and the walks over components and the
 * Transform hierarchy. Instantiation wraps making and placing a copy in one Lifecycle batch, so
 * Awake finds parent and pose already set.
 */
#include "engine/core/GameObject.h"

#include <atomic>

#include "engine/app/Debug.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Transform.h"

GameObject::GameObject(std::string name, int sceneHandle)
    : name_(std::move(name)), sceneHandle_(sceneHandle) {}

GameObject::~GameObject() {
    // Refs read null before anything goes; then the components go newest first and the
    // Transform last, so a component's destructor may still reach the ones before it.
    ReleaseNode();
    for (auto& c : components_) c->ReleaseNode();
    FreeRemoved();
    while (!components_.empty()) components_.pop_back();
}

// Every node is released before the first component is freed, so a destructor running here already
// reads null through a Ref to any of the others.
void GameObject::FreeRemoved() {
    for (auto& c : removed_) c->ReleaseNode();
    while (!removed_.empty()) removed_.pop_back();
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::AllObjects() {
    return Engine::Get().lifecycle().objects();
}

GameObject* GameObject::Create(std::string name, bool active) {
    return Engine::Get().lifecycle().CreateObject(std::move(name), active);
}

namespace {
// One counter for the whole process, not one per context, so it has to be atomic. Relaxed order
// keeps the count right but does not order the write to layer_ around it.
std::atomic<std::uint64_t> gLayerChanges{0};
}  // namespace

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogErrorF("layer ", layer, " is outside 0..31 on ", name_);
        return;
    }
    // Setting the layer an object already has leaves the count alone, so nobody watching it is
    // made to look again.
    if (layer != layer_) gLayerChanges.fetch_add(1, std::memory_order_relaxed);
    layer_ = layer;
}

std::uint64_t GameObject::layerChanges() { return gLayerChanges.load(std::memory_order_relaxed); }

const std::vector<Transform*>& GameObject::ChildTransforms() const { return transform_->children(); }

const GameObject* GameObject::ObjectOf(const Transform* t) { return t->gameObject(); }

const Transform* GameObject::ParentOf(const Transform* t) { return t->parent(); }

Scene GameObject::scene() const { return Scene(sceneHandle_); }

void GameObject::SetActive(bool active) { Engine::Get().lifecycle().SetActive(*this, active); }

Component* GameObject::Attach(std::unique_ptr<Component> c,
                              const std::function<void(Component&)>& init) {
    // The component skips Lifecycle::Attach, so init and Awake do not run. It is parked in
    // removed_ so that the caller still gets a usable pointer, valid until FreeRemoved or the
    // object's destructor frees it.
    if (IsDestroyed()) {
        Debug::LogErrorF("AddComponent on destroyed object ", name_);
        removed_.push_back(std::move(c));
        return removed_.back().get();
    }
    return Engine::Get().lifecycle().Attach(*this, std::move(c), init);
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

bool GameObject::HearsContacts() const {
    for (const auto& c : components_) {
        // A component made outside AddComponent has no type to ask: it may listen.
        const ComponentType* t = c->componentType();
        if (!t || t->hearsContacts.load(std::memory_order_relaxed)) return true;
    }
    return false;
}

// A component without the method is passed over silently, so a name nobody registered is no error.
void GameObject::SendMessage(std::string_view name, std::any arg) const {
    ForEachComponent([&](Component& c) {
        if (c.methods() && c.methods()->Find(name)) c.CallMethod(name, arg);
    });
}

// Only children are tested for being active: the object this is called on gets the message even
// when inactive, while an inactive child cuts off its whole subtree.
void GameObject::BroadcastMessage(std::string_view name, std::any arg) const {
    SendMessage(name, arg);
    for (Transform* child : transform_->children()) {
        if (child->gameObject()->activeInHierarchy()) child->gameObject()->BroadcastMessage(name, arg);
    }
}

// No active check is made on the way up, so inactive parents are called too.
void GameObject::SendMessageUpwards(std::string_view name, std::any arg) const {
    for (const Transform* t = transform_; t; t = t->parent()) t->gameObject()->SendMessage(name, arg);
}

void ForEachGameObject(const std::function<void(GameObject&)>& fn, bool includeInactive) {
    Engine::Get().lifecycle().ForEachObject(fn, includeInactive);
}

GameObject* GameObject::Find(std::string_view name) {
    // A path "a/b" finds child b of a root-or-any object named a.
    const auto slash = name.find('/');
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject& go) {
        // The walk cannot be stopped from inside, so after a hit the remaining objects are merely
        // skipped. The first match in creation order wins.
        if (found) return;
        if (slash == std::string_view::npos) {
            if (go.name_ == name) found = &go;
        } else if (go.name_ == name.substr(0, slash)) {
            // The split is at the first slash only: for "Car/Wheel/Rim" an object named "Car" is
            // asked for "Wheel/Rim". The walk's filter covered just "Car", so the child needs its
            // own active check; if it fails, the search goes on with the next "Car".
            if (Transform* t = go.transform_->Find(name.substr(slash + 1))) {
                if (t->gameObject()->activeInHierarchy()) found = t->gameObject();
            }
        }
    }, false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachGameObject([&](GameObject& go) {
        if (!found && go.tag_ == tag) found = &go;
    }, false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    ForEachGameObject([&](GameObject& go) {
        if (go.tag_ == tag) out.push_back(&go);
    }, false);
    return out;
}

// ---- Object's static helpers ---------------------------------------------------------

namespace {
GameObject* Place(GameObject* go, const Vector3* pos, const Quaternion* rot, Transform* parent) {
    // A clone or build that failed passes through as null to the caller.
    if (!go) return nullptr;
    Transform* t = go->transform();
    // Parenting comes before the pose, so the position and rotation given have the last word,
    // whatever SetParent did to the transform.
    if (parent) t->SetParent(parent, pos != nullptr);
    if (pos) t->SetPosition(*pos);
    if (rot) t->SetRotation(*rot);
    return go;
}

// Components attached between BeginBatch and EndBatch are held back and wake in EndBatch. Clone
// and Build open a batch of their own inside this one, so the depth goes 1, 2, 1, 0 and only the
// last step wakes anything. An Awake may therefore already have destroyed the object by the time
// it is returned.
template <class Make>
GameObject* InBatch(Make&& make, const Vector3* pos, const Quaternion* rot, Transform* parent) {
    Lifecycle& l = Engine::Get().lifecycle();
    l.BeginBatch();
    GameObject* go = Place(make(l), pos, rot, parent);
    l.EndBatch();
    return go;
}
}  // namespace

GameObject* Object::Instantiate(const Prefab& prefab, Transform* parent) {
    return InBatch([&](Lifecycle& l) { return l.Build(prefab); }, nullptr, nullptr, parent);
}

GameObject* Object::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    return InBatch([&](Lifecycle& l) { return l.Build(prefab); }, &position, &rotation, parent);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    return InBatch([&](Lifecycle& l) { return l.Clone(*original); }, nullptr, nullptr, parent);
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position,
                                Quaternion rotation, Transform* parent) {
    if (!original) return nullptr;
    return InBatch([&](Lifecycle& l) { return l.Clone(*original); }, &position, &rotation,
                   parent);
}

void Object::Destroy(Object* obj, float delay) { Engine::Get().lifecycle().QueueDestroy(obj, delay); }

void Object::DestroyImmediate(Object* obj) { Engine::Get().lifecycle().DestroyNow(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go || go->IsDestroyed()) return;
    // A hierarchy shares one scene handle, which MoveToScene sets from the given object downwards;
    // moving a child alone would split it from its parent.
    if (go->transform()->parent()) {
        Debug::LogErrorF("DontDestroyOnLoad only works on root objects: ", go->name());
        return;
    }
    Engine::Get().lifecycle().MoveToScene(*go, Scene::kDontDestroyOnLoadHandle);
}
