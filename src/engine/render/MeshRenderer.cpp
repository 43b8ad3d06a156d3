/*
 * Turns the sibling filter's mesh into draw items and culling boxes. Each method starts at
 * Filter() and gives up quietly when there is no filter. The box is the mesh's stored one, so it
 * is only as fresh as the mesh's last bounds update.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"

const MeshFilter* MeshRenderer::Filter() const {
    if (const MeshFilter* f = filter_.get()) return f;
    // A failed search is not remembered, so a filter added later is found on the next call.
    MeshFilter* found = GetComponent<MeshFilter>();
    filter_ = found;
    return found;
}

void MeshRenderer::CollectDraws(const Camera& camera, int /*viewIndex*/, std::vector<DrawItem>& out) {
    const MeshFilter* filter = Filter();
    if (!filter || !filter->sharedMesh()) return;
    EmitMesh(*filter->sharedMesh(), transform()->localToWorldMatrix(), camera, out);
}

bool MeshRenderer::LocalBoxOnly(Bounds& local) const {
    const MeshFilter* filter = Filter();
    if (!filter) return false;
    const Mesh* mesh = filter->sharedMeshView();
    if (!mesh || mesh->vertexCount() == 0) return false;
    local = mesh->bounds();
    return true;
}

void MeshRenderer::WatchLocalBox() const {
    const MeshFilter* filter = Filter();
    if (!filter) return;
    // The box can change through a swapped mesh or through edits to the current one, so both are
    // watched. The filter comes first, so even an empty one reports a mesh it gets later.
    filter->WatchChanges();
    if (const Mesh* mesh = filter->sharedMeshView()) mesh->WatchEdits();
}

bool MeshRenderer::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    const MeshFilter* filter = Filter();
    if (!filter) return false;
    // Culling asks every frame for every renderer: read the mesh without taking a share.
    const Mesh* mesh = filter->sharedMeshView();
    if (!mesh || mesh->vertexCount() == 0) return false;
    local = mesh->bounds();
    toWorld = transform()->localToWorldMatrix();
    return true;
}
