/*
 * Gathers the fixed faces of a scene and merges them into a few large meshes and colliders. The
 * shape builders break a shape into quads and triangles, and a drawn face lands whole in the grid
 * cell that holds its centre, in a list for its surface. Solid triangles go into separate lists,
 * so a shape can collide as something simpler than it looks. No scene object exists until Emit(),
 * which turns the cells into renderers, colliders, walkable ground and lights and then empties the
 * batch. TakeMesh() lifts one surface out, so it has to run before Emit().
 */
#include "content/world/GeometryBatch.h"

#include <cmath>

#include "content/vehicles/SurfaceTable.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "vehicles/GroundSurfaceInstance.h"

GeometryBatch::Cell& GeometryBatch::CellAt(Vector3 p) {
    // Adding a half before the floor centres cell 0 on the origin. With cells of 1000, x from -500
    // up to but not including 500 gives 0, while 500 gives 1 and -501 gives -1.
    const CellKey key{static_cast<int>(std::floor(p.x / cellSize_ + 0.5f)),
                      static_cast<int>(std::floor(p.z / cellSize_ + 0.5f))};
    // The map makes an empty cell the first time a key is asked for, so looking up a point is
    // enough to create its cell.
    return cells_[key];
}

namespace {

// The ground kind a surface is for tyres; everything that is not road, pavement, grass or
// steel shares the plain solid.
Surface GroundOf(Surface s) {
    // Applying this twice gives the same answer as once, so AddSolid() can be handed a surface or
    // a ground kind already worked out.
    switch (s) {
        case Surface::Road:
        case Surface::Asphalt: return Surface::Road;
        case Surface::Sidewalk: return Surface::Sidewalk;
        case Surface::Grass: return Surface::Grass;
        case Surface::Metal: return Surface::Metal;
        default: return Surface::Plain;
    }
}

// How Emit() dresses the collider of one ground kind. Plain has no row, and Emit() takes a missing
// row to mean an object named "Solid" with no ground type and no tag.
struct GroundRow {
    Surface ground;
    const char* name;
    int surfaceType;
    bool landable;  // tagged "Ground": an aeroplane's wheels may touch down on it
};
constexpr GroundRow kGroundRows[] = {
    {Surface::Road, "Solid Road", SurfaceTable::kAsphalt, true},
    {Surface::Sidewalk, "Solid Pavement", SurfaceTable::kPavement, true},
    {Surface::Grass, "Solid Grass", SurfaceTable::kGrass, true},
    {Surface::Metal, "Solid Metal", SurfaceTable::kMetal, false},
};
constexpr const char* kLandableTag = "Ground";

}  // namespace

void GeometryBatch::AddSolid(Cell& cell, Surface s, const Vector3* p, int count) {
    const Surface ground = GroundOf(s);
    // The switch is read as the face is added, so turning plain ground on or off changes later
    // faces only. Road, pavement, grass and steel keep their own lists either way.
    Cell::Solid& solid = plainGround_ && ground == Surface::Plain ? cell.openGround : cell.solids[ground];
    // Indices count from the corners already in this list. A quad added after one other quad has
    // base 4 and gives the triangles 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(solid.v.size());
    for (int i = 0; i < count; ++i) solid.v.push_back(p[i]);
    for (int i = 1; i + 1 < count; ++i) solid.t.insert(solid.t.end(), {base, base + i, base + i + 1});
}

void GeometryBatch::Quad(Surface s, const std::array<Vector3, 4>& p, const std::array<Vector2, 4>& uv,
                         Color c, bool solid) {
    Quad(s, p, uv, {c, c, c, c}, solid);
}

void GeometryBatch::Quad(Surface s, const std::array<Vector3, 4>& p, const std::array<Vector2, 4>& uv,
                         const std::array<Color, 4>& c, bool solid) {
    Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
    // If the first three corners lie on one line, or two of them coincide, their cross product is
    // close to zero and has no usable direction, so the fourth corner is brought in to find the
    // normal.
    if (normal.sqrMagnitude() < 1e-12f) normal = Vector3::Cross(p[2] - p[0], p[3] - p[0]);
    // Corners in order a, b, c, d: Cross(b - a, c - a) is the face we were given, which is
    // the front by the engine's clockwise rule.
    Face(s, p.data(), uv.data(), c.data(), 4, normal.normalized(), (p[0] + p[2]) * 0.5f, solid);
}

