#pragma once

// Draws the mesh of the MeshFilter on the same object with this renderer's materials.

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;

protected:
    bool LocalBoxOnly(Bounds& local) const override;
    void WatchLocalBox() const override;

private:
    // The sibling MeshFilter, looked up once and again only after it is gone (culling asks
    // for the bounds of every renderer every frame).
    const MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
};
