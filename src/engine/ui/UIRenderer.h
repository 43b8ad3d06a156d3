#pragma once

// Draws every enabled canvas over the 3D view through the overlay batch: world-space canvases
// first (seen through their camera, farthest first), then overlays by sorting order, each
// tree parents first and siblings in order, canvas-group alpha applied and scroll-view masks
// clipping. Runs in the render phase just before the renderer draws the frame; headless
// runs build the same quads (tests read them back from the batch).

#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/UIMesh.h"

class Shadow;
class Texture2D;

class UIRenderer final : public EngineSystem {
public:
    UIRenderer();

    static UIRenderer& Get();

    void Render() override;

private:
    struct Projector;
    // Sends mesh_'s quads, moved by `offset` (local units) and, for a shadow, in its colour.
    void Emit(const Projector& project, const Matrix4x4& toWorld,
              const std::shared_ptr<Texture2D>& texture, const std::optional<Rect>& clip,
              float alpha, Vector3 offset, const Shadow* shadow);

    UIMesh mesh_;  // reused from graphic to graphic
};
