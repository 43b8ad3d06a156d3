#pragma once

// Bakes navigation meshes on Recast: triangles in, Detour tiles out, one tile per square of
// the world's tile grid that any source touches. Tiles bake in parallel and come out the
// same whatever the thread count. The cached form looks the bake up in the data folder by
// its content hash first and stores a fresh bake there.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"

class NavMeshData;

class NavMeshBuilder {
public:
    // Null (and logged) for invalid settings; an empty bake when no triangle is walkable.
    static std::shared_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                              std::span<const NavMeshBuildSource> sources);
    // Build, with the cache: a good cached bake is loaded, a bad one is logged and re-baked.
    static std::shared_ptr<NavMeshData> BuildCached(const NavMeshBuildSettings& settings,
                                                    std::span<const NavMeshBuildSource> sources);

    // Hash of everything a bake depends on (format, settings, every vertex, index and area).
    static std::uint64_t ContentHash(const NavMeshBuildSettings& settings,
                                     std::span<const NavMeshBuildSource> sources);

    // The geometry of a scene's active objects, in creation order: static colliders (those
    // with no Rigidbody), and enabled NavMeshGeometry; NavMeshModifier on an object or a
    // parent overrides the area or leaves the object out. Triggers never count.
    static std::vector<NavMeshBuildSource> CollectSources(Scene scene);
};
