#include "engine/render/OverlayBatch.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

struct OverlayState {
    std::vector<OverlayQuad> pending;
    std::vector<OverlayQuad> last;
    bool systemReady = false;
};

ContextLocal<OverlayState> gOverlay;

// The render system empties the queue each frame, so it must exist once anything is queued.
OverlayState& Queue() {
    OverlayState& s = gOverlay.get();
    if (!s.systemReady) {
        RenderSystem::Get();
        s.systemReady = true;
    }
    return s;
}

}  // namespace

void OverlayBatch::AddQuad(const OverlayQuad& quad) { Queue().pending.push_back(quad); }

void OverlayBatch::AddQuads(std::span<const OverlayQuad> quads) {
    if (quads.empty()) return;
    std::vector<OverlayQuad>& pending = Queue().pending;
    pending.insert(pending.end(), quads.begin(), quads.end());
}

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
    Queue().pending.push_back(std::move(q));
}

const std::vector<OverlayQuad>& OverlayBatch::pending() { return gOverlay.get().pending; }

const std::vector<OverlayQuad>& OverlayBatch::lastFrame() { return gOverlay.get().last; }

const std::vector<OverlayQuad>& OverlayBatch::TakeFrame() {
    OverlayState& s = gOverlay.get();
    s.last.swap(s.pending);
    s.pending.clear();
    return s.last;
}
