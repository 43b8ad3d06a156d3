#pragma once

// What the engine learns about a component type when it is added: its type id (for
// GetComponent, see ComponentType.h), its declarations (see Declarations.h), how to copy it
// (for Instantiate of a live object) and its execution order, declared as
//   static constexpr int executionOrder = -100;   // lower runs earlier; default 0

#include <memory>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Declarations.h"

class Behaviour;
class Component;
class Collider;
class Collision;

template <class X>
X DeclarationsOwner(void (*)(Declarations<X>&));

// Copies a component through its copy constructor (for Instantiate of a live object).
template <class T, class Base>
std::unique_ptr<Base> CloneComponent(const Base& src) {
    return std::make_unique<T>(static_cast<const T&>(src));
}

template <class T>
struct ComponentTraits {
    template <class C>
    static void Prepare(C& c) {
        component_type::AssignIndex(kComponentType<T>);
        if constexpr (HearsContacts()) {
            kComponentType<T>.hearsContacts.store(true, std::memory_order_relaxed);
        }
        if constexpr (FrameCallbacks() != 0) {
            kComponentType<T>.frameCallbacks.store(FrameCallbacks(), std::memory_order_relaxed);
        }
        c.type_ = &kComponentType<T>;
        c.methods_ = Table();
        if constexpr (std::is_copy_constructible_v<T>) {
            c.cloner_ = &CloneComponent<T, Component>;
        }
        if constexpr (requires { T::executionOrder; }) c.executionOrder_ = T::executionOrder;
    }

    // Whether T (or a class between it and Component) overrides a collision or trigger
    // callback. An inherited callback names Component's own member; an override names the
    // overriding class's, which may also be out of reach from here (declared private or
    // protected there): both count as listening.
    static constexpr bool HearsContacts() {
        using C = Component;
        using OnCollision = void (C::*)(const Collision&);
        using OnTrigger = void (C::*)(Collider&);
        constexpr bool inheritsAll =
            requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision>; } &&
            requires { requires std::is_same_v<decltype(&T::OnCollisionStay), OnCollision>; } &&
            requires { requires std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>; } &&
            requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>; } &&
            requires { requires std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>; } &&
            requires { requires std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>; };
        return !inheritsAll;
    }

    // Which of Update, FixedUpdate and LateUpdate T (or a class between it and Behaviour)
    // overrides, by the same rule: an override out of reach from here counts as one.
    static constexpr std::uint8_t FrameCallbacks() {
        if constexpr (!std::is_base_of_v<Behaviour, T>) {
            return 0;
        } else {
            using Callback = void (Behaviour::*)();
            std::uint8_t bits = 0;
            if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Callback>; }) {
                bits |= ComponentType::kRunsUpdate;
            }
            if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Callback>; }) {
                bits |= ComponentType::kRunsFixedUpdate;
            }
            if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Callback>; }) {
                bits |= ComponentType::kRunsLateUpdate;
            }
            return bits;
        }
    }

    // Null for a type that declares nothing (nor does any base).
    static const DeclarationTable* Table() {
        if constexpr (requires { &T::Declare; }) {
            static const DeclarationTable table = [] {
                using Owner = decltype(DeclarationsOwner(&T::Declare));
                DeclarationTable s;
                Declarations<Owner> view(s);
                T::Declare(view);
                return s;
            }();
            return &table;
        } else {
            return nullptr;
        }
    }
};
