#include "engine/render/Terrain.h"

// Sections: data and queries; the chunks; the collider; the context's terrains.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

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
    const Vector3 p = worldPos - GetPosition();
    return {p.x, p.z};
}

bool Terrain::Covers(Vector3 worldPos) const {
    if (!data_) return false;
    const Vector2 l = Local(worldPos);
    return l.x >= 0.f && l.y >= 0.f && l.x <= data_->size().x && l.y <= data_->size().y;
}

float Terrain::SampleHeight(Vector3 worldPos) const {
    if (!data_) return GetPosition().y;
    const Vector2 l = Local(worldPos);
    return GetPosition().y + data_->SampleHeight(l.x, l.y);
}

int Terrain::GetDominantLayer(Vector3 worldPos) const {
    if (!data_) return -1;
    const Vector2 l = Local(worldPos);
    return data_->DominantLayerAt(l.x, l.y);
}

std::string Terrain::GetDominantLayerName(Vector3 worldPos) const {
    const int layer = GetDominantLayer(worldPos);
    return layer < 0 ? std::string() : data_->layers()[static_cast<std::size_t>(layer)].name;
}

bool Terrain::CellKept(int i, int j) const {
    const TerrainData& d = *data_;
    return std::max({d.GetHeight(i, j), d.GetHeight(i + 1, j), d.GetHeight(i, j + 1), d.GetHeight(i + 1, j + 1)}) >=
           dropBelow;
}

// ---- the chunks --------------------------------------------------------------------------------

void Terrain::BuildChunks() {
    for (const Ref<GameObject>& c : chunks_) {
        if (c) Object::DestroyImmediate(c.get());
    }
    chunks_.clear();
    if (!data_) return;
    const TerrainData& d = *data_;
    const int cellsX = d.heightCountX() - 1, cellsZ = d.heightCountZ() - 1;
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
            for (int j = cj * per; j < std::min(cellsZ, (cj + 1) * per); ++j) {
                for (int i = ci * per; i < std::min(cellsX, (ci + 1) * per); ++i) {
                    if (!CellKept(i, j)) continue;
                    // Corners round the cell so Cross(b - a, c - a) faces up (the front).
                    const int corner[4][2] = {{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}};
                    Vector3 p[4];
                    for (int c = 0; c < 4; ++c) {
                        const float x = corner[c][0] * cell.x, z = corner[c][1] * cell.y;
                        p[c] = {x, d.GetHeight(corner[c][0], corner[c][1]), z};
                    }
                    // One normal per cell keeps the ground's faceted look.
                    const Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]).normalized();
                    const int base = static_cast<int>(v.size());
                    for (const Vector3& q : p) {
                        v.push_back(q);
                        n.push_back(normal);
                        uv.push_back({q.x * k, q.z * k});
                        col.push_back(colourAt(q.x, q.z));
                    }
                    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                }
            }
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
            v.push_back({i * cell.x, d.GetHeight(i, j), j * cell.y});
            // Hits read where on the terrain they are, 0..1 along x and z.
            uv.push_back({static_cast<float>(i) / (nx - 1), static_cast<float>(j) / (nz - 1)});
        }
    }
    std::vector<int> t;
    for (int j = 0; j + 1 < nz; ++j) {
        for (int i = 0; i + 1 < nx; ++i) {
            if (!CellKept(i, j)) continue;
            const int a = j * nx + i, b = (j + 1) * nx + i, c = (j + 1) * nx + i + 1, e = j * nx + i + 1;
            t.insert(t.end(), {a, b, c, a, c, e});
        }
    }
    auto pm = CollisionMesh::FromTriangles(std::move(v), std::move(t), std::move(uv));
    MeshCollider* mc = collider();
    if (!pm) {
        if (mc) mc->SetSharedMesh(nullptr);
        return;
    }
    if (!mc) mc = gameObject()->AddComponent<MeshCollider>();
    mc->SetSharedMesh(std::move(pm));
}

// ---- the context's terrains --------------------------------------------------------------------

void Terrain::OnEnable() { gTerrains.get().push_back(this); }

void Terrain::OnDisable() { std::erase(gTerrains.get(), this); }

void Terrain::OnDestroy() { std::erase(gTerrains.get(), this); }

const std::vector<Terrain*>& Terrain::activeTerrains() { return gTerrains.get(); }

Terrain* Terrain::At(Vector3 worldPos) {
    for (Terrain* t : gTerrains.get()) {
        if (t->Covers(worldPos)) return t;
    }
    return nullptr;
}
