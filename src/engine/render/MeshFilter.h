#pragma once

// Holds the mesh a MeshRenderer on the same object draws. `sharedMesh` may be shared by many
// objects; `mesh()` gives this object its own copy on first use, for deforming one object
// without touching the others.

#include <memory>

#include "engine/core/Component.h"

class Mesh;

class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    // A copy shares the mesh until it asks for its own: two copies of a dented car never
    // dent each other's working mesh.
    MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_), owned_(false) {}

    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    // The shared mesh, borrowed for the length of a call (no share taken, no copy made).
    const Mesh* sharedMeshView() const { return mesh_.get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    // This object's own mesh (copied from the shared one on first use; empty if none).
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> m);

    // Once watched (a still renderer's box was made from its mesh), handing it another
    // mesh or destroying it tells this context's render system which object it was on.
    void WatchChanges() const { watched_ = true; }

protected:
    void OnDestroy() override { NoteChange(); }

private:
    void NoteChange() const;

    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
    mutable bool watched_ = false;  // a copy starts unwatched
};
