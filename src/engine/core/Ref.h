#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

// A kept reference to a game object or component: a weak handle that owns nothing, so a
// component may refer to its siblings, and objects to each other, without keeping anything
// alive (the scene owns objects, an object owns its components). It tests as null once the
// object is destroyed (at the end of the frame Destroy was called in). Its fields stay
// readable through Raw() and -> for the rest of that frame and inside the callbacks the
// destruction runs (OnDisable, OnDestroy, joint breaks, contact exits); once the engine
// frees the object at the frame's end, Raw() reads null, never freed memory. Keep Refs
// across frames, in sequences and in delayed calls; raw pointers only for one call.
//
// Cost: a test or get() is two loads (the shared node, then its flags); a copy is one
// atomic increment of the node's count.
//
// When a live object is copied by Instantiate, Refs inside the copied components that
// point into the copied tree are repointed to the copies.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* p);
    RefBase(const RefBase& o);
    RefBase(RefBase&& o) noexcept;
    RefBase& operator=(const RefBase& o);
    RefBase& operator=(RefBase&& o) noexcept;
    ~RefBase();

    // Alive: set and not destroyed.
    bool IsAlive() const { return node_ && node_->alive; }
    // The object even when destroyed, until the engine frees it; null when unset or freed.
    Object* RawObject() const { return node_ ? node_->object : nullptr; }
    // Set to an object that the engine has freed since (not merely unset).
    bool IsFreed() const { return node_ && !node_->object; }
    void Reset() { node_.reset(); }

protected:
    std::shared_ptr<ObjectNode> node_;

private:
    friend class CloneScope;
    void Track();
    void Untrack();
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(static_cast<const Object*>(p)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : RefBase(o) {}

    // The object, or null when it was never set or is destroyed.
    T* get() const { return IsAlive() ? Raw() : nullptr; }
    // The object even when destroyed, for the rest of that frame and in its destruction's
    // callbacks; null when unset or freed.
    T* Raw() const { return static_cast<T*>(RawObject()); }

    T* operator->() const { return Raw(); }
    T& operator*() const { return *Raw(); }
    explicit operator bool() const { return IsAlive(); }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // An exact match for plain pointers, so `ref == ptr` is never ambiguous against the
    // conversions both ways (clang refuses it otherwise).
    friend bool operator==(const Ref& a, std::remove_const_t<T>* b) { return a.get() == b; }
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}
