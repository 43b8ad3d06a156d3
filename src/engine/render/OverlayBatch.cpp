/*
 * Queues flat quads for the frame being built and keeps the previous frame for reading back. Every
 * add goes through Queue(), which makes sure the render system exists and drops any laid-out list
 * before the queue grows. Reads go through Whole(), which merges loose quads and kept runs in the
 * order they were added. TakeFrame() ends the cycle: the queue becomes the last frame and an
 * emptied one takes its place.
 */
#include "engine/render/OverlayBatch.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace {

// One frame's queue: quads added one by one, and kept runs, each queued before the loose quad
// that was next when it came. Laid out in one list only when someone reads it whole.
struct Frame {
    std::vector<OverlayQuad> loose;
    struct Run {
        std::size_t at;  // loose quads before it
        std::shared_ptr<const std::vector<OverlayQuad>> quads;
    };
    std::vector<Run> runs;
    std::vector<OverlayQuad> whole;
    bool laidOut = false;

    void Changed() {
        if (!laidOut) return;
        laidOut = false;
        whole.clear();
    }
    void Clear() {
        loose.clear();
        runs.clear();
        Changed();
    }
    const std::vector<OverlayQuad>& Whole() {
        if (laidOut) return whole;
        // With no runs the loose list already is the whole frame, so it is returned without a copy
        // and `laidOut` stays false.
        if (runs.empty()) return loose;
        whole.clear();
        std::size_t next = 0;
        // Loose A, run K, loose B gives K an `at` of 1 and the list A, K, B. Runs with equal `at`
        // follow each other, as the loose span between them is empty.
        for (const Run& r : runs) {
            whole.insert(whole.end(), loose.begin() + static_cast<std::ptrdiff_t>(next),
                         loose.begin() + static_cast<std::ptrdiff_t>(r.at));
            whole.insert(whole.end(), r.quads->begin(), r.quads->end());
            next = r.at;
        }
        whole.insert(whole.end(), loose.begin() + static_cast<std::ptrdiff_t>(next), loose.end());
        laidOut = true;
        return whole;
    }
};

struct OverlayState {
    Frame pending;
    Frame last;
    bool systemReady = false;
};

ContextLocal<OverlayState> gOverlay;

// The render system empties the queue each frame, so it must exist once anything is queued.
Frame& Queue() {
    OverlayState& s = gOverlay.get();
    if (!s.systemReady) {
        RenderSystem::Get();
        s.systemReady = true;
    }
    s.pending.Changed();
    return s.pending;
}

}  // namespace

void OverlayBatch::AddQuad(const OverlayQuad& quad) { Queue().loose.push_back(quad); }

void OverlayBatch::AddQuads(std::span<const OverlayQuad> quads) {
    if (quads.empty()) return;
    std::vector<OverlayQuad>& loose = Queue().loose;
    loose.insert(loose.end(), quads.begin(), quads.end());
}

void OverlayBatch::AddKept(std::shared_ptr<const std::vector<OverlayQuad>> quads) {
    // Null and empty runs leave before Queue(), so they neither start the render system nor
    // discard a laid-out list.
    if (!quads || quads->empty()) return;
    Frame& f = Queue();
    f.runs.push_back({f.loose.size(), std::move(quads)});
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
    Queue().loose.push_back(std::move(q));
}

const std::vector<OverlayQuad>& OverlayBatch::pending() { return gOverlay.get().pending.Whole(); }

const std::vector<OverlayQuad>& OverlayBatch::lastFrame() { return gOverlay.get().last.Whole(); }

void OverlayBatch::TakeFrame() {
    OverlayState& s = gOverlay.get();
    // Swapping first hands the old last frame's buffers to the new queue; Clear() then empties
    // them and lets go of its runs.
    std::swap(s.last, s.pending);
    s.pending.Clear();
}
