#pragma once

// A piece of behaviour or data attached to a GameObject. Engine components (Transform,
// Rigidbody, colliders, renderers) derive from Component; the game's own derive from
// Behaviour, which adds the enabled flag and the per-frame callbacks.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/MemberKey.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class GameObject;
class Transform;
class CloneMap;
class DeclarationTable;
class Collider;
class Collision;
class ControllerColliderHit;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The owner; freed with it (a component never outlives its object).
    GameObject* gameObject() const { return gameObject_; }
    // Its object's transform (null before it is attached); fixed for the component's life.
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the method declared under `name` on every component of this object.
    void SendMessage(std::string_view name, std::any arg = {}) const;

    // Calls by name on this component (see Declarations). Delays count scaled seconds.
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // The same for a class's own declared methods, named by pointer:
    // Invoke(&PlayerController::Heal, 3.f). They are the entries the names reach, so
    // CancelInvoke("Heal") stops a typed Invoke and IsInvoking answers for both.
    template <class M, class C>
    void Invoke(M C::*fn, float delay) {
        if (auto n = DeclaredName(MemberKey::Of(fn), "Invoke"); !n.empty()) Invoke(n, delay);
    }
    template <class M, class C>
    void InvokeRepeating(M C::*fn, float delay, float period) {
        if (auto n = DeclaredName(MemberKey::Of(fn), "InvokeRepeating"); !n.empty()) {
            InvokeRepeating(n, delay, period);
        }
    }
    template <class M, class C>
    void CancelInvoke(M C::*fn) {
        if (auto n = DeclaredName(MemberKey::Of(fn), "CancelInvoke"); !n.empty()) CancelInvoke(n);
    }
    template <class M, class C>
    bool IsInvoking(M C::*fn) const {
        auto n = DeclaredName(MemberKey::Of(fn), "IsInvoking");
        return !n.empty() && IsInvoking(n);
    }

    // What this component's type declared (calls by name and the rest); null if nothing.
    const DeclarationTable* methods() const { return methods_; }
    // Runs a declared method now; false (and an error) when there is none.
    bool CallMethod(std::string_view name, const std::any& arg = {});

    bool isAwake() const { return awoken_; }

    // The concrete class's type id (see ComponentType.h); null only for a component made
    // outside AddComponent.
    const ComponentType* componentType() const { return type_; }

protected:
    Component(const Component& other);

    // Lifecycle (see Behaviour for the per-frame ones). Awake runs once when the object is
    // first active; OnEnable/OnDisable whenever the component starts/stops counting as
    // active and enabled; OnDestroy once, if Awake ran.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // After Instantiate copied this component from a live one: `map` turns source objects
    // into their copies, for what the copy constructor and Ref remapping could not fix.
    virtual void OnClone(const CloneMap& /*map*/) {}
    virtual void OnTransformParentChanged() {}

    // Physics callbacks; they reach disabled components of active objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionStay(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    // Rendering callbacks.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Application callbacks: sent to every awake component of active objects.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // True for components that count as enabled (Behaviours override with their flag).
    virtual bool IsEnabledFlag() const { return true; }

    // The name `key` was declared under; empty, with an error naming `use` when it was not
    // declared (a null `use` asks quietly).
    std::string_view DeclaredName(const MemberKey& key, const char* use) const;

private:
    // Run by the engine just before Awake and just after OnDestroy; Singleton<T>
    // (Singleton.h) publishes and clears its instance here.
    virtual void BeforeAwake() {}
    virtual void AfterDestroy() {}

    friend class GameObject;
    friend class Lifecycle;
    friend class ComponentEvents;
    template <class T>
    friend struct ComponentTraits;

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // gameObject_'s, kept: asked for all the time
    const ComponentType* type_ = nullptr;
    const DeclarationTable* methods_ = nullptr;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    int executionOrder_ = 0;
    bool awoken_ = false;
    bool enabledNotified_ = false;   // OnEnable ran and OnDisable has not
    bool destroyQueued_ = false;
};

// Sends physics, rendering and application callbacks; for the engine's subsystems.
class ComponentEvents {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerStay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, const Collision& x) { c.OnCollisionEnter(x); }
    static void CollisionStay(Component& c, const Collision& x) { c.OnCollisionStay(x); }
    static void CollisionExit(Component& c, const Collision& x) { c.OnCollisionExit(x); }
    static void ControllerHit(Component& c, const ControllerColliderHit& h) {
        c.OnControllerColliderHit(h);
    }
    static void BecameVisible(Component& c) { c.OnBecameVisible(); }
    static void BecameInvisible(Component& c) { c.OnBecameInvisible(); }
};

#include "engine/core/GameObject.h"

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
