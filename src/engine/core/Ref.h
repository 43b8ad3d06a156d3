#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

// A kept reference to a game object or component. It tests as null once the object is
// destroyed (at the end of the frame Destroy was called in), but still holds the memory,
// so reading a destroyed object's fields through it is safe. Keep Refs across frames,
// in sequences and in delayed calls; raw pointers only for the span of one call.
//
// When a live object is copied by Instantiate, Refs inside the copied components that
// point into the copied tree are repointed to the copies.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(std::shared_ptr<Object> p);
    RefBase(const RefBase& o);
    RefBase(RefBase&& o) noexcept;
    RefBase& operator=(const RefBase& o);
    RefBase& operator=(RefBase&& o) noexcept;
    ~RefBase();

    // Alive: set and not destroyed.
    bool IsAlive() const { return p_ && !p_->IsDestroyed(); }
    Object* RawObject() const { return p_.get(); }
    void Reset() { p_.reset(); }

protected:
    std::shared_ptr<Object> p_;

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
    Ref(T* p) : RefBase(p ? ToShared(const_cast<std::remove_const_t<T>*>(p)) : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : RefBase(o) {}

    // The object, or null when it was never set or is destroyed.
    T* get() const { return IsAlive() ? Raw() : nullptr; }
    // The object even when destroyed (its fields stay readable); null only when unset.
    T* Raw() const { return static_cast<T*>(static_cast<Object*>(p_.get())); }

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

private:
    static std::shared_ptr<Object> ToShared(std::remove_const_t<T>* p) {
        return static_cast<Object*>(p)->SharedHandle();
    }
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}
