#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

// The bake waits for Start, so that every object the scene's builder made is there; a copy
// made by Instantiate shares the bake and adds it again.

void NavMeshSurface::Start() {
    if (!data_) BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
    if (data_ && !instance_.valid()) instance_.id = NavMesh::AddNavMeshData(data_).id;
}

void NavMeshSurface::OnDisable() { NavMesh::RemoveNavMeshData(instance_); }

void NavMeshSurface::BuildNavMesh() {
    const auto sources = NavMeshBuilder::CollectSources(gameObject()->scene());
    data_ = useCache ? NavMeshBuilder::BuildCached(settings, sources) : NavMeshBuilder::Build(settings, sources);
    NavMesh::RemoveNavMeshData(instance_);
    if (data_ && isActiveAndEnabled()) instance_.id = NavMesh::AddNavMeshData(data_).id;
}
