#pragma once

// Type ids for component lookups (GetComponent<T> and friends), so a lookup never casts
// per component. Every component class T has one ComponentType, kComponentType<T>, whose
// address is its id; ComponentTraits<T>::Prepare stamps it on each component as it is
// made (clones copy it). A lookup for a final class compares ids. A lookup for a class
// others derive from asks a per-target table "does concrete type X derive from T", filled
// once per (X, T) pair with one cast and read lock-free after that; the tables are
// process-wide and safe for several contexts on several threads.

#include <atomic>
#include <cstdint>
#include <type_traits>

class Component;

struct ComponentType {
    // Dense number of the concrete type (1, 2, ...), given when its first component is
    // made; indexes the per-target tables. 0 until then.
    std::atomic<std::uint32_t> index{0};
    // The type overrides a collision or trigger callback (OnCollisionEnter/Stay/Exit,
    // OnTriggerEnter/Stay/Exit): set when its first component is made, from the type alone.
    // Physics builds contact records only for pairs where one side has such a component.
    std::atomic<bool> hearsContacts{false};
    // The frame callbacks a Behaviour type overrides (kRunsUpdate | ...), set the same way;
    // the frame loop does not visit components of a type for a callback it leaves empty.
    static constexpr std::uint8_t kRunsUpdate = 1, kRunsFixedUpdate = 2, kRunsLateUpdate = 4;
    std::atomic<std::uint8_t> frameCallbacks{0};
};

template <class T>
inline ComponentType kComponentType{};

namespace component_type {

// Concrete types past this many fall back to a cast per lookup (logged once).
inline constexpr std::uint32_t kMaxTypes = 4096;

// Numbers `t` if it has no number yet.
void AssignIndex(ComponentType& t);
void ReportTableFull();

// Per target T: 0 not asked yet, 1 derives from T, 2 does not.
template <class T>
inline std::atomic<std::uint8_t> kDerives[kMaxTypes];

}  // namespace component_type

// `c` as a T when its concrete type is or derives from T, else null.
template <class T>
T* MatchComponent(Component* c, const ComponentType* type) {
    using U = std::remove_const_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, U>) {
        // An interface that is not a component: a cross cast is the only way.
        return dynamic_cast<T*>(c);
    } else if constexpr (std::is_final_v<U>) {
        if (type == &kComponentType<U>) return static_cast<T*>(c);
        return type ? nullptr : dynamic_cast<T*>(c);
    } else {
        if (type == &kComponentType<U>) return static_cast<T*>(c);
        const std::uint32_t i = type ? type->index.load(std::memory_order_relaxed) : 0;
        if (i == 0 || i >= component_type::kMaxTypes) return dynamic_cast<T*>(c);
        std::atomic<std::uint8_t>& known = component_type::kDerives<U>[i];
        std::uint8_t v = known.load(std::memory_order_relaxed);
        if (v == 0) {
            // Whether X derives from T is a property of the types: one cast answers it for
            // every component of type X from now on. Racing threads store the same answer.
            v = dynamic_cast<T*>(c) ? 1 : 2;
            known.store(v, std::memory_order_relaxed);
        }
        return v == 1 ? static_cast<T*>(c) : nullptr;
    }
}
