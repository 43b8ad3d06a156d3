#pragma once

// The ground of a Terrain: a grid of height samples over a rectangle and a splat map, the
// weights of each texture layer (meadow, field, rock, beach, street...) over the same
// rectangle. Local coordinates run from (0, 0) at the terrain's corner to `size` (x, z);
// heights are metres above the terrain's origin. Plain data: reading it costs nothing.
//
//   auto data = std::make_shared<TerrainData>();
//   data->SetSize({500, 500});
//   data->SetHeights(51, 51, heights);             // a sample every 10 m
//   data->SetLayers({{"Meadow", green}, {"Beach", sand}});
//   data->SetAlphamaps(100, 100, weights);         // 2 weights per texel, 5 m texels

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct TerrainLayer {
    std::string name;            // what surfaces call this ground
    Color color = Color::white;  // its tint where it lies (blended by the weights)
};

class TerrainData {
public:
    Vector2 size() const { return size_; }  // metres along x and z
    void SetSize(Vector2 s);

    // countX by countZ samples (two or more each), rows of x running along z; a wrong count
    // is logged and the old heights are kept.
    bool SetHeights(int countX, int countZ, std::vector<float> heights);
    int heightCountX() const { return countX_; }
    int heightCountZ() const { return countZ_; }
    // The sample at grid (x, z), clamped to the grid.
    float GetHeight(int x, int z) const;
    // Metres between samples along x and z.
    Vector2 cellSize() const;
    // The surface's height at a local point, on the same two triangles per cell that are
    // drawn and collided with (split from the cell's low-x, low-z corner to its far corner).
    float SampleHeight(float x, float z) const;

    void SetLayers(std::vector<TerrainLayer> layers);
    const std::vector<TerrainLayer>& layers() const { return layers_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // `width` (along x) by `height` (along z) texels, layerCount() weights each; a wrong count
    // is logged and the map left as it was.
    bool SetAlphamaps(int width, int height, std::vector<float> weights);
    int alphamapWidth() const { return mapW_; }
    int alphamapHeight() const { return mapH_; }
    const std::vector<float>& alphamaps() const { return weights_; }
    float GetAlphamap(int x, int z, int layer) const;  // 0 outside the map

    // The texel holding a local point (texel (i, j) covers the i-th and j-th equal strips of
    // the size), clamped to the map.
    void TexelAt(float x, float z, int& texelX, int& texelZ) const;
    // The layer with the greatest weight in a texel: the first on a tie, 0 when all are 0
    // or there is no map; -1 without layers.
    int DominantLayer(int texelX, int texelZ) const;
    int DominantLayerAt(float x, float z) const;
    // The weights at a local point, blended between texel centres (for drawing).
    void WeightsAt(float x, float z, std::vector<float>& out) const;

private:
    Vector2 size_{100, 100};
    int countX_ = 2, countZ_ = 2;
    std::vector<float> heights_ = std::vector<float>(4, 0.f);
    std::vector<TerrainLayer> layers_;
    int mapW_ = 0, mapH_ = 0;
    std::vector<float> weights_;
};
