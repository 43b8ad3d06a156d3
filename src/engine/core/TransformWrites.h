#pragma once

// Transform writes that leave a transform alone when it already holds what the write would
// store, to the bit. A write of the same bits still takes a new version, so everything kept
// against the version (physics sync, renderer cells, camera matrices, HUD quads) redoes its
// work; writers that place the same pose frame after frame (a still view, a parked car's
// wheels) use these. Each returns whether it wrote.

#include <cstdint>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Transform;

namespace TransformWrites {

// The transforms written after version `since` (Transform::latestVersion() then), oldest
// first and each write once (a transform written twice comes twice), into `out`: what
// Transform::WrittenSince tells, for up to kLogged writes. False when there were more, or
// some were made on another thread. Kept with the write log, in Transform.cpp.
constexpr int kLogged = 128;
bool WrittenSince(std::uint64_t since, std::vector<const Transform*>& out);

// The local position t.SetPosition(p) stores.
Vector3 LocalPositionFor(const Transform& t, Vector3 p);
// The local rotation t.SetRotation(q) stores.
Quaternion LocalRotationFor(const Transform& t, Quaternion q);

bool SetPosition(Transform& t, Vector3 p);
bool SetRotation(Transform& t, Quaternion q);
bool SetLocalPosition(Transform& t, Vector3 p);
bool SetLocalRotation(Transform& t, Quaternion q);
bool SetLocalScale(Transform& t, Vector3 s);

}  // namespace TransformWrites