void GeometryBatch::Triangle(Surface s, const std::array<Vector3, 3>& p, const std::array<Vector2, 3>& uv,
                             Color c, bool solid) {
    const Color cs[3] = {c, c, c};
    // The winding alone decides which side shows: swapping two corners turns the normal round. The
    // average of the corners picks the cell.
    Face(s, p.data(), uv.data(), cs, 3, Vector3::Cross(p[1] - p[0], p[2] - p[0]).normalized(),
         (p[0] + p[1] + p[2]) / 3.f, solid);
}

void GeometryBatch::Face(Surface s, const Vector3* p, const Vector2* uv, const Color* c, int count, Vector3 normal,
                         Vector3 centre, bool solid) {
    Cell& cell = CellAt(centre);
    // Drawing lists go by the surface itself, so road and asphalt stay apart here although they
    // share a collider list.
    Part& part = cell.parts[s];
    const int base = static_cast<int>(part.v.size());
    // A face brings its own copies of its corners even where it touches another, because the
    // normal belongs to the face; that is what keeps the shading flat. The four lists must grow
    // together, since one index reads them all.
    for (int i = 0; i < count; ++i) {
        part.v.push_back(p[i]);
        part.n.push_back(normal);
        part.uv.push_back(uv[i]);
        part.c.push_back(c[i]);
    }
    // A fan from the first corner.
    for (int i = 1; i + 1 < count; ++i) part.t.insert(part.t.end(), {base, base + i, base + i + 1});
    if (solid) AddSolid(cell, s, p, count);
}

void GeometryBatch::BoxFaces(Surface s, Vector3 centre, Vector3 size, Color c, bool solid, float yaw,
                             float uvMetres, bool bottom) {
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 h = size * 0.5f;
    // Turns a corner offset by the yaw and then moves it to the centre, so the faces below can be
    // written as if the box stood unturned at the origin.
    auto at = [&](float x, float y, float z) { return centre + q * Vector3(x, y, z); };
    // Texture units per metre, so uvMetres must not be zero. A side 6 long with uvMetres 2 runs
    // from 0 to 3.
    const float k = 1.f / uvMetres;
    // Each face: corners clockwise seen from outside, so Cross(b - a, c - a) points out.
    // +x
    Quad(s, {at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, h.y, h.z), at(h.x, -h.y, h.z)},
         {Vector2(0, 0), Vector2(0, size.y * k), Vector2(size.z * k, size.y * k), Vector2(size.z * k, 0)}, c);
    // -x
    Quad(s, {at(-h.x, -h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, h.y, -h.z), at(-h.x, -h.y, -h.z)},
         {Vector2(0, 0), Vector2(0, size.y * k), Vector2(size.z * k, size.y * k), Vector2(size.z * k, 0)}, c);
    // +z
    Quad(s, {at(h.x, -h.y, h.z), at(h.x, h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, -h.y, h.z)},
         {Vector2(0, 0), Vector2(0, size.y * k), Vector2(size.x * k, size.y * k), Vector2(size.x * k, 0)}, c);
    // -z
    Quad(s, {at(-h.x, -h.y, -h.z), at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, -h.y, -h.z)},
         {Vector2(0, 0), Vector2(0, size.y * k), Vector2(size.x * k, size.y * k), Vector2(size.x * k, 0)}, c);
    // top
    Quad(s, {at(-h.x, h.y, -h.z), at(-h.x, h.y, h.z), at(h.x, h.y, h.z), at(h.x, h.y, -h.z)},
         {Vector2(0, 0), Vector2(0, size.z * k), Vector2(size.x * k, size.z * k), Vector2(size.x * k, 0)}, c);
    // The bottom is seen from below, so its corners run the opposite way round from the top's.
    if (bottom) {
        Quad(s, {at(-h.x, -h.y, -h.z), at(h.x, -h.y, -h.z), at(h.x, -h.y, h.z), at(-h.x, -h.y, h.z)},
             {Vector2(0, 0), Vector2(size.x * k, 0), Vector2(size.x * k, size.z * k), Vector2(0, size.z * k)}, c);
    }
    // The quads above are added without collision and the collider comes whole from here. It
    // therefore has an underside even when `bottom` is false, and it lies in the cell of the box's
    // centre, while drawn faces near a cell border may fall into a neighbour.
    if (solid) SolidBox(centre, size, yaw, s);
}

void GeometryBatch::Box(Surface s, Vector3 centre, Vector3 size, Color c, bool solid, float yaw, float uvMetres) {
    BoxFaces(s, centre, size, c, solid, yaw, uvMetres, true);
}

