/*
 * Swaps the mesh an object draws, with owned_ deciding whether mesh() must copy first; each swap
 * reports through NoteChange, which stays silent until the filter is watched.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

void MeshFilter::NoteChange() const {
    if (!watched_) return;
    if (auto* rs = Engine::Get().FindService<RenderSystem>()) rs->FilterChanged(transform());
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    owned_ = false;
    NoteChange();
}

Mesh* MeshFilter::mesh() {
    if (!owned_) {
        auto copy = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        if (mesh_) copy->name = mesh_->name + " Instance";
        mesh_ = std::move(copy);
        owned_ = true;
        NoteChange();
    }
    return mesh_.get();
}

// Counts as owned, so mesh() returns this very mesh without copying.
void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    owned_ = true;
    NoteChange();
}
