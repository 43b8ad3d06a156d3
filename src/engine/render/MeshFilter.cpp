#include "engine/render/MeshFilter.h"

#include <atomic>

#include "engine/render/Mesh.h"

namespace {
std::atomic<std::uint64_t> gWatchedFilterChanges{0};
}  // namespace

void MeshFilter::NoteChange() const {
    if (watched_) gWatchedFilterChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t MeshFilter::watchedChanges() { return gWatchedFilterChanges.load(std::memory_order_relaxed); }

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

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    owned_ = true;
    NoteChange();
}