void GeometryBatch::Block(Surface s, Vector3 centre, Vector3 size, Color c, bool solid, float yaw,
                          float uvMetres) {
    BoxFaces(s, centre, size, c, solid, yaw, uvMetres, false);
}

void GeometryBatch::Column(Surface s, Vector3 base, float radius, float height, int sides, Color c, bool solid) {
    // The texture runs in world units round and up the column. With radius 0.5 and 8 sides the
    // circumference is about 3.14, so a face takes about 0.39 of it.
    const float circumference = 2 * Mathf::PI * radius;
    for (int i = 0; i < sides; ++i) {
        // Angle 0 points along +z and grows towards +x. On the last side a1 is a full turn, which
        // closes the ring.
        const float a0 = 2 * Mathf::PI * i / sides, a1 = 2 * Mathf::PI * (i + 1) / sides;
        const Vector3 p0 = base + Vector3(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vector3 p1 = base + Vector3(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        const Vector3 up(0, height, 0);
        const float u0 = circumference * i / sides, u1 = circumference * (i + 1) / sides;
        // Corner order chosen so each face looks outwards (and the cap upwards).
        Quad(s, {p1, p1 + up, p0 + up, p0}, {Vector2(u1, 0), Vector2(u1, height), Vector2(u0, height), Vector2(u0, 0)},
             c);
        // One slice of the cap per side. The foot gets no faces, so a column seen from below is
        // open.
        Triangle(s, {base + up, p0 + up, p1 + up}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0)}, c);
    }
    // Collision is one upright box, not the prism. At 1.8 radii wide, its sides lie 0.9 of a
    // radius from the axis and its corners about 1.27. The surface is not passed on, so the box
    // counts as plain whatever `s` is.
    if (solid) SolidBox(base + Vector3(0, height * 0.5f, 0), Vector3(radius * 1.8f, height, radius * 1.8f));
}

// Adds nothing to the collider, so a cone that should stop things needs a SolidBox() of its own.
void GeometryBatch::Cone(Surface s, Vector3 base, float radius, float height, int sides, Color c) {
    const Vector3 apex = base + Vector3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * Mathf::PI * i / sides, a1 = 2 * Mathf::PI * (i + 1) / sides;
        const Vector3 p0 = base + Vector3(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const Vector3 p1 = base + Vector3(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        Triangle(s, {p1, apex, p0}, {Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 0)}, c);
        // The slice of the base disc faces down and is drawn a fifth darker than the sides.
        Triangle(s, {base, p1, p0}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0)}, c * 0.8f);
    }
}

// Works down the ball in bands, two triangles to a segment. Where a band touches a pole, one of
// its rings shrinks to a point and the triangle with two corners there is left out. The default 4
// rings of 7 segments give 7 + 14 + 14 + 7 = 42 triangles. It takes at least 2 rings: with 1, both
// triangles are left out and nothing is drawn.
void GeometryBatch::Ball(Surface s, Vector3 centre, Vector3 radii, Color c, int rings, int segments) {
    auto at = [&](int ring, int seg) {
        const float lat = Mathf::PI * ring / rings;  // 0 at the top
        // Odd rings are turned by half a segment so that their corners fall between those of the
        // rings above and below.
        const float lon = 2 * Mathf::PI * seg / segments + (ring % 2) * Mathf::PI / segments;
        return centre + Vector3(std::sin(lat) * std::sin(lon) * radii.x, std::cos(lat) * radii.y,
                                std::sin(lat) * std::cos(lon) * radii.z);
    };
    for (int r = 0; r < rings; ++r) {
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = at(r, i), b = at(r, i + 1), d = at(r + 1, i), e = at(r + 1, i + 1);
            // Shade the lower faces a little: a cheap sense of volume that survives batching.
            const Color shade = c * (1.f - 0.12f * r / std::max(1, rings - 1));
            const std::array<Vector2, 3> uv = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
            if (r != 0) Triangle(s, {a, d, b}, uv, shade);
            if (r != rings - 1) Triangle(s, {b, d, e}, uv, shade);
        }
    }
}

