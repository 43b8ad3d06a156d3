#pragma once

// The quads one graphic draws, built in its rectangle's local units (relative to the pivot)
// and turned into screen pixels by the UI renderer. Every shape is made of quads of four
// corners (lower-left, upper-left, upper-right, lower-right, or any convex order); a
// triangle repeats its last corner.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct UIVertex {
    Vector3 position;
    Color color = Color::white;
    Vector2 uv;
};

class UIMesh {
public:
    void Clear() { vertices_.clear(); }
    bool empty() const { return vertices_.empty(); }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    std::vector<UIVertex>& vertices() { return vertices_; }

    void AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d) {
        vertices_.insert(vertices_.end(), {a, b, c, d});
    }
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
        AddQuad(a, b, c, c);
    }
    // An axis-aligned rectangle with its texture coordinates (uv.x, uv.y is the lower left).
    void AddRect(const Rect& r, const Rect& uv, const Color& color) {
        AddQuad({{r.xMin(), r.yMin(), 0.f}, color, {uv.xMin(), uv.yMin()}},
                {{r.xMin(), r.yMax(), 0.f}, color, {uv.xMin(), uv.yMax()}},
                {{r.xMax(), r.yMax(), 0.f}, color, {uv.xMax(), uv.yMax()}},
                {{r.xMax(), r.yMin(), 0.f}, color, {uv.xMax(), uv.yMin()}});
    }

    // Text glyphs ask for their quads to land on whole screen pixels, so that a glyph baked
    // at its drawn size is copied texel for pixel and stays sharp.
    bool snapToPixels = false;

private:
    std::vector<UIVertex> vertices_;
};
