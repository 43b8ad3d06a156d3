/*
 * Builds the vertex, normal, UV and triangle lists of simple shapes and turns them into meshes.
 * BuildMesh() and GridBox() add vertices to a Builder and join them by index; Tri() settles the
 * winding from the vertex normals, so shape code needs right normals but not a careful corner
 * order. Finish() then moves the lists into a new Mesh, which leaves the Builder spent. GetMesh()
 * builds a shape on first request and hands out that same mesh afterwards, and CreatePrimitive()
 * puts it on new objects.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Collects geometry and keeps every triangle facing outwards, whatever order it came in.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    // Returns the index that triangles refer to. Equal positions are not merged, so faces that
    // meet at an edge can each keep their own normal there.
    int Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // Clockwise seen from outside: Cross(b - a, c - a) points along the outward normal.
    void Tri(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        const Vector3 out = n[a] + n[b] + n[c];
        // A face that points against the sum of its corner normals is turned round by swapping two
        // corners; a dot product of zero keeps the given order.
        if (Vector3::Dot(face, out) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // The corners must run around the edge, since the split is along a-c; each half settles its
    // own winding.
    void Quad(int a, int b, int c, int d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat rectangle with outward normal `normal`, half sizes along u and v.
    void Face(Vector3 centre, Vector3 normal, Vector3 u, Vector3 vv) {
        const int a = Add(centre - u - vv, normal, {0, 0});
        const int b = Add(centre - u + vv, normal, {0, 1});
        const int c = Add(centre + u + vv, normal, {1, 1});
        const int d = Add(centre + u - vv, normal, {1, 0});
        Quad(a, b, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

// Angle 0 points along +z and a quarter turn along +x: radius 0.5 at PI / 2 gives (0.5, y, 0), up
// to rounding.
Vector3 Ring(float angleRad, float radius, float y) {
    return {std::sin(angleRad) * radius, y, std::cos(angleRad) * radius};
}

// A latitude-longitude sphere of radius r; with a stretch, the two halves move apart by it
// (a capsule).
void Sphere(Builder& b, float r, float stretch, int slices, int stacks) {
    std::vector<std::vector<int>> rows;
    for (int i = 0; i <= stacks; ++i) {
        const float lat = Mathf::PI * i / stacks;  // 0 at the top
        const float y = std::cos(lat), ring = std::sin(lat);
        // Rows down to the equator move up, the rest down. With 16 stacks, rows 0 to 8 get
        // +stretch and 9 to 16 get -stretch, so a capsule with r and stretch both 0.5 spans y from
        // -1 to 1.
        const float shift = stretch == 0 ? 0 : (i <= stacks / 2 ? stretch : -stretch);
        std::vector<int> row;
        // The last column lies where the first does but has u = 1 instead of 0, so the texture
        // does not run backwards across the seam.
        for (int j = 0; j <= slices; ++j) {
            const float lon = 2 * Mathf::PI * j / slices;
            const Vector3 dir = Ring(lon, ring, y);
            row.push_back(b.Add(dir * r + Vector3(0, shift, 0), dir,
                                {static_cast<float>(j) / slices, 1.f - static_cast<float>(i) / stacks}));
        }
        rows.push_back(std::move(row));
        // A capsule repeats the equator so its straight part has side normals.
        if (stretch != 0 && i == stacks / 2) {
            // The equator row above moved up with the upper half; this copy moves down, and the
            // band between the two is the straight side.
            std::vector<int> lower;
            for (int j = 0; j <= slices; ++j) {
                const float lon = 2 * Mathf::PI * j / slices;
                const Vector3 dir = Ring(lon, 1, 0);
                lower.push_back(b.Add(dir * r - Vector3(0, stretch, 0), dir,
                                      {static_cast<float>(j) / slices, 0.5f}));
            }
            rows.push_back(std::move(lower));
        }
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (int j = 0; j < slices; ++j) {
            const int a = rows[i][j], c = rows[i][j + 1], d = rows[i + 1][j + 1], e = rows[i + 1][j];
            // In the top row a and c are the same pole point, and in the bottom row d and e are,
            // so one triangle of each pole cell would have no area and is left out. A sphere of 24
            // slices and 16 stacks has 24 * (2 * 16 - 2) = 720 triangles.
            if (i != 0) b.Tri(a, c, d);
            if (i + 2 != rows.size()) b.Tri(a, d, e);
        }
    }
}

// A fan around a centre vertex. The radius must not be zero, as the texture coordinates divide by
// it: p.x from -r to r becomes u from 0 to 1.
void Disc(Builder& b, float y, float r, Vector3 normal, int slices) {
    const int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<int> ring;
    for (int j = 0; j <= slices; ++j) {
        const float a = 2 * Mathf::PI * j / slices;
        const Vector3 p = Ring(a, r, y);
        ring.push_back(b.Add(p, normal, {0.5f + p.x / (2 * r), 0.5f + p.z / (2 * r)}));
    }
    for (int j = 0; j < slices; ++j) b.Tri(centre, ring[j], ring[j + 1]);
}

std::shared_ptr<Mesh> BuildMesh(PrimitiveType type) {
    Builder b;
    constexpr int kSlices = 24;
    switch (type) {
        case PrimitiveType::Cube: {
            const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
            for (int a = 0; a < 3; ++a) {
                for (float s : {1.f, -1.f}) {
                    const Vector3 n = axes[a] * s;
                    // The other two axes follow in cyclic order: for a = 0 the normal lies along
                    // x, u along y and v along z. Both signs use the same u and v, so one of the
                    // two faces arrives wound the wrong way and Tri() turns it.
                    const Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
                    b.Face(n * 0.5f, n, u, v);
                }
            }
            break;
        }
        case PrimitiveType::Plane: {
            // 10 x 10 cells so lighting and fog vary across it.
            constexpr int kCells = 10;
            std::vector<int> idx;
            for (int z = 0; z <= kCells; ++z) {
                for (int x = 0; x <= kCells; ++x) {
                    idx.push_back(b.Add({x - 5.f, 0, z - 5.f}, Vector3::up,
                                        {x / static_cast<float>(kCells), z / static_cast<float>(kCells)}));
                }
            }
            for (int z = 0; z < kCells; ++z) {
                for (int x = 0; x < kCells; ++x) {
                    // A row holds 11 vertices, so i + 11 is one cell further in z: the cell at x =
                    // 2, z = 1 has i = 13 and corners 13, 24, 25, 14.
                    const int i = z * (kCells + 1) + x;
                    b.Quad(idx[i], idx[i + kCells + 1], idx[i + kCells + 2], idx[i + 1]);
                }
            }
            break;
        }
        case PrimitiveType::Quad:
            b.Face(Vector3::zero, Vector3::back, Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0));
            break;
        case PrimitiveType::Sphere:
            Sphere(b, 0.5f, 0, kSlices, 16);
            break;
        case PrimitiveType::Capsule:
            Sphere(b, 0.5f, 0.5f, kSlices, 16);
            break;
        case PrimitiveType::Cylinder: {
            for (int j = 0; j < kSlices; ++j) {
                const float a0 = 2 * Mathf::PI * j / kSlices, a1 = 2 * Mathf::PI * (j + 1) / kSlices;
                const float u0 = static_cast<float>(j) / kSlices, u1 = static_cast<float>(j + 1) / kSlices;
                // Neighbouring slices repeat their common edge with the same radial normals, so
                // shading stays smooth around the side; the caps add their own rim vertices
                // because their normals point up or down.
                const int p = b.Add(Ring(a0, 0.5f, -1), Ring(a0, 1, 0), {u0, 0});
                const int q = b.Add(Ring(a0, 0.5f, 1), Ring(a0, 1, 0), {u0, 1});
                const int r = b.Add(Ring(a1, 0.5f, 1), Ring(a1, 1, 0), {u1, 1});
                const int s = b.Add(Ring(a1, 0.5f, -1), Ring(a1, 1, 0), {u1, 0});
                b.Quad(p, q, r, s);
            }
            Disc(b, 1, 0.5f, Vector3::up, kSlices);
            Disc(b, -1, 0.5f, Vector3::down, kSlices);
            break;
        }
        case PrimitiveType::Cone: {
            // The side normal leans up by the slope: radius 0.5 over height 1.
            const float slope = 0.5f;
            for (int j = 0; j < kSlices; ++j) {
                const float a0 = 2 * Mathf::PI * j / kSlices, a1 = 2 * Mathf::PI * (j + 1) / kSlices;
                // The tip has no single normal, so each slice gets its own apex vertex, with the
                // normal and u of the slice's middle.
                const float am = (a0 + a1) * 0.5f;
                const Vector3 n0 = (Ring(a0, 1, 0) + Vector3(0, slope, 0)).normalized();
                const Vector3 n1 = (Ring(a1, 1, 0) + Vector3(0, slope, 0)).normalized();
                const Vector3 nm = (Ring(am, 1, 0) + Vector3(0, slope, 0)).normalized();
                const int p = b.Add(Ring(a0, 0.5f, -0.5f), n0, {static_cast<float>(j) / kSlices, 0});
                const int q = b.Add(Ring(a1, 0.5f, -0.5f), n1, {static_cast<float>(j + 1) / kSlices, 0});
                const int apex = b.Add({0, 0.5f, 0}, nm, {(j + 0.5f) / kSlices, 1});
                b.Tri(p, apex, q);
            }
            Disc(b, -0.5f, 0.5f, Vector3::down, kSlices);
            break;
        }
    }
    return b.Finish(Primitives::Name(type));
}

struct PrimitiveCache {
    std::map<PrimitiveType, std::shared_ptr<Mesh>> meshes;
};
ContextLocal<PrimitiveCache> gCache;

}  // namespace

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
        case PrimitiveType::Cone: return "Cone";
    }
    return "Mesh";
}

// Makes a new mesh on each call, so changing it leaves the one GetMesh() shares untouched.
std::shared_ptr<Mesh> Primitives::Build(PrimitiveType type) { return BuildMesh(type); }

std::shared_ptr<Mesh> Primitives::GridBox(Vector3 size, int divisions) {
    return GridBox(size, divisions, divisions, divisions);
}

std::shared_ptr<Mesh> Primitives::GridBox(Vector3 size, int nx, int ny, int nz) {
    // At least one cell along each axis, as these counts are divisors below.
    const int counts[3] = {std::max(1, nx), std::max(1, ny), std::max(1, nz)};
    Builder b;
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    const Vector3 half = size * 0.5f;
    for (int a = 0; a < 3; ++a) {
        const int au = (a + 1) % 3, av = (a + 2) % 3;
        const int nu = counts[au], nv = counts[av];
        for (float sgn : {1.f, -1.f}) {
            const Vector3 normal = axes[a] * sgn;
            const Vector3 u = axes[au], v = axes[av];
            // For size (2, 4, 6) the +x face has its centre at (1, 0, 0), hu = 2 along y and hv =
            // 3 along z, so fu from 0 to 1 runs y from -2 to 2. That face has ny by nz cells.
            const Vector3 centre = Vector3::Scale(normal, half);
            const float hu = Vector3::Dot(half, u), hv = Vector3::Dot(half, v);
            const int first = static_cast<int>(b.v.size());
            for (int j = 0; j <= nv; ++j) {
                for (int i = 0; i <= nu; ++i) {
                    const float fu = static_cast<float>(i) / nu, fv = static_cast<float>(j) / nv;
                    b.Add(centre + u * ((fu * 2.f - 1.f) * hu) + v * ((fv * 2.f - 1.f) * hv), normal, {fu, fv});
                }
            }
            for (int j = 0; j < nv; ++j) {
                for (int i = 0; i < nu; ++i) {
                    const int k = first + j * (nu + 1) + i;
                    b.Quad(k, k + nu + 1, k + nu + 2, k + 1);
                }
            }
        }
    }
    return b.Finish("Grid Box");
}

std::shared_ptr<Mesh> Primitives::GetMesh(PrimitiveType type) {
    auto& slot = gCache.get().meshes[type];
    if (!slot) slot = BuildMesh(type);
    return slot;
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type, std::string name) {
    GameObject* go = GameObject::Create(name.empty() ? Name(type) : std::move(name));
    // The mesh is the one shared by other objects of this type, so changing it changes them too;
    // the Material below is new for each object.
    go->AddComponent<MeshFilter>([type](MeshFilter& f) { f.SetSharedMesh(GetMesh(type)); });
    go->AddComponent<MeshRenderer>([](MeshRenderer& r) { r.SetMaterial(std::make_shared<Material>()); });
    return go;
}