// Builds the four long sides only; the ends stay open, in the collider as well when the beam is
// solid.
void GeometryBatch::Beam(Surface s, Vector3 a, Vector3 b, float thickness, Color c, bool solid) {
    const Vector3 axis = (b - a).normalized();
    Vector3 side = Vector3::Cross(Vector3::up, axis);
    // A vertical beam runs along the up vector, so the cross product vanishes and gives no
    // sideways direction. Any horizontal one will do, and without it the beam would have no width.
    if (side.sqrMagnitude() < 1e-6f) side = Vector3::right;
    side = side.normalized() * (thickness * 0.5f);
    const Vector3 up = Vector3::Cross(axis, side).normalized() * (thickness * 0.5f);
    const float len = Vector3::Distance(a, b);
    // The corners of the cross-section in order round the axis. Both offsets are half the
    // thickness long, so opposite sides are one full thickness apart.
    const std::array<Vector3, 4> ring = {side + up, side - up, -side - up, -side + up};
    for (int i = 0; i < 4; ++i) {
        const Vector3 o0 = ring[i], o1 = ring[(i + 1) % 4];
        const std::array<Vector3, 4> q = {a + o0, b + o0, b + o1, a + o1};
        const std::array<Vector2, 4> uv = {Vector2(0, 0), Vector2(len, 0), Vector2(len, 1), Vector2(0, 1)};
        // Keep the face looking away from the axis whichever way the ring runs.
        const Vector3 n = Vector3::Cross(q[1] - q[0], q[2] - q[0]);
        // o0 + o1 points from the axis to the middle of this side. When the normal disagrees,
        // corners and texture coordinates are reversed together, which flips the face but leaves
        // the texture where it was.
        if (Vector3::Dot(n, o0 + o1) >= 0) Quad(s, q, uv, c, solid);
        else Quad(s, {q[3], q[2], q[1], q[0]}, {uv[3], uv[2], uv[1], uv[0]}, c, solid);
    }
}

void GeometryBatch::SolidBox(Vector3 centre, Vector3 size, float yaw, Surface ground) {
    const Quaternion q = Quaternion::Euler(0, yaw, 0);
    const Vector3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return centre + q * Vector3(x, y, z); };
    // The cell is chosen once from the box's centre, so a box that crosses a cell border stays in
    // one collider.
    Cell& cell = CellAt(centre);
    const std::array<std::array<Vector3, 4>, 6> faces = {{
        {at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, h.y, h.z), at(h.x, -h.y, h.z)},
        {at(-h.x, -h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, h.y, -h.z), at(-h.x, -h.y, -h.z)},
        {at(h.x, -h.y, h.z), at(h.x, h.y, h.z), at(-h.x, h.y, h.z), at(-h.x, -h.y, h.z)},
        {at(-h.x, -h.y, -h.z), at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z), at(h.x, -h.y, -h.z)},
        {at(-h.x, h.y, -h.z), at(-h.x, h.y, h.z), at(h.x, h.y, h.z), at(h.x, h.y, -h.z)},
        {at(-h.x, -h.y, -h.z), at(h.x, -h.y, -h.z), at(h.x, -h.y, h.z), at(-h.x, -h.y, h.z)},
    }};
    for (const auto& f : faces) AddSolid(cell, ground, f.data(), 4);
}

