/*
 * Builds the drawn ground and its collider from height data, and answers questions about height,
 * layer and extent. SetTerrainData stores the data and calls Rebuild, which makes the chunk
 * objects and then the collision mesh; both are snapshots, while the queries read the data at each
 * call. CellKept decides for both meshes which cells exist. Splits and SplitHeight serve
 * SampleHeight, the chunks and the collider alike, so a refined cell has one shape for all three.
 * Enabled terrains are listed per context, which is where At searches.
 */
#include "engine/render/Terrain.h"

// Sections: data and queries; the chunks; the collider; the context's terrains.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Plain pointers that own nothing: a terrain has to take itself out before it goes, as OnDisable
// and OnDestroy do.
ContextLocal<std::vector<Terrain*>> gTerrains;

}  // namespace

// ---- data and queries --------------------------------------------------------------------------

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    Rebuild();
}

void Terrain::Rebuild() {
    BuildChunks();
    BuildCollider();
}

Vector3 Terrain::GetPosition() const { return transform()->position(); }

Vector2 Terrain::Local(Vector3 worldPos) const {
    // The offset from the terrain's low corner along the world's x and z axes; z comes back as the
    // y of the result.
    const Vector3 p = worldPos - GetPosition();
    return {p.x, p.z};
}

bool Terrain::Covers(Vector3 worldPos) const {
    if (!data_) return false;
    const Vector2 l = Local(worldPos);
    // The far edges count as inside, and height plays no part, so a point high above or deep below
    // the ground is covered too.
    return l.x >= 0.f && l.y >= 0.f && l.x <= data_->size().x && l.y <= data_->size().y;
}

namespace {

// The height at (fx, fz), 0..1 across a quad of corner heights h00 (low x, low z), h10, h01
// and h11, on its two triangles split from h00 to h11 (as they are drawn).
float OnQuad(float h00, float h10, float h01, float h11, float fx, float fz) {
    // Each triangle is a plane, followed along its two straight edges. With corners 0, 2, 4, 8
    // (h00, h10, h01, h11) at fx 0.75, fz 0.25 this gives 0 + 2 * 0.75 + 6 * 0.25 = 3. On the
    // diagonal both formulas agree, so there is no step between the triangles.
    if (fx >= fz) return h00 + (h10 - h00) * fx + (h11 - h10) * fz;
    return h00 + (h01 - h00) * fz + (h11 - h01) * fx;
}

}  // namespace

float Terrain::SampleHeight(Vector3 worldPos) const {
    if (!data_) return GetPosition().y;
    const Vector2 l = Local(worldPos);
    const TerrainData& d = *data_;
    const Vector2 cell = d.cellSize();
    const float gx = std::clamp(l.x / cell.x, 0.f, static_cast<float>(d.heightCountX() - 1));
    const float gz = std::clamp(l.y / cell.y, 0.f, static_cast<float>(d.heightCountZ() - 1));
    // The far edge belongs to the last cell: with 5 samples along x, gx 4 gives cell 3, not a cell
    // 4 whose far corners do not exist.
    const int i = std::min(static_cast<int>(gx), d.heightCountX() - 2);
    const int j = std::min(static_cast<int>(gz), d.heightCountZ() - 2);
    const int n = Splits(i, j);
    if (n <= 1) return GetPosition().y + d.SampleHeight(l.x, l.y);
    // Position within the cell counted in small quads: gx 3.6 in cell 3 with n 4 gives 2.4, so
    // quad 2 at fraction 0.4. The cap at n - 1 keeps the far edge in the last quad, at fraction 1.
    const float sx = (gx - i) * n, sz = (gz - j) * n;
    const int a = std::min(static_cast<int>(sx), n - 1), b = std::min(static_cast<int>(sz), n - 1);
    return GetPosition().y + OnQuad(SplitHeight(i, j, n, a, b), SplitHeight(i, j, n, a + 1, b),
                                    SplitHeight(i, j, n, a, b + 1), SplitHeight(i, j, n, a + 1, b + 1), sx - a,
                                    sz - b);
}

