#pragma once

// Street furniture. Trees and fence panels are objects of their own, so a car or a blast can
// break one and bring it back later: a tree is an object tagged "Tree" with a solid trunk
// and a slightly larger trigger as children; a fence panel is an object whose child
// collider is tagged "Fence". Both share one mesh per kind and sit on the props layer, which
// the world camera stops drawing beyond kPropsCullDistance. Lamps, benches and bins never
// break and go into the merged geometry.

#include "content/world/GeometryBatch.h"

class GameObject;
class Transform;

namespace Props {

inline constexpr int kPropsLayer = 8;
inline constexpr const char* kPropsLayerName = "Props";
inline constexpr float kPropsCullDistance = 260.f;

enum class TreeKind { Broadleaf, Birch, Conifer, Palm };

GameObject* Tree(Vector3 pos, TreeKind kind, float scale, Transform* parent);
// The tree standing (or broken and hidden) nearest `pos` within `within` metres, or null.
GameObject* TreeNear(Vector3 pos, float within);
// A 2.5 m picket panel from `pos` along the yaw (degrees).
GameObject* FencePanel(Vector3 pos, float yaw, Color paint, Transform* parent);
// Fence panels from a to b (on the ground, any direction); returns how many.
int FenceRun(Vector3 a, Vector3 b, Color paint, Transform* parent);

// A street lamp whose arm reaches towards `facing` (a horizontal direction).
void Lamp(GeometryBatch& g, Vector3 foot, Vector3 facing);
void Bench(GeometryBatch& g, Vector3 pos, float yaw);
void Bin(GeometryBatch& g, Vector3 pos);

}  // namespace Props
