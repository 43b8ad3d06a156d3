#pragma once

// What the engine learns about a component type when it is added: its type id (for
// GetComponent, see ComponentType.h), its declarations (see Declarations.h), how to copy it
// (for Instantiate of a live object) and its execution order, declared as
//   static constexpr int executionOrder = -100;   // lower runs earlier; default 0

#include <memory>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Declarations.h"

class Component;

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
        c.type_ = &kComponentType<T>;
        c.methods_ = Table();
        if constexpr (std::is_copy_constructible_v<T>) {
            c.cloner_ = &CloneComponent<T, Component>;
        }
        if constexpr (requires { T::executionOrder; }) c.executionOrder_ = T::executionOrder;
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
