#pragma once

// Draws every enabled canvas over the 3D view through the overlay batch: world-space canvases
// first (seen through their camera, farthest first), then overlays by sorting order, each
// tree parents first and siblings in order, canvas-group alpha applied and scroll-view masks
// clipping. Runs in the render phase just before the renderer draws the frame; headless
// runs build the same quads (tests read them back from the batch).

#include "engine/core/EngineSystem.h"
#include "engine/ui/UIMesh.h"

class UIRenderer final : public EngineSystem {
public:
    UIRenderer();

    static UIRenderer& Get();

    void Render() override;

private:
    UIMesh mesh_;  // reused from graphic to graphic
};
