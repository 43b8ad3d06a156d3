#pragma once

// Base of everything that lives in a scene: game objects and their components.
// Objects are shared-owned so that a kept reference can still read a destroyed object's
// fields; "destroyed" is a flag, and every engine walk skips flagged objects. The static
// helpers here (Instantiate, Destroy, the finders) are callable unqualified from any
// component, the way the game's code is written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;
class Prefab;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;

    // Unique across the process; also the creation order.
    std::uint64_t GetInstanceID() const { return instanceId_; }
    // Set when the object is really gone (at the end of the frame Destroy was called in).
    bool IsDestroyed() const { return destroyed_; }

    // The owning handle a Ref keeps; components share their game object's.
    virtual std::shared_ptr<Object> SharedHandle() { return shared_from_this(); }

    // Builds a copy of a prefab, or deep-copies a live object with its children; the copy
    // is named "<name>(Clone)" and lands in the active scene (or under `parent`).
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, Vector3 position,
                                   Quaternion rotation, Transform* parent = nullptr);
    // Copies the component's whole object and returns the copy's matching component.
    template <class T>
    static T* Instantiate(const T* component, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);

    // Takes effect at the end of the frame (after `delay` scaled seconds if given).
    // Destroying a component removes just it; a Transform cannot be destroyed alone.
    static void Destroy(Object* obj, float delay = 0);
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (and its children) across single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class Lifecycle;
    std::uint64_t instanceId_;
    bool destroyed_ = false;
};