int Terrain::GetDominantLayer(Vector3 worldPos) const {
    if (!data_) return -1;
    const Vector2 l = Local(worldPos);
    return data_->DominantLayerAt(l.x, l.y);
}

std::string Terrain::GetDominantLayerName(Vector3 worldPos) const {
    const int layer = GetDominantLayer(worldPos);
    // A missing terrain data also shows as a negative layer, so data_ is followed only when it is
    // there.
    return layer < 0 ? std::string() : data_->layers()[static_cast<std::size_t>(layer)].name;
}

bool Terrain::CellKept(int i, int j) const {
    const TerrainData& d = *data_;
    // One corner at or above dropBelow keeps the whole cell: with dropBelow 0, corners -3, -2, -1
    // and 0.5 stay. Cells are dropped whole, never cut.
    return std::max({d.GetHeight(i, j), d.GetHeight(i + 1, j), d.GetHeight(i, j + 1), d.GetHeight(i + 1, j + 1)}) >=
           dropBelow;
}

int Terrain::Splits(int i, int j) const {
    if (!refinement || !refinement->height || refinement->split <= 1) return 1;
    const TerrainData& d = *data_;
    const float h[4] = {d.GetHeight(i, j), d.GetHeight(i + 1, j), d.GetHeight(i, j + 1), d.GetHeight(i + 1, j + 1)};
    const float lo = std::min({h[0], h[1], h[2], h[3]}), hi = std::max({h[0], h[1], h[2], h[3]});
    const Refinement& r = *refinement;
    // Split when the cell's height range reaches into the band around the level. With level 0 and
    // band 0.5, corners from 0.2 to 3 are split, corners from 1 to 2 are not.
    return lo < r.level + r.band && hi > r.level - r.band ? r.split : 1;
}

// Point (a, b) of the n by n grid inside cell (i, j), with a and b from 0 to n. Edge points ignore
// the refinement, since a neighbour that is not split would otherwise leave a crack along the
// shared edge.
float Terrain::SplitHeight(int i, int j, int n, int a, int b) const {
    const TerrainData& d = *data_;
    const float u = static_cast<float>(a) / n, v = static_cast<float>(b) / n;
    if (a == 0 || b == 0 || a == n || b == n) {
        // On the cell's edge: the straight line a plain neighbour draws there.
        const float low = Mathf::Lerp(d.GetHeight(i, j), d.GetHeight(i + 1, j), u);
        const float high = Mathf::Lerp(d.GetHeight(i, j + 1), d.GetHeight(i + 1, j + 1), u);
        return Mathf::Lerp(low, high, v);
    }
    const Vector2 cell = d.cellSize();
    // Inner points come from the refinement alone, asked in metres from the terrain's corner: cell
    // 2, a 1 of 4, cells 10 wide gives x 22.5.
    return refinement->height((i + u) * cell.x, (j + v) * cell.y);
}

// ---- the chunks --------------------------------------------------------------------------------

