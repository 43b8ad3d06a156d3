/*
 * Walks the object hierarchy from each root and emits one source per accepted collider or geometry
 * component. Collect decides what counts and which area it gets, while ColliderSource picks the
 * shape builder for a collider. The builders output world-space vertices, so position, rotation
 * and scale are all applied here and the bake never sees a transform.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

// Turns a scene's static colliders and walkable geometry into bake sources. Round shapes
// become coarse solids: the bake samples a quarter metre at best, and a sphere or capsule
// only has to block.

namespace {

// The corners lie on the circle, so the flat sides sit slightly inside it: for a radius of 0.5 m
// they are about 0.46 m from the axis.
constexpr int kRoundSides = 8;

// The corner number is a bit mask: bit 0 selects +x, bit 1 +y and bit 2 +z, so corner 5 is +x, -y,
// +z.
NavMeshBuildSource Box(const Matrix4x4& m, Vector3 center, Vector3 size) {
    NavMeshBuildSource s;
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back(m.MultiplyPoint(center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y,
                                                              (i & 4) ? h.z : -h.z)));
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x; the numbers depend on the
    // corner order above.
    s.triangles = {0, 2, 3, 0, 3, 1,  4, 5, 7, 4, 7, 6,  0, 1, 5, 0, 5, 4,
                   2, 6, 7, 2, 7, 3,  0, 4, 6, 0, 6, 2,  1, 3, 7, 1, 7, 5};
    return s;
}

// A closed prism of kRoundSides around `axis` through `c`, `halfLength` each way.
NavMeshBuildSource Prism(Vector3 c, Vector3 axis, float radius, float halfLength) {
    NavMeshBuildSource s;
    axis = axis.normalized();
    // A cross product with a nearly parallel vector is close to zero, so an axis near vertical is
    // crossed with right instead of up.
    Vector3 u = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::up : Vector3::right);
    u = u.normalized();
    const Vector3 v = Vector3::Cross(axis, u);
    // Vertices 0 to 7 form the ring at the negative end, 8 to 15 the ring at the positive end.
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < kRoundSides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kRoundSides;
            s.vertices.push_back(c + axis * (end ? halfLength : -halfLength) +
                                 (u * std::cos(a) + v * std::sin(a)) * radius);
        }
    for (int i = 0; i < kRoundSides; ++i) {
        const int j = (i + 1) % kRoundSides;
        s.triangles.insert(s.triangles.end(), {i, j, kRoundSides + j, i, kRoundSides + j, kRoundSides + i});
        // Each cap is a fan from its ring's first corner. The sides touching that corner, i = 0
        // and i = 7, would give triangles without area, which leaves six per cap.
        if (i > 0 && j > 0) {
            s.triangles.insert(s.triangles.end(), {0, j, i});
            s.triangles.insert(s.triangles.end(), {kRoundSides, kRoundSides + i, kRoundSides + j});
        }
    }
    return s;
}

// Compares magnitudes because a mirrored object has negative scale.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

NavMeshBuildSource Mesh(const Matrix4x4& m, const PhysicsMesh& mesh) {
    NavMeshBuildSource s;
    s.vertices.reserve(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) s.vertices.push_back(m.MultiplyPoint(v));
    s.triangles = mesh.triangles;
    return s;
}

// Returns false, with `out` untouched, for a collider type not handled here or a mesh collider
// without a valid mesh.
bool ColliderSource(const Collider& c, NavMeshBuildSource& out) {
    const Transform& t = *c.transform();
    const Matrix4x4 m = t.localToWorldMatrix();
    const Vector3 scale = t.lossyScale();
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        out = Box(m, box->center(), box->size());
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere takes the largest axis scale: radius 0.5 under scale (1, 2, -3) becomes 1.5.
        const float r = sphere->radius() * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
        out = Prism(m.MultiplyPoint(sphere->center()), Vector3::up, r, r);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        // Clamped because it indexes the three-element array below.
        const int axis = std::clamp(cap->direction(), 0, 2);
        const float along[3] = {scale.x, scale.y, scale.z};
        const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z)
                                                                              : MaxAbs(scale.x, scale.y);
        const float r = cap->radius() * across;
        // Height runs from tip to tip and is at least the diameter: at scale 1 and radius 0.5,
        // height 2 gives a half length of 1, while height 0.6 is raised to 0.5.
        const float half = std::max(cap->height() * std::fabs(along[axis]) * 0.5f, r);
        const Vector3 localAxis = axis == 0 ? Vector3::right : axis == 1 ? Vector3::up : Vector3::forward;
        // The axis is only rotated, since its scale is already in `half`.
        out = Prism(m.MultiplyPoint(cap->center()), t.rotation() * localAxis, r, half);
    } else if (auto* mc = dynamic_cast<const MeshCollider*>(&c)) {
        if (!mc->sharedMesh() || !mc->sharedMesh()->IsValid()) return false;
        out = Mesh(m, *mc->sharedMesh());
    } else {
        return false;
    }
    return true;
}

// An object's sources come before its children's. ContentHash depends on this order, so changing
// the walk changes the cache key.
void Collect(const GameObject& obj, std::vector<NavMeshBuildSource>& out) {
    // Children of an inactive object are inactive too, so the whole subtree can be skipped.
    if (!obj.activeInHierarchy()) return;
    const auto* modifier = obj.GetComponentInParent<NavMeshModifier>();
    for (Collider* c : obj.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
        const int area = NavMeshModifier::AreaFor(modifier, NavMesh::kWalkableArea);
        NavMeshBuildSource s;
        // A negative area leaves the object out; it is tested first so that no shape is built for
        // nothing.
        if (area < 0 || !ColliderSource(*c, s)) continue;
        s.area = area;
        out.push_back(std::move(s));
    }
    for (NavMeshGeometry* g : obj.GetComponents<NavMeshGeometry>()) {
        // Here the component's own area is the fallback, where colliders fall back to Walkable.
        const int area = NavMeshModifier::AreaFor(modifier, g->area);
        if (!g->enabled() || !g->mesh || !g->mesh->IsValid() || area < 0) continue;
        NavMeshBuildSource s = Mesh(obj.transform()->localToWorldMatrix(), *g->mesh);
        s.area = area;
        out.push_back(std::move(s));
    }
    const Transform& t = *obj.transform();
    for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i)->gameObject(), out);
}

}  // namespace

std::vector<NavMeshBuildSource> NavMeshBuilder::CollectSources(Scene scene) {
    std::vector<NavMeshBuildSource> out;
    if (!scene.IsValid()) return out;
    for (GameObject* root : scene.GetRootGameObjects()) Collect(*root, out);
    return out;
}
