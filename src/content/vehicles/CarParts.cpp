/*
 * Builds the shared parts of cars out of engine primitives. Body pieces and tailpipes become child
 * objects in the car's hierarchy, while a rim is gathered primitive by primitive into one soup of
 * vertices and handed over as a single mesh. The glass and rim materials are each made on first
 * use and then shared, so changing one changes it on everything that wears it.
 */
#include "content/vehicles/CarParts.h"

#include <cmath>
#include <vector>

#include "content/weapons/WeaponParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace CarParts {

std::shared_ptr<Material> Glass() {
    static std::shared_ptr<Material> glass;
    if (!glass) {
        glass = Material::Create("Legacy Shaders/Transparent/Diffuse");
        glass->SetColor(Color(0.35f, 0.5f, 0.6f, 0.45f));
    }
    return glass;
}

GameObject* Piece(PrimitiveType type, const char* name, Transform* parent, Vector3 pos, Vector3 scale, Vector3 euler,
                  const std::shared_ptr<Material>& mat, bool shadows) {
    GameObject* go = WeaponParts::Part(type, name, parent, pos, scale, euler, mat);
    // Shadows are only ever switched on here; passing false leaves the mode that WeaponParts::Part
    // gave the piece.
    if (shadows) go->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
    return go;
}

void BoxCollider(Transform* root, const char* name, Vector3 centre, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root, false);
    go->transform()->SetLocalPosition(centre);
    // The leading :: picks the engine's component, because inside this namespace the plain name
    // means this function.
    go->AddComponent<::BoxCollider>([&](::BoxCollider& b) { b.SetSize(size); });
}

namespace {

// Gathers primitives, each posed and coloured, into one mesh.
struct MeshSoup {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    void Add(PrimitiveType type, Vector3 pos, Vector3 scale, Vector3 euler, Color c) {
        const std::shared_ptr<Mesh> m = Primitives::GetMesh(type);
        const Matrix4x4 place = Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale);
        // Normals go through the inverse transpose so squashed discs keep flat faces.
        const Matrix4x4 turn = place.inverse().transpose();
        // Taken before this primitive's vertices go in, since its indices count from 0: with 24
        // vertices already gathered, its index 5 becomes 29.
        const int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < m->vertices().size(); ++i) {
            vertices.push_back(place.MultiplyPoint3x4(m->vertices()[i]));
            // A mesh short of normals or UVs gets up vectors and zeros, which keeps all four
            // vertex arrays the same length.
            normals.push_back(i < m->normals().size() ? turn.MultiplyVector(m->normals()[i]).normalized() : Vector3::up);
            uv.push_back(i < m->uv().size() ? m->uv()[i] : Vector2());
            colors.push_back(c);
        }
        for (int t : m->triangles()) triangles.push_back(base + t);
    }
};

}  // namespace

std::shared_ptr<Mesh> RimMesh(const RimStyle& s) {
    MeshSoup soup;
    // The barrel: what a burst tyre leaves to roll on.
    soup.Add(PrimitiveType::Cylinder, {}, {s.radius * 2.f, s.width * 0.5f, s.radius * 2.f}, {90.f, 0, 0}, s.face * 0.8f);
    // The face, seen through the tyre's side.
    soup.Add(PrimitiveType::Cylinder, {0, 0, s.faceAt}, {s.radius * 2.f, 0.01f, s.radius * 2.f}, {90.f, 0, 0}, s.face);
    for (int i = 0; i < s.spokes; ++i) {
        // Each bar spans almost the whole diameter, so it makes two arms and the bars share out a
        // half turn: five stand at 0, 36, 72, 108 and 144 degrees. With no spokes the loop never
        // runs, so nothing divides by zero.
        soup.Add(PrimitiveType::Cube, {0, 0, s.faceAt + 0.008f}, {0.035f, s.radius * 1.9f, 0.012f},
                 {0, 0, 180.f / static_cast<float>(s.spokes) * static_cast<float>(i)}, s.spoke);
    }
    soup.Add(PrimitiveType::Cylinder, {0, 0, s.faceAt + 0.012f}, {s.radius * 0.4f, 0.012f, s.radius * 0.4f},
             {90.f, 0, 0}, s.hub);
    auto mesh = std::make_shared<Mesh>("Rim");
    mesh->SetVertices(std::move(soup.vertices));
    mesh->SetNormals(std::move(soup.normals));
    mesh->SetUVs(std::move(soup.uv));
    mesh->SetColors(std::move(soup.colors));
    mesh->SetTriangles(std::move(soup.triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Material> RimPaint() {
    // The rim shader: lit with a shine, and able to glow where a bare rim scrapes.
    static std::shared_ptr<Material> rim;
    if (!rim) {
        rim = Material::Create("Vehicle/Rim");
        rim->SetColor(Color::white);
    }
    return rim;
}

Transform* Exhaust(Transform* root, Vector3 tip, Vector3 blowing, float radius) {
    // EngineFx finds tailpipes by this exact name and makes its own at the rear bumper when a car
    // has none.
    GameObject* pipe = GameObject::Create("Exhaust");
    pipe->transform()->SetParent(root, false);
    pipe->transform()->SetLocalPosition(tip);
    // The up hint must not run parallel to the view direction, so a nearly vertical pipe uses
    // forward instead. The 0.9 test expects a unit vector: the chair's (0, -0.6, -0.8) stays with
    // up.
    pipe->transform()->SetLocalRotation(Quaternion::LookRotation(blowing, std::fabs(blowing.y) > 0.9f ? Vector3::forward : Vector3::up));
    Piece(PrimitiveType::Cylinder, "Tailpipe", pipe->transform(), {0, 0, -0.1f}, {radius * 2.f, 0.12f, radius * 2.f},
          {90.f, 0, 0}, WeaponParts::Paint(kChrome), false);
    return pipe->transform();
}

}  // namespace CarParts
