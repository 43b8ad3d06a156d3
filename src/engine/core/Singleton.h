#pragma once

// The one way to declare a manager that exists once per engine context and that the rest of
// the game reaches through a static accessor:
//
//   class GameManager final : public Singleton<GameManager> { ... };
//   if (GameManager* gm = GameManager::Instance()) gm->WantedLevelUp();
//
// The engine publishes the instance just before its Awake runs, so Awake (and whatever Awake
// calls) may already use it, and clears it right after its OnDestroy, so every callback
// after that reads null. Instance() is null while there is none, once it is destroyed and
// outside any engine context. Each context (Engine.h) has its own: two game clients on two
// threads never see each other's. One on an object that was never active has not woken and
// is not published yet.
//
// When a second one wakes while the first is alive, the class's policy decides:
//   Replace    the newcomer takes over; the old one runs on, unpublished, and its destroy
//              no longer clears anything. Logged as a warning: a scene holds one, and a
//              single load destroys the old scene's manager before the new one wakes.
//   KeepFirst  the first stays; the newcomer's whole object is destroyed at once, before
//              its Awake runs (none of its callbacks run), or just the newcomer when the
//              first sits on that object or below it. Logged as a warning.
//
// Instantiate of a live manager copies it like any component; the copy is the newcomer.

#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

enum class SingletonPolicy { Replace, KeepFirst };

namespace singleton_detail {
// Logs the one warning line for a second instance of `type` and, under KeepFirst, destroys
// the newcomer.
void HandleSecond(const std::type_info& type, const Component& first, Component& newcomer,
                  SingletonPolicy policy);
}  // namespace singleton_detail

template <class T, SingletonPolicy Policy = SingletonPolicy::Replace, class Base = Behaviour>
class Singleton : public Base {
public:
    // The live instance of the current context, or null.
    static T* Instance() {
        if (!Engine::Current()) return nullptr;
        return slot_.get().instance.get();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

private:
    struct Slot {
        Ref<T> instance;
    };
    static inline ContextLocal<Slot> slot_;

    void BeforeAwake() final {
        T* self = static_cast<T*>(this);
        Ref<T>& current = slot_.get().instance;
        if (T* first = current.get(); first && first != self) {
            singleton_detail::HandleSecond(typeid(T), *first, *self, Policy);
            if constexpr (Policy == SingletonPolicy::KeepFirst) return;
        }
        current = Ref<T>(self);
    }

    void AfterDestroy() final {
        Ref<T>& current = slot_.get().instance;
        if (!current || current.get() == static_cast<T*>(this)) current = Ref<T>();
    }
};
