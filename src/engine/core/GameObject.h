#pragma once

// A thing in a scene: a name, a tag, a layer, an active flag, one Transform and any
// number of components. Created with GameObject::Create (into the active scene) or by
// Instantiate; the scene owns it.
//
//   GameObject* car = GameObject::Create("Car");
//   auto* body = car->AddComponent<Rigidbody>();
//   car->AddComponent<CarController>([](CarController& c) { c.topSpeed = 40; });

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentTraits.h"
#include "engine/core/Object.h"

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (an inactive one with active=false).
    static GameObject* Create(std::string name = "GameObject", bool active = true);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Bumped by every layer change of any object (of any context): while it stays the same,
    // no object changed layer, and physics need not look.
    static std::uint64_t layerChanges();

    Transform* transform() const { return transform_; }
    // Components on this object, the Transform and destroyed ones not yet gone included.
    std::size_t componentCount() const { return components_.size(); }
    Scene scene() const;
    int sceneHandle() const { return sceneHandle_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Adds a component. If the object is active, its Awake and OnEnable run before this
    // returns; `init` runs first, so it can set fields Awake reads.
    template <class T>
    T* AddComponent();
    template <class T, class Init>
    T* AddComponent(Init&& init);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInParent() const;

    // Every live component, the Transform first.
    std::vector<Component*> components() const;
    // Calls fn(Component&) on each of the same components without building a vector (the
    // frame's hot walks use these). The list is taken as the walk starts, as components()
    // takes it: a component added during the walk is not visited, one destroyed during it
    // still is (it stays readable until the frame's end). The typed form visits only the
    // components GetComponents<T>() would return, in the same order.
    template <class F>
    void ForEachComponent(F&& fn) const;
    template <class T, class F>
    void ForEachComponent(F&& fn) const;
    // Some component here overrides a collision or trigger callback (see ComponentType.h);
    // physics keeps contact records only for pairs where a side does.
    bool HearsContacts() const;

    // Calls the named method on every component here that registered it.
    void SendMessage(std::string_view name, std::any arg = {}) const;
    // The same on this object and every active child.
    void BroadcastMessage(std::string_view name, std::any arg = {}) const;
    // The same on this object and each parent.
    void SendMessageUpwards(std::string_view name, std::any arg = {}) const;

    // Active objects of every loaded scene.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    GameObject(std::string name, int sceneHandle);
    ~GameObject() override;

private:
    friend class Lifecycle;
    friend class Transform;
    friend class Component;
    friend class Object;

    Component* Attach(std::unique_ptr<Component> c, const std::function<void(Component&)>& init);
    // The lookups' walks: this object's own components, then its children depth first.
    template <class T>
    T* FirstHere() const;
    template <class T>
    void AllHere(std::vector<T*>& out) const;
    template <class T>
    T* FirstInChildren(bool includeInactive) const;
    template <class T>
    void AllInChildren(std::vector<T*>& out, bool includeInactive) const;
    // Every object the current context holds, in creation order, destroyed ones included.
    static const std::vector<std::unique_ptr<GameObject>>& AllObjects();
    // Frees the components removed from this object (Destroy of a component).
    void FreeRemoved();
    // The walks' steps through the hierarchy, kept out of line: this header is read while
    // Transform is still incomplete (Transform.h includes it through Component.h).
    const std::vector<Transform*>& ChildTransforms() const;
    static const GameObject* ObjectOf(const Transform* t);
    static const Transform* ParentOf(const Transform* t);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneHandle_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;  // OnDestroy is running for it
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Components removed this frame stay here until its end, so Refs to them stay readable
    // through the frame; the engine frees them then.
    std::vector<std::unique_ptr<Component>> removed_;
};

#include "engine/core/Transform.h"

template <class T>
T* GameObject::AddComponent() {
    return AddComponent<T>([](T&) {});
}

template <class T, class Init>
T* GameObject::AddComponent(Init&& init) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    auto c = std::make_unique<T>();
    ComponentTraits<T>::Prepare(*c);
    std::function<void(Component&)> fn = [&init](Component& x) { init(static_cast<T&>(x)); };
    return static_cast<T*>(Attach(std::move(c), fn));
}

