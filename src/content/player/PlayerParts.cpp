/*
 * Turns a primitive into a coloured object with a mesh filter and a renderer, but no collider.
 * Paint first makes a copy of the mesh aimed at one palette cell, Plain uses the shared mesh as it
 * is, and both finish in Part.
 */
#include "content/player/PlayerParts.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace PlayerContent {
namespace {

// A copy of the primitive's mesh with every texture coordinate at the centre of `cell`.
std::shared_ptr<Mesh> PaintedMesh(PrimitiveType type, Cell cell) {
    const std::shared_ptr<Mesh> source = Primitives::GetMesh(type);
    // The source mesh is shared with other users of the primitive, so the coordinates are changed
    // on a copy.
    auto mesh = std::make_shared<Mesh>(*source);
    // The half step lands mid-cell, away from the borders: Jacket is 2, so u is 2.5 / 8 = 0.3125.
    const Vector2 uv{(static_cast<float>(cell) + 0.5f) / static_cast<float>(kCells), 0.5f};
    mesh->SetUVs(std::vector<Vector2>(static_cast<std::size_t>(mesh->vertexCount()), uv));
    return mesh;
}

GameObject* Part(Transform* parent, const char* name, std::shared_ptr<Mesh> mesh, Vector3 pos, Vector3 scale,
                 const std::shared_ptr<Material>& mat, Vector3 euler, bool shadows) {
    GameObject* go = GameObject::Create(name);
    // A null parent, as GrabbableProps passes, leaves the object at the top of the scene, where
    // local values are world values.
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(std::move(mesh)); });
    go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.SetSharedMaterial(mat);
        if (!shadows) r.shadowCastingMode = ShadowCastingMode::Off;
    });
    return go;
}

}  // namespace

GameObject* Paint(Transform* parent, const char* name, PrimitiveType type, Cell cell, Vector3 pos, Vector3 scale,
                  const std::shared_ptr<Material>& skin, Vector3 euler, bool shadows) {
    return Part(parent, name, PaintedMesh(type, cell), pos, scale, skin, euler, shadows);
}

GameObject* Plain(Transform* parent, const char* name, PrimitiveType type, Vector3 pos, Vector3 scale,
                  const std::shared_ptr<Material>& mat, Vector3 euler) {
    return Part(parent, name, Primitives::GetMesh(type), pos, scale, mat, euler, true);
}

}  // namespace PlayerContent
