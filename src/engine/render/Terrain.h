#pragma once

// A height-field ground: draws its TerrainData in square chunks (child objects, each culled
// on its own) tinted by the layers' splat weights, collides through one MeshCollider on its
// own object, and answers what lies under a point: the height, and the dominant texture layer
// that tyres and footsteps ask for. The terrain sits at its transform's position; keep the
// object unrotated and unscaled. Cells whose corners all lie below `dropBelow` are left out
// of both the drawing and the collider (the seabed takes over there).
//
//   auto* t = go->AddComponent<Terrain>();
//   t->material = groundMaterial;
//   t->SetTerrainData(data);                    // builds the chunks and the collider
//   t->GetDominantLayerName(wheelContact);      // "Beach"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/TerrainData.h"

class GameObject;
class Material;
class MeshCollider;

class Terrain final : public Behaviour {
public:
    std::shared_ptr<Material> material;  // shared by every chunk; vertex colours carry the layers
    float uvMetres = 8.f;                // the material's texture repeats every this many metres
    float dropBelow = -std::numeric_limits<float>::infinity();
    int chunkCells = 64;                 // cells along each side of a drawn chunk
    bool castShadows = true;
    bool collide = true;                 // builds the MeshCollider with SetTerrainData

    // Finer ground along one height (a coast's waterline): cells whose corners come within
    // `band` metres of `level` are split `split` x `split`, their inner points following
    // `height` (local x and z in, metres above the origin out) while their edges stay the
    // straight lines the plain cells beside them have, so nothing cracks. Drawn, collided
    // with and sampled alike; the splat map is not refined.
    struct Refinement {
        float level = 0.f;
        float band = 2.f;
        int split = 4;
        std::function<float(float x, float z)> height;
    };
    std::optional<Refinement> refinement;

    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    // Takes the data and rebuilds the chunks and the collider from it (call again after
    // changing the data).
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    void Rebuild();

    // World position of the terrain's corner.
    Vector3 GetPosition() const;
    // Whether a world point lies over the terrain's rectangle.
    bool Covers(Vector3 worldPos) const;
    // World height of the ground under a world point (clamped to the edge outside).
    float SampleHeight(Vector3 worldPos) const;
    // The dominant layer under a world point (clamped to the edge outside); -1 without data
    // or layers.
    int GetDominantLayer(Vector3 worldPos) const;
    // That layer's name; empty when there is none.
    std::string GetDominantLayerName(Vector3 worldPos) const;

    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    MeshCollider* collider() const;

    // The enabled terrains of this context, in the order they were switched on.
    static const std::vector<Terrain*>& activeTerrains();
    // The first of them that covers `worldPos`; null when none does.
    static Terrain* At(Vector3 worldPos);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildChunks();
    void BuildCollider();
    bool CellKept(int i, int j) const;
    // How many times cell (i, j) is split each way: 1 for a plain cell.
    int Splits(int i, int j) const;
    // Local height of point (a, b) of cell (i, j)'s n x n split grid.
    float SplitHeight(int i, int j, int n, int a, int b) const;
    Vector2 Local(Vector3 worldPos) const;

    std::shared_ptr<TerrainData> data_;
    std::vector<Ref<GameObject>> chunks_;
};
