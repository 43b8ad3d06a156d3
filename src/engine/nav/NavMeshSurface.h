#pragma once

// Bakes the navigation mesh of the scene it is placed in (its static colliders and walkable
// geometry, from the cache when the content has not changed) when the scene starts, and adds
// it to the running mesh; takes it out again when switched off or when its scene unloads. One
// per scene: the world and each streamed sub-scene bring their own tiles this way.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshDataInstance.h"
#include "engine/physics/ResetOnCopy.h"

class NavMeshData;

class NavMeshSurface final : public Behaviour {
public:
    NavMeshBuildSettings settings;
    bool useCache = true;   // look the bake up in the data folder before baking

    // Bakes now (or loads from the cache) and swaps the result in for the current tiles.
    void BuildNavMesh();
    // The data in use; null before the first bake.
    const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }
    bool isAdded() const { return instance_.valid(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<NavMeshData> data_;
    ResetOnCopy<NavMeshDataInstance> instance_;
};
