/*
 * Answers which surface type and friction the ground has at a point. ReadTerrain has to run first:
 * it takes the weight map, gives the layers a type and works out their frictions, and the two
 * lookups then only read those lists. Without a usable map, points get the first surface type, or
 * 0 if there is none.
 */
#include "vehicles/TerrainSurface.h"

#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "vehicles/GroundSurfaceMaster.h"

void TerrainSurface::ReadTerrain() {
    // The terrain on this object, when there is one, gives the map; otherwise the content
    // fills `terrainAlphamap` itself.
    if (const Terrain* t = gameObject()->GetComponent<Terrain>(); t && t->terrainData()) {
        const TerrainData& d = *t->terrainData();
        TerrainWeights w;
        w.corner = t->GetPosition();
        w.size = d.size();
        w.rows = d.alphamapHeight();
        w.columns = d.alphamapWidth();
        w.layers = d.layerCount();
        w.weights = d.alphamaps();  // texel rows along z, x within a row: our layout
        if (w.valid()) terrainAlphamap = std::move(w);
    }
    // Only a map that claims layers is reported; one with no layers at all is accepted quietly.
    if (!terrainAlphamap.valid() && terrainAlphamap.layers > 0) {
        Debug::LogError("TerrainSurface on " + gameObject()->name() +
                        ": the weight map does not match its size, every point reads layer 0");
        terrainAlphamap = {};
    }
    // Layers without an assigned type get type 0, so the list covers the whole map.
    if (surfaceTypes.size() < static_cast<size_t>(terrainAlphamap.layers)) {
        surfaceTypes.resize(terrainAlphamap.layers, 0);
    }
    const Collider* col = gameObject()->GetComponent<Collider>();
    frictions.assign(surfaceTypes.size(), 1.f);
    for (size_t i = 0; i < surfaceTypes.size(); ++i) {
        const GroundSurface* s = GroundSurfaceMaster::Find(surfaceTypes[i]);
        if (!s) continue;
        // A collider's dynamic friction of 0.6 counts as 1.2; without a collider, or for an
        // unknown type, the friction stays 1.
        frictions[i] = s->useColliderFriction ? (col ? col->material().dynamicFriction * 2.f : 1.f)
                                              : s->friction;
    }
}

int TerrainSurface::GetDominantSurfaceTypeAtPoint(Vector3 point) const {
    const TerrainWeights& m = terrainAlphamap;
    if (!m.valid() || surfaceTypes.empty()) return surfaceTypes.empty() ? 0 : surfaceTypes[0];
    // Points off the terrain read its nearest edge.
    const float u = Mathf::Clamp01((point.z - m.corner.z) / m.size.y);
    const float v = Mathf::Clamp01((point.x - m.corner.x) / m.size.x);
    const int row = static_cast<int>(std::floor(u * (m.rows - 1)));
    const int column = static_cast<int>(std::floor(v * (m.columns - 1)));
    int best = 0;
    float bestWeight = m.At(row, column, 0);
    for (int l = 1; l < m.layers; ++l) {
        const float w = m.At(row, column, l);
        // Strictly greater, so on a tie the lower layer wins.
        if (w > bestWeight) {
            best = l;
            bestWeight = w;
        }
    }
    return best < static_cast<int>(surfaceTypes.size()) ? surfaceTypes[best] : 0;
}

float TerrainSurface::GetFriction(int type) const {
    for (size_t i = 0; i < surfaceTypes.size() && i < frictions.size(); ++i) {
        if (surfaceTypes[i] == type) return frictions[i];
    }
    return 1.f;
}
