#pragma once

#include <array>
#include <cstring>
#include <typeinfo>

// Identifies a member function by its pointer, so a typed call finds its declared entry.
struct MemberKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class M, class C>
    static MemberKey Of(M C::*fn) {
        static_assert(sizeof(fn) <= sizeof(bytes), "member pointer wider than expected");
        MemberKey k;
        k.type = &typeid(fn);
        std::memcpy(k.bytes.data(), &fn, sizeof(fn));
        return k;
    }
    bool operator==(const MemberKey& o) const {
        return type && o.type && *type == *o.type && bytes == o.bytes;
    }
};
