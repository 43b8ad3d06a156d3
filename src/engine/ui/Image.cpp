/*
 * Builds the triangles for a sprite or plain rectangle and remembers what they were built from, so
 * that an unchanged mesh can be reused. PopulateMesh records the inputs, a stamp of change
 * counters and a version number in kept_, then hands over to the Add method for the image type.
 * KeptMeshVersion later answers whether that number still stands, trying the cheap stamp before
 * the full inputs. The setters feed this by counting in version(), so a new setting that affects
 * the quads has to bump the version and also reach MeshInputs.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/anim/PropertyTable.h"
#include "engine/math/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeptMeshVersions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMesh.h"

namespace {

// Finds the texture coordinate from where p lies in r. A quarter of the way across, with uv
// starting at 0.5 and 0.5 wide, u becomes 0.625. A rectangle without width or height maps to the
// start of uv instead of dividing by zero.
UIVertex Vert(Vector2 p, const Rect& r, const Rect& uv, const Color& c) {
    const float u = r.width != 0.f ? (p.x - r.x) / r.width : 0.f;
    const float v = r.height != 0.f ? (p.y - r.y) / r.height : 0.f;
    return {{p.x, p.y, 0.f}, c, {uv.x + u * uv.width, uv.y + v * uv.height}};
}

// Where a ray from `c` (inside or on the edge of r) at `deg` degrees leaves the rectangle.
Vector2 ExitPoint(Vector2 c, float deg, const Rect& r) {
    const float rad = deg * Mathf::Deg2Rad;
    const Vector2 d{std::cos(rad), std::sin(rad)};
    // The nearest side the ray is heading for wins. From the centre of a 100 by 50 rectangle, 0
    // degrees gives t = 50 and 90 degrees gives 25. Sides almost parallel to the ray are passed
    // over, as the division would blow up.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    // Rounding can put c a hair outside r and make t negative; the ray then ends at c itself.
    return c + d * std::max(t, 0.f);
}

// The part of r inside the sector from `start` through `sweep` degrees (negative sweeps
// clockwise) around c, as a fan of triangles.
void AddSector(UIMesh& mesh, Vector2 c, float start, float sweep, const Rect& r, const Rect& uv,
               const Color& col) {
    if (std::fabs(sweep) < 1e-4f) return;
    const float dir = sweep < 0.f ? -1.f : 1.f;
    const float span = std::fabs(sweep);
    struct Corner {
        float along;
        Vector2 p;
    };
    // The rectangle's corners that fall inside the sector. Without them the fan would cut straight
    // across from one exit point to the next.
    std::vector<Corner> corners;
    for (Vector2 p : {r.min(), Vector2{r.xMin(), r.yMax()}, r.max(), Vector2{r.xMax(), r.yMin()}}) {
        const Vector2 d = p - c;
        if (d.sqrMagnitude() < 1e-8f) continue;  // the centre itself (a corner origin)
        const float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Degrees from the start, measured in the sweep's direction. With start 90 going
        // clockwise, a corner at 45 is 45 along, while one at 135 wraps to 315 and lies outside a
        // span of 90.
        const float along = Mathf::Repeat((deg - start) * dir, 360.f);
        // Corners on the two bounding rays are left out because ExitPoint already supplies them;
        // adding them again would make triangles with no area.
        if (along > 1e-3f && along < span - 1e-3f) corners.push_back({along, p});
    }
    // The rim has to run in sweep order, or the triangles of the fan would overlap.
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.along < b.along; });
    std::vector<Vector2> rim{ExitPoint(c, start, r)};
    for (const Corner& k : corners) rim.push_back(k.p);
    rim.push_back(ExitPoint(c, start + sweep, r));
    const UIVertex centre = Vert(c, r, uv, col);
    // Neighbouring rim points share a triangle with the centre. A full quarter turn from a corner
    // of a square has three rim points and so two triangles.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        mesh.AddTriangle(centre, Vert(rim[i], r, uv, col), Vert(rim[i + 1], r, uv, col));
    }
}

// Copies the axis-aligned quads of `from` (as AddRect makes them) into `to`, trimmed to
// lo..hi along `axis`, texture coordinates trimmed with them.
void CutQuads(const UIMesh& from, UIMesh& to, int axis, float lo, float hi) {
    const auto& v = from.vertices();
    // Reads the vertices in fours, so the source may hold nothing but quads.
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        UIVertex corner[4] = {v[q], v[q + 1], v[q + 2], v[q + 3]};
        // Corners 0 and 2 are opposite each other, the low and the high one, so they give the
        // quad's extent on either axis.
        const float a = corner[0].position[axis];
        const float b = corner[2].position[axis];
        // Drops quads outside the range and those with no extent, which would divide by zero
        // below.
        if (b <= lo || a >= hi || b - a <= 0.f) continue;
        const float ua = corner[0].uv[axis], ub = corner[2].uv[axis];
        const float na = std::max(a, lo), nb = std::min(b, hi);
        // The cut as fractions of the quad. For one from 0 to 10 cut at 4, tb is 0.4, and texture
        // coordinates 0.2 to 0.6 then end at 0.36.
        const float ta = (na - a) / (b - a), tb = (nb - a) / (b - a);
        for (UIVertex& k : corner) {
            // Tells the two low corners from the two high ones before the position is overwritten.
            const bool atStart = std::fabs(k.position[axis] - a) < 1e-6f;
            k.position[axis] = atStart ? na : nb;
            k.uv[axis] = ua + (ub - ua) * (atStart ? ta : tb);
        }
        to.AddQuad(corner[0], corner[1], corner[2], corner[3]);
    }
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Compares the pointers. A change inside the sprite already held shows in its own version(),
    // which the stamp carries.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    BumpVersion();
    // A new sprite is a new mesh even where it looks the same: its texture may be another
    // (and the old sprite's address may come back as the new one).
    kept_.valid = false;
}
void Image::SetType(Type t) { if (AssignBits(imageType_, t)) BumpVersion(); }
void Image::SetPreserveAspect(bool on) { if (AssignBits(preserveAspect_, on)) BumpVersion(); }
void Image::SetFillCenter(bool on) { if (AssignBits(fillCenter_, on)) BumpVersion(); }
void Image::SetFillMethod(FillMethod m) { if (AssignBits(fillMethod_, m)) BumpVersion(); }
// Stored as given and clamped in AddFilled, so 1.3 reads back as 1.3 but draws as full.
void Image::SetFillAmount(float amount) { if (AssignBits(fillAmount_, amount)) BumpVersion(); }
void Image::SetFillClockwise(bool on) { if (AssignBits(fillClockwise_, on)) BumpVersion(); }
void Image::SetFillOrigin(int origin) { if (AssignBits(fillOrigin_, origin)) BumpVersion(); }
void Image::SetPixelsPerUnitMultiplier(float m) { if (AssignBits(pixelsPerUnitMultiplier_, m)) BumpVersion(); }

const std::shared_ptr<Texture2D>& Image::mainTexture() const {
    return sprite_ ? sprite_->texture() : Graphic::mainTexture();
}

// Local units covered by one sprite pixel: a reference of 100 and a sprite of 50 pixels per unit
// give 2, and a multiplier of 2 brings that to 1. The floor of 0.01 keeps a zero or negative
// multiplier from reaching the division.
float Image::UnitsPerSpritePixel() const {
    if (!sprite_) return 1.f;
    const Canvas* root = rootCanvasKept();
    const float reference = root ? root->referencePixelsPerUnit : 100.f;
    const float ppu = sprite_->pixelsPerUnit() * std::max(pixelsPerUnitMultiplier_, 0.01f);
    return ppu > 0.f ? reference / ppu : 1.f;
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    const Vector2 size = sprite_->size() * UnitsPerSpritePixel();
    RectTransform* rt = rectTransform();
    // With both anchors on one point, sizeDelta is the whole size and no longer an addition to a
    // stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    const bool keepsShape = imageType_ == Type::Simple || imageType_ == Type::Filled;
    if (!preserveAspect_ || !keepsShape || !sprite_ || sprite_->rect().height <= 0.f) return r;
    const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    // A rectangle without height takes the sprite's aspect, which avoids the division and leads to
    // the second branch with width 0.
    const float rectAspect = r.height > 0.f ? r.width / r.height : spriteAspect;
    const Vector2 pivot = rectTransform()->pivot();
    // The sprite is the wider shape, so the width stays and the height shrinks. A 2:1 sprite in a
    // 100 by 100 rectangle becomes 50 high, and a pivot of 0.5 leaves 25 below it. The pivot
    // shares out the slack, so a pivot of 0 keeps the lower edge in place.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// A value the quads depend on but which is absent here could change while KeptMeshVersion still
// vouches for the old mesh.
Image::MeshInputs Image::Inputs() const {
    MeshInputs in;
    std::memset(&in, 0, sizeof in);  // padding too, as the inputs are compared bit by bit
    in.sprite = sprite_.get();
    if (sprite_) {
        in.spriteRect = sprite_->rect();
        in.border = sprite_->border();
    }
    in.uv = sprite_ ? sprite_->uvRect() : Rect(0, 0, 1, 1);
    in.drawingRect = DrawingRect();
    in.color = drawColor();
    in.unitsPerSpritePixel = UnitsPerSpritePixel();
    in.fillAmount = fillAmount_;
    in.type = static_cast<std::int32_t>(imageType_);
    in.fillMethod = static_cast<std::int32_t>(fillMethod_);
    in.fillOrigin = fillOrigin_;
    in.preserveAspect = preserveAspect_;
    in.fillCenter = fillCenter_;
    in.fillClockwise = fillClockwise_;
    return in;
}

// Without a sprite the last two fields stay 0, which is what StampHolds expects in that case.
Image::Stamp Image::TakeStamp() const {
    Stamp s;
    s.graphic = version();
    s.shapes = RectTransform::shapeChanges();
    s.hierarchy = Transform::hierarchyChanges();
    if (sprite_) {
        // Only a sprite's pixels are measured against the canvas's reference.
        s.sprite = sprite_->version();
        s.referencePixelsPerUnit = ReferencePixelsPerUnitBits();
    }
    return s;
}

// Uses the same fallback of 100 as UnitsPerSpritePixel; the two have to agree, or the stamp would
// follow a different scale from the one drawn.
std::uint32_t Image::ReferencePixelsPerUnitBits() const {
    const Canvas* root = rootCanvasKept();
    return std::bit_cast<std::uint32_t>(root ? root->referencePixelsPerUnit : 100.f);
}

bool Image::StampHolds() const {
    const Stamp& k = kept_.stamp;
    // The shape and hierarchy counts are shared by the whole program, so a change to an unrelated
    // object fails the stamp too. That costs a comparison of the inputs, not a new mesh.
    if (k.graphic != version() || k.shapes != RectTransform::shapeChanges() ||
        k.hierarchy != Transform::hierarchyChanges()) {
        return false;
    }
    if (!sprite_) return k.sprite == 0 && k.referencePixelsPerUnit == 0;
    return k.sprite == sprite_->version() && k.referencePixelsPerUnit == ReferencePixelsPerUnitBits();
}

// Gives the number of the kept mesh, or 0 when it no longer stands. A result of 0 leaves kept_ as
// it is; PopulateMesh brings it up to date.
std::uint64_t Image::KeptMeshVersion() const {
    if (!kept_.valid) return 0;
    // While the stamp holds, every input but a fading tint is as it was: the setters, the
    // rectangles' shapes and the tree count every change to them.
    if (StampHolds()) {
        // A moving tint changes the colour without counting in version(), so the colour is then
        // compared by itself.
        return !tintMoving() || SameBits(kept_.inputs.color, drawColor()) ? kept_.version : 0;
    }
    // The counters moved, perhaps for another object. If the inputs are still the same to the bit,
    // the newer stamp is stored so the next call can take the short way again.
    const Stamp stamp = TakeStamp();
    if (!SameBits(kept_.inputs, Inputs())) return 0;
    kept_.stamp = stamp;
    return kept_.version;
}

void Image::PopulateMesh(UIMesh& mesh) const {
    // Taken before the inputs are read, so a counter that moves in between leaves an outdated
    // stamp and a further check, not a stale mesh that passes for current.
    const Stamp stamp = TakeStamp();
    const MeshInputs in = Inputs();
    // Rebuilding from equal inputs keeps the old number, since the quads come out the same.
    if (!kept_.valid || !SameBits(kept_.inputs, in)) {
        kept_.valid = true;
        kept_.inputs = in;
        kept_.version = NewKeptMeshVersion();
    }
    kept_.stamp = stamp;
    const Rect r = DrawingRect();
    const Rect uv = sprite_ ? sprite_->uvRect() : Rect(0, 0, 1, 1);
    const Color c = drawColor();
    // Comes after the bookkeeping on purpose: an empty mesh is a result that can be kept as well.
    if (r.width <= 0.f || r.height <= 0.f) return;
    switch (imageType_) {
        case Type::Simple: AddSimple(mesh, r, uv, c); break;
        case Type::Sliced: AddSliced(mesh, r, uv, c); break;
        case Type::Tiled: AddTiled(mesh, r, uv, c); break;
        case Type::Filled: AddFilled(mesh, r, uv, c); break;
    }
}

void Image::AddSimple(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const {
    mesh.AddRect(r, uv, c);
}

void Image::AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const {
    // Without a border there is nothing to hold at a fixed size, and one stretched quad does.
    if (!sprite_ || sprite_->border() == Vector4{}) return AddSimple(mesh, r, uv, c);
    const float k = UnitsPerSpritePixel();
    // Borders in local units, shrunk together when the rectangle is smaller than they are.
    float left = sprite_->border().x * k, bottom = sprite_->border().y * k;
    float right = sprite_->border().z * k, top = sprite_->border().w * k;
    // Borders of 20 and 40 in a width of 30 are halved to 10 and 20. The middle column then has no
    // width and is skipped below.
    if (left + right > r.width && left + right > 0.f) {
        const float s = r.width / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > r.height && bottom + top > 0.f) {
        const float s = r.height / (bottom + top);
        bottom *= s;
        top *= s;
    }
    // Texture distance per sprite pixel. The border is used unscaled with it, because shrinking
    // the drawn border must not change which pixels it shows: 16 pixels of a 64 pixel sprite with
    // uv width 0.5 span 0.125.
    const Vector2 texel{uv.width / sprite_->rect().width, uv.height / sprite_->rect().height};
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + sprite_->border().x * texel.x,
                         uv.xMax() - sprite_->border().z * texel.x, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + sprite_->border().y * texel.y,
                         uv.yMax() - sprite_->border().w * texel.y, uv.yMax()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            const Rect part = Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]);
            // A side with border 0 gives a row or column without extent.
            if (part.width <= 0.f || part.height <= 0.f) continue;
            mesh.AddRect(part, Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), c);
        }
    }
}

void Image::AddTiled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const {
    if (!sprite_) return AddSimple(mesh, r, uv, c);
    const Vector2 tile = sprite_->size() * UnitsPerSpritePixel();
    // A step of zero or less would also keep the loops below from advancing.
    if (tile.x <= 0.f || tile.y <= 0.f) return;
    // Whole tiles from the lower-left corner; the last row and column are cut, texture too.
    constexpr int kMaxTiles = 4096;
    int count = 0;
    // The small margin stops rounding from adding a sliver of a tile at the far edge.
    for (float y = r.yMin(); y < r.yMax() - 1e-4f; y += tile.y) {
        for (float x = r.xMin(); x < r.xMax() - 1e-4f; x += tile.x) {
            // Caps the mesh when tiny tiles meet a large rectangle. Rows go from the bottom up, so
            // what lies past the cap stays undrawn at the top.
            if (++count > kMaxTiles) return;
            // Tiles of 40 across a width of 100 come out 40, 40 and 20, the last showing half of
            // the texture's width.
            const float w = std::min(tile.x, r.xMax() - x);
            const float h = std::min(tile.y, r.yMax() - y);
            mesh.AddRect({x, y, w, h},
                         {uv.x, uv.y, uv.width * (w / tile.x), uv.height * (h / tile.y)}, c);
        }
    }
}

void Image::AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const {
    const float fill = Mathf::Clamp01(fillAmount_);
    if (fill <= 0.f) return;
    const bool linear = fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical;
    if (linear && sprite_ && sprite_->border() != Vector4{}) {
        // A bar made from a rounded sprite keeps its rounded start and is cut straight at the
        // fill: slice it, then trim the parts.
        UIMesh whole;
        // Sliced at full size first, so the borders do not shrink as the fill goes down.
        AddSliced(whole, r, uv, c);
        const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
        // 1 is Right or Top, depending on the method; other values fill from the left or bottom.
        const bool fromEnd = fillOrigin_ == 1;
        const float lo = axis == 0 ? r.xMin() : r.yMin();
        const float size = axis == 0 ? r.width : r.height;
        // For a width of 200 filled to 0.25 from the end, the range kept is 150 to 200 from the
        // low side.
        const float cutLo = fromEnd ? lo + size * (1.f - fill) : lo;
        const float cutHi = fromEnd ? lo + size : lo + size * fill;
        CutQuads(whole, mesh, axis, cutLo, cutHi);
        return;
    }
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            const float w = r.width * fill;
            const float x = fillOrigin_ == static_cast<int>(OriginHorizontal::Right) ? r.xMax() - w
                                                                                     : r.xMin();
            const Rect part{x, r.y, w, r.height};
            // Vert measures against the whole of r, so the fill uncovers the texture instead of
            // squeezing it into the part.
            mesh.AddQuad(Vert(part.min(), r, uv, c), Vert({part.xMin(), part.yMax()}, r, uv, c),
                         Vert(part.max(), r, uv, c), Vert({part.xMax(), part.yMin()}, r, uv, c));
            return;
        }
        case FillMethod::Vertical: {
            const float h = r.height * fill;
            const float y = fillOrigin_ == static_cast<int>(OriginVertical::Top) ? r.yMax() - h
                                                                                : r.yMin();
            const Rect part{r.x, y, r.width, h};
            mesh.AddQuad(Vert(part.min(), r, uv, c), Vert({part.xMin(), part.yMax()}, r, uv, c),
                         Vert(part.max(), r, uv, c), Vert({part.xMax(), part.yMin()}, r, uv, c));
            return;
        }
        default: break;
    }
    // Radial fills: the centre, the clockwise start direction and the full range by origin.
    Vector2 centre = r.center();
    float start = 0.f;
    float range = 360.f;
    // Wraps any origin into 0..3 for the tables below. The remainder of a negative number is
    // negative in C++, so -1 needs the added 4 to become 3.
    const int o = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial360) {
        constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
        start = kStart[o];
    } else if (fillMethod_ == FillMethod::Radial180) {
        range = 180.f;
        // Indexed in the order of Origin180. From the bottom edge the sweep starts at 180 degrees
        // and runs clockwise over the top to 0.
        const Vector2 edge[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y},
                                 {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
        constexpr float kStart[4] = {180.f, 90.f, 0.f, -90.f};
        centre = edge[o];
        start = kStart[o];
    } else {
        range = 90.f;
        // In the order of Origin90. From the lower-left corner the sweep goes from straight up, 90
        // degrees, down to 0.
        const Vector2 corner[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        constexpr float kStart[4] = {90.f, 0.f, -90.f, 180.f};
        centre = corner[o];
        start = kStart[o];
    }
    const float sweep = range * fill;
    if (fillClockwise_) {
        AddSector(mesh, centre, start, -sweep, r, uv, c);
    } else {
        // A counterclockwise fill begins at the other end of the range. For the lower-left corner
        // that is 90 - 90 = 0, rising towards 90; a full circle begins on the same ray either way.
        const float ccwStart = range >= 360.f ? start : start - range;
        AddSector(mesh, centre, ccwStart, sweep, r, uv, c);
    }
}

void Image::Declare(Declarations<Image>& d) {
    d.Inherit<Graphic>();
    // Goes through the setter, so writing the property by name also counts in version().
    d.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}