void GeometryBatch::NavQuad(const std::array<Vector3, 4>& p) {
    Cell& cell = CellAt((p[0] + p[2]) * 0.5f);
    // These corners go to neither the drawing nor the collision lists. They must go round the quad
    // in order, because it is split along the diagonal from the first to the third.
    const int base = static_cast<int>(cell.navV.size());
    cell.navV.insert(cell.navV.end(), p.begin(), p.end());
    cell.navT.insert(cell.navT.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Counts drawn triangles still held by the batch: surfaces removed by TakeMesh() no longer count,
// and after Emit() the answer is 0.
int GeometryBatch::triangleCount() const {
    int n = 0;
    for (const auto& [key, cell] : cells_) {
        for (const auto& [s, part] : cell.parts) n += static_cast<int>(part.t.size() / 3);
    }
    return n;
}

int GeometryBatch::solidTriangleCount() const {
    int n = 0;
    for (const auto& [key, cell] : cells_) {
        for (const auto& [ground, solid] : cell.solids) n += static_cast<int>(solid.t.size() / 3);
        // Open ground is a single list per cell, so it is added outside the loop over ground
        // kinds.
        n += static_cast<int>(cell.openGround.t.size() / 3);
    }
    return n;
}

// Joins the surface's faces from all cells into one mesh, with positions unchanged. If no cell has
// the surface the result is a mesh without triangles, not null.
std::shared_ptr<Mesh> GeometryBatch::TakeMesh(Surface s, const std::string& name) {
    Part all;
    for (auto& [key, cell] : cells_) {
        auto it = cell.parts.find(s);
        if (it == cell.parts.end()) continue;
        const int base = static_cast<int>(all.v.size());
        Part& p = it->second;
        all.v.insert(all.v.end(), p.v.begin(), p.v.end());
        all.n.insert(all.n.end(), p.n.begin(), p.n.end());
        all.uv.insert(all.uv.end(), p.uv.begin(), p.uv.end());
        all.c.insert(all.c.end(), p.c.begin(), p.c.end());
        // Indices were counted within their own cell and have to be shifted past the corners
        // already copied. If the first cell gave 8 corners, index 2 of the next becomes 10.
        for (int i : p.t) all.t.push_back(base + i);
        // Erased so that Emit() does not draw these faces again. Their solid triangles stay in the
        // cell and still become colliders.
        cell.parts.erase(it);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(all.v));
    mesh->SetNormals(std::move(all.n));
    mesh->SetUVs(std::move(all.uv));
    mesh->SetColors(std::move(all.c));
    mesh->SetTriangles(std::move(all.t));
    return mesh;
}

namespace {

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The gathered triangles as a physics mesh (null when there are none), emptying the lists.
std::shared_ptr<PhysicsMesh> Triangles(std::vector<Vector3>& v, std::vector<int>& t) {
    return CollisionMesh::FromTriangles(std::move(v), std::move(t));
}

}  // namespace

// A light is enough to create a cell, even one without any faces.
void GeometryBatch::AddNightLight(const NightLight& light) { CellAt(light.position).lights.push_back(light); }

GameObject* GeometryBatch::Emit(const std::string& rootName) {
    GameObject* root = GameObject::Create(rootName);
    for (auto& [key, cell] : cells_) {
        GameObject* cellObj = GameObject::Create(rootName + " " + std::to_string(key.first) + "," +
                                                 std::to_string(key.second));
        cellObj->transform()->SetParent(root->transform(), false);
        for (auto& [surface, part] : cell.parts) {
            GameObject* go = GameObject::Create(SurfaceName(surface));
            go->transform()->SetParent(cellObj->transform(), false);
            auto mesh = std::make_shared<Mesh>(rootName + " " + SurfaceName(surface));
            // The lists are moved out, not copied, so a cell can be emitted only once.
            mesh->SetVertices(std::move(part.v));
            mesh->SetNormals(std::move(part.n));
            mesh->SetUVs(std::move(part.uv));
            mesh->SetColors(std::move(part.c));
            mesh->SetTriangles(std::move(part.t));
            go->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
            go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
                r.SetSharedMaterial(WorldPalette::Get(surface));
                if (!SurfaceCastsShadows(surface)) r.shadowCastingMode = ShadowCastingMode::Off;
            });
        }
        for (auto& [ground, solid] : cell.solids) {
            auto pm = Triangles(solid.v, solid.t);
            if (!pm) continue;
            // Stays null for plain solids, which then get the bare name and no tyre marking or
            // tag.
            const GroundRow* row = nullptr;
            for (const GroundRow& r : kGroundRows) {
                if (r.ground == ground) row = &r;
            }
            GameObject* go = Child(cellObj, row ? row->name : "Solid");
            go->AddComponent<MeshCollider>([&](MeshCollider& c) { c.SetSharedMesh(pm); });
            if (row) go->AddComponent<GroundSurfaceInstance>([&](GroundSurfaceInstance& g) { g.surfaceType = row->surfaceType; });
            if (row && row->landable) go->SetTag(kLandableTag);
        }
        // Open ground carries the landing tag but no surface type, unlike the kinds in the table.
        if (auto pm = Triangles(cell.openGround.v, cell.openGround.t)) {
            GameObject* go = Child(cellObj, "Solid Ground");
            go->AddComponent<MeshCollider>([&](MeshCollider& c) { c.SetSharedMesh(pm); });
            go->SetTag(kLandableTag);
        }
        if (auto pm = Triangles(cell.navV, cell.navT)) {
            Child(cellObj, "Walkable")->AddComponent<NavMeshGeometry>([&](NavMeshGeometry& n) { n.mesh = pm; });
        }
        NightLights::Place(cellObj->transform(), cell.lights);
    }
    // The cells hold only moved-from lists by now. Clearing them lets the batch gather a new
    // scene; the plain ground switch keeps its setting.
    cells_.clear();
    return root;
}
