#pragma once

// Flat quads drawn over the 3D view, for the user interface and for textures drawn in screen
// rectangles. Positions are screen pixels with the origin at the BOTTOM-LEFT (y up), as
// Screen and touch positions are. Each quad has four corners with their own texture
// coordinate and colour (straight alpha, blended over what is below), an optional texture
// (none: plain colour) and an optional clip rectangle in the same pixels (parts outside are
// not drawn). Quads are drawn in the order they were added, after every camera's 3D view
// and before the frame is captured for a screenshot.
//
// When to add: any time in the frame before rendering, e.g. from an EngineSystem's Render()
// with an order below RenderSystem::kOrder, or from LateUpdate. The queue is drawn and
// emptied once per frame (also in headless runs, where nothing is drawn, so the same code
// runs); `lastFrame()` keeps what the last frame held, for tests.
//
//   OverlayBatch::AddRect({10, 10, 200, 40}, Color(0, 0, 0, 0.5f));            // a dark panel
//   OverlayBatch::AddRect({20, 15, 32, 32}, Color::white, icon, {0, 0, 1, 1});  // a textured icon

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class Texture2D;

struct OverlayVertex {
    Vector2 position;  // screen pixels, bottom-left origin
    Vector2 uv;        // texture coordinates, (0, 0) the texture's bottom-left
    Color32 color{255, 255, 255, 255};
};

struct OverlayQuad {
    // Corners in order around the quad: bottom-left, top-left, top-right, bottom-right for
    // an upright rectangle (any order around the edge works; both faces are drawn).
    std::array<OverlayVertex, 4> corners;
    std::shared_ptr<Texture2D> texture;  // null: colour only
    std::optional<Rect> clip;            // screen pixels; none: the whole screen
    bool clipRound = false;              // to the ellipse inside `clip`
};

class OverlayBatch {
public:
    static void AddQuad(const OverlayQuad& quad);
    // The same for each quad in turn.
    static void AddQuads(std::span<const OverlayQuad> quads);
    // A run of quads its maker keeps from frame to frame (a standing canvas's), queued by
    // reference in its place among the quads added around it: nothing is copied unless the
    // frame is read back whole (pending(), lastFrame(), a device drawing it). The run must
    // not change once handed over; a changed run is a new one.
    static void AddKept(std::shared_ptr<const std::vector<OverlayQuad>> quads);
    // An upright rectangle with one colour; uv is the part of the texture to show.
    static void AddRect(const Rect& rect, Color color, std::shared_ptr<Texture2D> texture = nullptr,
                        const Rect& uv = Rect(0, 0, 1, 1), std::optional<Rect> clip = std::nullopt);

    // What has been added so far this frame, laid out in one list when asked.
    static const std::vector<OverlayQuad>& pending();
    // What the last rendered frame drew (or would have drawn, headless), laid out in one
    // list when asked.
    static const std::vector<OverlayQuad>& lastFrame();

    // For the render system: moves the queue to lastFrame.
    static void TakeFrame();
};
