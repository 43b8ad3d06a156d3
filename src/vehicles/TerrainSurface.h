#pragma once

// Tells wheels which ground kind a terrain has under a point: each texture layer of the
// terrain maps to a type of the scene's surface table, and the layer weighing most at the
// point wins. Sits on the Terrain's object (which carries its collider) and reads the weight
// map once when it begins.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// A terrain's placement and texture-weight map as the lookup needs them: `weights` holds
// `layers` values per texel, texels row by row with the first index along z and the second
// along x, `rows` × `columns` texels over `size` (x, z metres) from `corner`.
struct TerrainWeights {
    Vector3 corner;
    Vector2 size{1, 1};
    int rows = 0;     // along z
    int columns = 0;  // along x
    int layers = 0;
    std::vector<float> weights;

    float At(int row, int column, int layer) const {
        return weights[(static_cast<size_t>(row) * columns + column) * layers + layer];
    }
    bool valid() const {
        return rows > 0 && columns > 0 && layers > 0 &&
               weights.size() == static_cast<size_t>(rows) * columns * layers;
    }
};

class TerrainSurface final : public Behaviour {
public:
    static constexpr int executionOrder = 75;  // after the surface table, before any wheel

    TerrainWeights terrainAlphamap;  // read from the terrain when it begins
    std::vector<int> surfaceTypes;   // one surface type per texture layer
    std::vector<float> frictions;    // per layer, set when it begins

    // Reads the map and works out each layer's friction from the surface table.
    void ReadTerrain();
    int GetDominantSurfaceTypeAtPoint(Vector3 point) const;
    // The friction of the first layer of `type`; 1 when no layer has it.
    float GetFriction(int type) const;

protected:
    void Start() override { ReadTerrain(); }
};
