#pragma once

// Base of everything that lives in a scene: game objects and their components.
// The scene owns game objects and a game object owns its components; "destroyed" is a
// flag set at the end of the frame Destroy was called in, every engine walk skips flagged
// objects, and the engine frees them once that frame's end-of-frame work is done (Refs
// are weak handles through the object's node). The static helpers here (Instantiate,
// Destroy, the finders) are callable unqualified from any component, the way the game's
// code is written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;
class Prefab;
class Object;

// What every Ref to one object shares: made with the first Ref, it outlives the object,
// and the engine clears it when the object is destroyed (alive) and when it is freed
// (object).
struct ObjectNode {
    Object* object = nullptr;
    bool alive = false;
};

class Object {
public:
    Object();
    virtual ~Object();

    // Unique across the process; also the creation order.
    std::uint64_t GetInstanceID() const { return instanceId_; }
    // Set when the object is really gone (at the end of the frame Destroy was called in).
    bool IsDestroyed() const { return destroyed_; }

    // The node every Ref to this object shares (made on first use).
    const std::shared_ptr<ObjectNode>& Node() const;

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
    friend class GameObject;
    void MarkDestroyed();
    // Refs read null from now on; called just before the engine frees the object.
    void ReleaseNode();

    std::uint64_t instanceId_;
    bool destroyed_ = false;
    bool counted_ = false;  // made with a context current; counted in its live objects
    mutable std::shared_ptr<ObjectNode> node_;
};