template <class T>
T* GameObject::GetComponent() const {
    if (IsDestroyed()) return nullptr;
    return FirstHere<T>();
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (!IsDestroyed()) AllHere<T>(out);
    return out;
}

namespace gameobject_detail {

// The pointers a walk visits: kept on the stack for the usual handful of components, on the
// heap only past that.
template <class T>
class WalkList {
public:
    void Add(T* c) {
        if (size_ < kInline) {
            inline_[size_++] = c;
            return;
        }
        if (size_ == kInline) spill_.assign(inline_, inline_ + kInline);
        spill_.push_back(c);
        ++size_;
    }
    std::size_t size() const { return size_; }
    T* operator[](std::size_t i) const { return size_ <= kInline ? inline_[i] : spill_[i]; }

private:
    static constexpr std::size_t kInline = 16;
    T* inline_[kInline];
    std::vector<T*> spill_;
    std::size_t size_ = 0;
};

}  // namespace gameobject_detail

template <class F>
void GameObject::ForEachComponent(F&& fn) const {
    gameobject_detail::WalkList<Component> list;
    for (const auto& c : components_) list.Add(c.get());
    for (std::size_t i = 0; i < list.size(); ++i) fn(*list[i]);
}

template <class T, class F>
void GameObject::ForEachComponent(F&& fn) const {
    if (IsDestroyed()) return;
    gameobject_detail::WalkList<T> list;
    for (const auto& c : components_) {
        if (T* t = MatchComponent<T>(c.get(), c->type_)) list.Add(t);
    }
    for (std::size_t i = 0; i < list.size(); ++i) fn(*list[i]);
}

template <class T>
T* GameObject::FirstHere() const {
    for (const auto& c : components_) {
        if (T* t = MatchComponent<T>(c.get(), c->type_)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::AllHere(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (T* t = MatchComponent<T>(c.get(), c->type_)) out.push_back(t);
    }
}

template <class T>
T* GameObject::FirstInChildren(bool includeInactive) const {
    // Depth first: each child's components, then its own children.
    for (Transform* child : ChildTransforms()) {
        const GameObject* go = ObjectOf(child);
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->FirstHere<T>()) return t;
        if (T* t = go->FirstInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::AllInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (Transform* child : ChildTransforms()) {
        const GameObject* go = ObjectOf(child);
        if (!includeInactive && !go->activeInHierarchy()) continue;
        go->AllHere<T>(out);
        go->AllInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (IsDestroyed()) return nullptr;
    if (T* t = FirstHere<T>()) return t;
    return FirstInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (IsDestroyed()) return out;
    AllHere<T>(out);
    AllInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    if (IsDestroyed()) return nullptr;
    for (const Transform* t = transform_; t; t = ParentOf(t)) {
        if (T* found = ObjectOf(t)->template FirstHere<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent() const {
    std::vector<T*> out;
    if (IsDestroyed()) return out;
    for (const Transform* t = transform_; t; t = ParentOf(t)) ObjectOf(t)->template AllHere<T>(out);
    return out;
}

// Every live object of every loaded scene (inactive ones if asked), in creation order.
void ForEachGameObject(const std::function<void(GameObject&)>& fn, bool includeInactive);

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (const auto& go : GameObject::AllObjects()) {
        if (go->IsDestroyed() || go->destroying_) continue;
        if (!includeInactive && !go->activeInHierarchy()) continue;
        go->AllHere<T>(out);
    }
    return out;
}

template <class T>
T* Object::Instantiate(const T* component, Vector3 position, Quaternion rotation,
                       Transform* parent) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    const auto srcList = src->GetComponents<T>();
    std::size_t index = 0;
    while (index < srcList.size() && srcList[index] != component) ++index;
    GameObject* copy = Instantiate(src, position, rotation, parent);
    if (!copy) return nullptr;
    const auto copyList = copy->GetComponents<T>();
    return index < copyList.size() ? copyList[index] : nullptr;
}
