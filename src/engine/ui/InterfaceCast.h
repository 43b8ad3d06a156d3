#pragma once

// A component seen through an interface that is not itself a component (a layout element,
// a layout controller, a raycast filter). Layout asks this of every component of every node
// several times a pass; a cross cast per ask walks the type's whole base list. Where an
// interface sits inside an object depends on the object's concrete type alone, so the first
// cast for each concrete type is remembered as an offset (or as "not one") and every later
// ask adds it: the same pointer the cast gives. Components of an unnumbered type, or past
// the table, are cast each time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace interface_cast {

inline constexpr std::int64_t kUnknown = 0;
inline constexpr std::int64_t kNotOne = std::numeric_limits<std::int64_t>::min();

// Per interface I and concrete type index: kUnknown, kNotOne, or the offset plus one.
template <class I>
inline std::atomic<std::int64_t> kOffsets[component_type::kMaxTypes];

}  // namespace interface_cast

template <class I>
I* InterfaceOf(Component& c) {
    static_assert(!std::is_base_of_v<Component, std::remove_const_t<I>>,
                  "components are found through their type ids (MatchComponent)");
    using U = std::remove_const_t<I>;
    const ComponentType* type = c.componentType();
    const std::uint32_t i = type ? type->index.load(std::memory_order_relaxed) : 0;
    if (i == 0 || i >= component_type::kMaxTypes) return dynamic_cast<I*>(&c);
    std::atomic<std::int64_t>& known = interface_cast::kOffsets<U>[i];
    std::int64_t v = known.load(std::memory_order_relaxed);
    if (v == interface_cast::kUnknown) {
        // Racing threads store the same answer.
        U* cast = dynamic_cast<U*>(&c);
        v = cast ? static_cast<std::int64_t>(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(&c)) + 1
                 : interface_cast::kNotOne;
        known.store(v, std::memory_order_relaxed);
    }
    if (v == interface_cast::kNotOne) return nullptr;
    return reinterpret_cast<U*>(reinterpret_cast<char*>(&c) + (v - 1));
}

template <class I>
const I* InterfaceOf(const Component& c) {
    return InterfaceOf<const I>(const_cast<Component&>(c));
}