void Terrain::BuildChunks() {
    for (const Ref<GameObject>& c : chunks_) {
        // A chunk may have been destroyed by someone else since the last build, which leaves its
        // reference empty.
        if (c) Object::DestroyImmediate(c.get());
    }
    chunks_.clear();
    if (!data_) return;
    const TerrainData& d = *data_;
    const int cellsX = d.heightCountX() - 1, cellsZ = d.heightCountZ() - 1;
    // At least one cell per chunk: with 0 the loops below would never advance.
    const int per = std::max(1, chunkCells);
    const Vector2 cell = d.cellSize();
    const float k = 1.f / std::max(uvMetres, 1e-3f);
    std::vector<Color> layerColours;
    for (const TerrainLayer& l : d.layers()) layerColours.push_back(l.color);
    std::vector<float> w;
    auto colourAt = [&](float x, float z) {
        if (layerColours.empty()) return Color::white;
        d.WeightsAt(x, z, w);
        Color c(0, 0, 0, 0);
        float total = 0.f;
        for (std::size_t l = 0; l < w.size(); ++l) {
            c += layerColours[l] * w[l];
            total += w[l];
        }
        if (total <= 1e-6f) return layerColours[0];
        // Weights need not add up to 1: 0.2 and 0.6 are divided by 0.8 and blend as a quarter and
        // three quarters. Next to no weight at all falls back to the first layer above, which
        // avoids dividing by zero.
        c = c * (1.f / total);
        c.a = 1.f;
        return c;
    };
    for (int cj = 0; cj * per < cellsZ; ++cj) {
        for (int ci = 0; ci * per < cellsX; ++ci) {
            std::vector<Vector3> v, n;
            std::vector<Vector2> uv;
            std::vector<Color> col;
            std::vector<int> t;
            // The minimum trims the last chunk: 10 cells at 4 per chunk make chunks of 4, 4 and 2.
            for (int j = cj * per; j < std::min(cellsZ, (cj + 1) * per); ++j) {
                for (int i = ci * per; i < std::min(cellsX, (ci + 1) * per); ++i) {
                    if (!CellKept(i, j)) continue;
                    const int parts = Splits(i, j);
                    for (int b = 0; b < parts; ++b) {
                        for (int a = 0; a < parts; ++a) {
                            // Corners round the quad so Cross(q1 - q0, q2 - q0) faces up (the front).
                            const int corner[4][2] = {{a, b}, {a, b + 1}, {a + 1, b + 1}, {a + 1, b}};
                            Vector3 p[4];
                            for (int c = 0; c < 4; ++c) {
                                const float x = (i + static_cast<float>(corner[c][0]) / parts) * cell.x;
                                const float z = (j + static_cast<float>(corner[c][1]) / parts) * cell.y;
                                const float h = parts == 1 ? d.GetHeight(i + corner[c][0], j + corner[c][1])
                                                           : SplitHeight(i, j, parts, corner[c][0], corner[c][1]);
                                p[c] = {x, h, z};
                            }
                            // One normal per quad keeps the ground's faceted look.
                            const Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]).normalized();
                            // Quads share no vertices, even where they touch, because a shared one
                            // could hold only one normal. A cell split in 4 therefore takes 16
                            // quads and 64 vertices.
                            const int base = static_cast<int>(v.size());
                            for (const Vector3& q : p) {
                                v.push_back(q);
                                n.push_back(normal);
                                // Texture coordinates follow the position on the terrain, not in
                                // the chunk, so the pattern runs on across chunk borders. With
                                // uvMetres 4, x 10 gives 2.5.
                                uv.push_back({q.x * k, q.z * k});
                                col.push_back(colourAt(q.x, q.z));
                            }
                            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                        }
                    }
                }
            }
            // A chunk whose cells were all dropped gets no object.
            if (t.empty()) continue;
            GameObject* go = GameObject::Create(name() + " Chunk " + std::to_string(ci) + "," + std::to_string(cj));
            go->SetLayer(gameObject()->layer());
            go->transform()->SetParent(transform(), false);
            auto mesh = std::make_shared<Mesh>(go->name());
            mesh->SetVertices(std::move(v));
            mesh->SetNormals(std::move(n));
            mesh->SetUVs(std::move(uv));
            mesh->SetColors(std::move(col));
            mesh->SetTriangles(std::move(t));
            go->AddComponent<MeshFilter>([&](MeshFilter& f) { f.SetSharedMesh(mesh); });
            go->AddComponent<MeshRenderer>([&](MeshRenderer& r) {
                if (material) r.SetSharedMaterial(material);
                if (!castShadows) r.shadowCastingMode = ShadowCastingMode::Off;
            });
            // Remembered so that the next build can destroy it.
            chunks_.emplace_back(go);
        }
    }
}

// ---- the collider ------------------------------------------------------------------------------

