#pragma once

// Draws the mesh of the MeshFilter on the same object with this renderer's materials.

#include "engine/render/Renderer.h"

class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    void CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) override;
    bool LocalBounds(Bounds& local, Matrix4x4& toWorld) const override;
};
