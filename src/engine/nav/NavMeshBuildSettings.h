#pragma once

// What a bake assumes about the agents that will walk the mesh, and how finely it samples
// the world. Every value is part of the bake's content hash, so changing one re-bakes.

#include <cmath>

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // m; walls and edges are kept this far from the walkable area
    float agentHeight = 2.f;    // m; free height needed overhead
    float agentClimb = 0.4f;    // m; the highest step walked up or down
    float agentSlope = 45.f;    // degrees; the steepest walkable slope
    float voxelSize = 0.25f;    // m; horizontal sampling cell (finer is slower, more exact)
    float voxelHeight = 0.1f;   // m; vertical sampling cell (climb is rounded down to it)
    int tileSize = 128;         // cells along a tile's side: 32 m with the default voxel
    float minRegionArea = 2.f;  // m²; walkable islands smaller than this are dropped

    // Side of one square tile of the world's tile grid, metres.
    float tileWorldSize() const { return voxelSize * static_cast<float>(tileSize); }

    // Finite and in range: radius 0..10, height 0.1..50, climb 0..height, slope 0..89,
    // voxel 0.02..4 m, voxel height 0.01..2 m, tile 16..1024 cells.
    bool IsValid() const {
        auto in = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
        return in(agentRadius, 0.f, 10.f) && in(agentHeight, 0.1f, 50.f) &&
               in(agentClimb, 0.f, agentHeight) && in(agentSlope, 0.f, 89.f) &&
               in(voxelSize, 0.02f, 4.f) && in(voxelHeight, 0.01f, 2.f) &&
               tileSize >= 16 && tileSize <= 1024 && in(minRegionArea, 0.f, 1e6f);
    }
};