MeshCollider* Terrain::collider() const { return gameObject()->GetComponent<MeshCollider>(); }

void Terrain::BuildCollider() {
    if (!collide || !data_) return;
    const TerrainData& d = *data_;
    const int nx = d.heightCountX(), nz = d.heightCountZ();
    const Vector2 cell = d.cellSize();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    v.reserve(static_cast<std::size_t>(nx) * nz);
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            // These grid points are shared between cells, unlike the chunks' vertices, as no
            // normals are stored here. Sample (i, j) lands at index j * nx + i, which the
            // triangles below rely on.
            v.push_back({i * cell.x, d.GetHeight(i, j), j * cell.y});
            // Hits read where on the terrain they are, 0..1 along x and z.
            uv.push_back({static_cast<float>(i) / (nx - 1), static_cast<float>(j) / (nz - 1)});
        }
    }
    std::vector<int> t;
    for (int j = 0; j + 1 < nz; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            if (!CellKept(i, j)) continue;
            const int parts = Splits(i, j);
            if (parts == 1) {
                // With nx 5, cell (1, 2) has corners 11, 16, 17 and 12, split from 11 to 17 like
                // the drawn quad.
                const int a = j * nx + i, b = (j + 1) * nx + i, c = (j + 1) * nx + i + 1, e = j * nx + i + 1;
                t.insert(t.end(), {a, b, c, a, c, e});
                continue;
            }
            // A split cell gets its own grid of points.
            const int base = static_cast<int>(v.size());
            // These points are added after the shared grid, (parts + 1) squared of them, so 25 for
            // 4 parts. Those on the rim lie on the straight lines between the cell's corners and
            // meet the neighbours there.
            for (int b = 0; b <= parts; ++b) {
                for (int a = 0; a <= parts; ++a) {
                    const float x = (i + static_cast<float>(a) / parts) * cell.x;
                    const float z = (j + static_cast<float>(b) / parts) * cell.y;
                    v.push_back({x, SplitHeight(i, j, parts, a, b), z});
                    uv.push_back({x / d.size().x, z / d.size().y});
                }
            }
            const int row = parts + 1;
            for (int b = 0; b < parts; ++b) {
                for (int a = 0; a < parts; ++a) {
                    // One step along z is a whole row further: with 4 parts a row is 5 points, so
                    // quad a 2, b 1 uses base + 7, 12, 13 and 8.
                    const int p0 = base + b * row + a, p1 = p0 + row, p2 = p0 + row + 1, p3 = p0 + 1;
                    t.insert(t.end(), {p0, p1, p2, p0, p2, p3});
                }
            }
        }
    }
    auto pm = CollisionMesh::FromTriangles(std::move(v), std::move(t), std::move(uv));
    MeshCollider* mc = collider();
    if (!pm) {
        // With no collision mesh to give, an existing collider is emptied, or the old ground would
        // stay solid; none is added just to stay empty.
        if (mc) mc->SetSharedMesh(nullptr);
        return;
    }
    if (!mc) mc = gameObject()->AddComponent<MeshCollider>();
    mc->SetSharedMesh(std::move(pm));
}

// ---- the context's terrains --------------------------------------------------------------------

void Terrain::OnEnable() { gTerrains.get().push_back(this); }

void Terrain::OnDisable() { std::erase(gTerrains.get(), this); }

// Erasing a terrain that OnDisable already took out finds nothing and does no harm.
void Terrain::OnDestroy() { std::erase(gTerrains.get(), this); }

// This is the live list, not a copy: enabling or disabling a terrain while looping over it
// invalidates the loop's iterators.
const std::vector<Terrain*>& Terrain::activeTerrains() { return gTerrains.get(); }

// Where terrains overlap or share an edge, the one enabled first wins; null when none covers the
// point.
Terrain* Terrain::At(Vector3 worldPos) {
    for (Terrain* t : gTerrains.get()) {
        if (t->Covers(worldPos)) return t;
    }
    return nullptr;
}
