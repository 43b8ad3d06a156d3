#pragma once

// A vehicle's state as raw bits, for runs that must agree to the bit: vectors, rotations and
// a transform tree's local poses appended to one list.

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace PoseBits {

inline void Add(std::vector<std::uint32_t>& out, Vector3 v) {
    for (const float f : {v.x, v.y, v.z}) out.push_back(std::bit_cast<std::uint32_t>(f));
}

inline void Add(std::vector<std::uint32_t>& out, Quaternion q) {
    for (const float f : {q.x, q.y, q.z, q.w}) out.push_back(std::bit_cast<std::uint32_t>(f));
}

// Local position, rotation and scale of t and of everything under it, depth first.
inline void AddTree(std::vector<std::uint32_t>& out, const Transform& t) {
    Add(out, t.localPosition());
    Add(out, t.localRotation());
    Add(out, t.localScale());
    for (const Transform* c : t.children()) AddTree(out, *c);
}

}  // namespace PoseBits
