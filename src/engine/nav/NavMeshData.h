#pragma once

// A baked navigation mesh: the tiles of one bake (a whole scene or a streamed sub-scene) on
// the world's tile grid, with the settings and the content hash it was baked from. Added to
// the running mesh with NavMesh::AddNavMeshData; saved to and loaded from the cache file
// format ("KNAV": header, then one record per tile, checked end to end on load).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuildSettings.h"

class NavMeshData {
public:
    struct Tile {
        int x = 0;  // tile column: world x / tile size, rounded down
        int z = 0;  // tile row: world z / tile size, rounded down
        std::vector<std::uint8_t> bytes;  // one Detour tile, as the builder made it
    };

    // Limits of the running mesh's polygon ids: a bake's tile with more polygons is dropped
    // (and logged) by the builder; the running mesh holds at most this many tiles.
    static constexpr int kMaxPolysPerTile = 1024;
    static constexpr int kMaxTiles = 4096;

    NavMeshBuildSettings settings;
    std::uint64_t contentHash = 0;  // of the settings and the sources; the cache key
    Bounds sourceBounds;            // around every source triangle, world space
    std::vector<Tile> tiles;

    // The cache file bytes.
    std::vector<std::uint8_t> Serialize() const;
    // Reads cache file bytes, trusting nothing: the header, the sizes, the payload checksum,
    // the key and every tile's own structure must all check out. Null with the reason in
    // `error` otherwise.
    static std::shared_ptr<NavMeshData> Deserialize(std::span<const std::uint8_t> bytes,
                                                    const NavMeshBuildSettings& settings,
                                                    std::uint64_t expectedHash, std::string& error);

    // A tile's bytes are a Detour tile of this bake, safe to hand to Detour (which reads a tile
    // in place and trusts it): sizes agree with the counts, every index is in range, the grid
    // position and agent values match, every corner lies in the tile, and the polygons are
    // laid out as Detour's walks assume. Empty when fine, else why not.
    std::string CheckTile(const Tile& tile) const;
};
