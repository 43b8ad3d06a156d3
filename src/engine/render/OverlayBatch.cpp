#include "engine/render/OverlayBatch.h"

#include "engine/core/Engine.h"

namespace {

struct OverlayState {
    std::vector<OverlayQuad> pending;
    std::vector<OverlayQuad> last;
};

ContextLocal<OverlayState> gOverlay;

}  // namespace

void OverlayBatch::AddQuad(const OverlayQuad& quad) { gOverlay.get().pending.push_back(quad); }

void OverlayBatch::AddRect(const Rect& r, Color color, std::shared_ptr<Texture2D> texture,
                           const Rect& uv, std::optional<Rect> clip) {
    const Color32 c = color;
    OverlayQuad q;
    q.corners = {{
        {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, c},
        {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, c},
        {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c},
        {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, c},
    }};
    q.texture = std::move(texture);
    q.clip = clip;
    gOverlay.get().pending.push_back(std::move(q));
}

const std::vector<OverlayQuad>& OverlayBatch::pending() { return gOverlay.get().pending; }

const std::vector<OverlayQuad>& OverlayBatch::lastFrame() { return gOverlay.get().last; }

const std::vector<OverlayQuad>& OverlayBatch::TakeFrame() {
    OverlayState& s = gOverlay.get();
    s.last.swap(s.pending);
    s.pending.clear();
    return s.last;
}
