/*
 * Turns a camera's transform, lens fields and screen rectangle into matrices, and uses them to map
 * points between world, viewport and screen, to build rays and to make the volume that boxes are
 * culled against. A point on its way to the screen goes through the view matrix, the projection
 * and then the pixel rectangle; the way back is worked out from the lens fields, with no matrix
 * inverted here. Both matrices sit in caches that compare their inputs on use, so a changed field
 * needs no notice. A culling volume is a snapshot, and its box tests run without the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include "engine/anim/PropertyTable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/SameBits.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

// Written out by hand so that the two matrix caches start invalid in the copy. A new setting must
// be added to this list too, or copies silently fall back to its default.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      cullingMask(other.cullingMask),
      layerCullDistances(other.layerCullDistances),
      layerCullSpherical(other.layerCullSpherical),
      depth(other.depth),
      rect(other.rect) {}

void Camera::Awake() { RenderSystem::Get().Add(this); }

void Camera::OnDestroy() {
    // Looks the service up and tests for null, where Awake uses Get(), so a camera destroyed when
    // no RenderSystem is found simply skips the removal.
    if (auto* rs = Engine::Get().FindService<RenderSystem>()) rs->Remove(this);
}

// With several matches the first in the render system's list wins, whatever their `depth`; null
// when none matches.
Camera* Camera::main() {
    for (Camera* c : RenderSystem::Get().cameras()) {
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderSystem::Get().cameras()) {
        if (c->isActiveAndEnabled()) out.push_back(c);
    }
    // The stable sort leaves cameras of equal depth in the order the render system lists them, so
    // their draw order does not flicker.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The edges are clamped rather than the size, so a rectangle hanging off the screen loses the
    // part outside: x from -0.5 to 0.5 on a 1920-pixel screen gives 0 to 960.
    const float x0 = std::clamp(rect.xMin(), 0.f, 1.f), x1 = std::clamp(rect.xMax(), 0.f, 1.f);
    const float y0 = std::clamp(rect.yMin(), 0.f, 1.f), y1 = std::clamp(rect.yMax(), 0.f, 1.f);
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

// At least one pixel, even for an empty rectangle, so aspect() cannot divide by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / pixelHeight(); }

Matrix4x4 Camera::worldToCameraMatrix() const { return CachedView(); }

// Returns a reference into the cache, whose contents a later call may overwrite once the transform
// has moved; copy the matrix to keep it.
const Matrix4x4& Camera::CachedView() const {
    const Transform* t = transform();
    const std::uint64_t pose = t->version();
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    ViewCache& c = viewCache_;
    if (!c.valid || c.pose != pose || c.hierarchy != hierarchy) {
        c.view = Matrix4x4::View(t->position(), t->rotation());
        c.pose = pose;
        c.hierarchy = hierarchy;
        c.valid = true;
    }
    return c.view;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale is fixed at one because the view matrix also takes just position and rotation. A
    // scaled transform would otherwise stretch depths on the way back to the world.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

Matrix4x4 Camera::projectionMatrix() const { return CachedProjection(); }

const Matrix4x4& Camera::CachedProjection() const {
    LensCache& c = lensCache_;
    const int sw = Screen::width(), sh = Screen::height();
    // The rectangle and screen size count because the aspect ratio comes from them. Anything new
    // that BuildProjection reads must join both this test and the copies below, or a stale matrix
    // is returned.
    if (c.valid && SameBits(c.fieldOfView, fieldOfView) && SameBits(c.nearClip, nearClipPlane) &&
        SameBits(c.farClip, farClipPlane) && SameBits(c.orthographicSize, orthographicSize) &&
        c.orthographic == orthographic && SameBits(c.rect, rect) && c.screenWidth == sw &&
        c.screenHeight == sh) {
        return c.projection;
    }
    c.projection = BuildProjection();
    c.fieldOfView = fieldOfView;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.orthographicSize = orthographicSize;
    c.orthographic = orthographic;
    c.rect = rect;
    c.screenWidth = sw;
    c.screenHeight = sh;
    c.valid = true;
    return c.projection;
}

Matrix4x4 Camera::BuildProjection() const {
    // Keeps the depth range from being empty or starting at zero: near 0 and far 0 become 0.0001
    // and 0.0011.
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    // ViewportToWorldPoint clamps the angle to the same limits; change both together, or points no
    // longer map back to where they came from.
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-2f, 179.f), aspect(), n, f);
}

namespace {

// `v` is the point in the camera's space. Of projection * (v, 1) only x, y and w are read;
// each is summed as the full product sums it (w's last term is the matrix entry itself).
Vector3 ViewportPointOf(const Matrix4x4& p, Vector3 v) {
    // Example: clip x 1 with w 2 gives 0.5 after the divide and 0.75 in the viewport. The returned
    // z is the depth in the camera's space, not the projected one, which is why the clip z can
    // stay 0.
    const Vector4 clip(p(0, 0) * v.x + p(0, 1) * v.y + p(0, 2) * v.z + p(0, 3),
                       p(1, 0) * v.x + p(1, 1) * v.y + p(1, 2) * v.z + p(1, 3), 0.f,
                       p(3, 0) * v.x + p(3, 1) * v.y + p(3, 2) * v.z + p(3, 3));
    // Behind the camera w is negative; dividing keeps the mirrored position the way screen
    // markers expect to test z < 0 for "behind".
    const float w = std::fabs(clip.w) < 1e-7f ? 1e-7f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 ViewportPoint(const Matrix4x4& view, const Matrix4x4& projection, Vector3 world) {
    return ViewportPointOf(projection, view.MultiplyPoint3x4(world));
}

Vector3 ScreenPoint(const Rect& r, Vector3 p) { return {r.x + p.x * r.width, r.y + p.y * r.height, p.z}; }

}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ViewportPoint(CachedView(), CachedProjection(), world);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const { return ScreenPoint(pixelRect(), p); }

Camera::ScreenMapping Camera::screenMapping() const { return {CachedView(), CachedProjection(), pixelRect()}; }

Vector3 Camera::ScreenMapping::WorldToScreenPoint(Vector3 world) const {
    return ScreenPoint(pixels, ViewportPoint(view, projection, world));
}

Vector3 Camera::ScreenMapping::CameraToScreenPoint(Vector3 cameraPoint) const {
    return ScreenPoint(pixels, ViewportPointOf(projection, cameraPoint));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    const Rect r = pixelRect();
    // Undoes ViewportToScreenPoint. The floor of one pixel avoids dividing by zero when the
    // rectangle is empty.
    return {(p.x - r.x) / std::max(r.width, 1.f), (p.y - r.y) / std::max(r.height, 1.f), p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Here p.z is the distance in metres in front of the camera. With a field of view of 60 degrees, t
// is tan(30°), about 0.577, so the top edge (y = 1, ndcY = 1) at 10 m lies about 5.77 m above the
// axis. In an orthographic view depth does not widen the picture: a size of 5 puts that edge 5 m
// up at any distance.
Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    const float ndcX = p.x * 2.f - 1.f, ndcY = p.y * 2.f - 1.f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, p.z};
    } else {
        const float t = std::tan(std::clamp(fieldOfView, 1e-2f, 179.f) * Mathf::Deg2Rad * 0.5f);
        view = {ndcX * t * aspect() * p.z, ndcY * t * p.z, p.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Orthographic rays run parallel from different origins. In perspective, two points under the same
// viewport position, one metre of depth apart, give the direction.
Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(nearPoint, transform()->forward());
    const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.f});
    return ViewportPointToRay({v.x, v.y});
}

CullingVolume Camera::cullingVolume() const {
    CullingVolume v;
    v.position = transform()->position();
    v.forward = transform()->forward();
    v.layerCullDistances = layerCullDistances;
    v.spherical = layerCullSpherical;
    v.mask = cullingMask;
    // A bias of 0 (a state that never took a level's value) keeps everything.
    if (const float bias = QualitySettings::lodBias(); !orthographic && bias > 0.f) v.minAngularSize = kDetailAngle / bias;
    // The six clip planes of view-projection, each a sum or difference of rows.
    const Matrix4x4 m = CachedProjection() * CachedView();
    // A point is inside when -w <= x <= w, and likewise for y and z, so each axis yields w + x >=
    // 0 and w - x >= 0. For i = 3 the axis is 1 and the sign -1, giving row 3 minus row 1, the
    // upper y limit. The planes are not normalised; the box test needs just the sign, which
    // scaling does not change.
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        const float sign = i % 2 == 0 ? 1.f : -1.f;
        v.planes[i] = {m(3, 0) + sign * m(axis, 0), m(3, 1) + sign * m(axis, 1),
                       m(3, 2) + sign * m(axis, 2), m(3, 3) + sign * m(axis, 3)};
    }
    // Must follow the loop, as it copies the finished planes into the lanes that the box tests
    // read.
    v.KeepPlanes();
    return v;
}

void CullingVolume::KeepPlanes() {
    for (std::size_t lane = 0; lane < 8; ++lane) {
        // Lanes 6 and 7 take planes 4 and 5 again. Filling the spare slots with planes already
        // tested cannot change the verdict.
        const Vector4& p = planes[lane < 6 ? lane : lane - 2];
        PlaneLanes& l = lanes[lane / 4];
        const std::size_t k = lane % 4;
        l.x[k] = p.x;
        l.y[k] = p.y;
        l.z[k] = p.z;
        l.w[k] = p.w;
        l.absX[k] = std::fabs(p.x);
        l.absY[k] = std::fabs(p.y);
        l.absZ[k] = std::fabs(p.z);
    }
}

namespace {

// The cull distance of `layer` and the six planes (the mask already checked).
bool InReach(const CullingVolume& v, const Bounds& world, int layer) {
    const Vector3 e = world.extents;
    // A layer outside 0..31 gets no distance limit instead of reading past the array.
    const float cull = layer >= 0 && layer < 32 ? v.layerCullDistances[layer] : 0.f;
    if (cull > 0) {
        if (v.spherical) {
            if (world.SqrDistance(v.position) > cull * cull) return false;
        } else {
            // Like a nearer far plane: the box's nearest point along the view axis.
            const Vector3 f = v.forward;
            // The box's extents projected on the view axis are taken off its centre's depth: a
            // centre 110 m ahead with a reach of 5 m has its nearest point at 105 m, so a limit of
            // 100 culls it.
            const float nearest = Vector3::Dot(world.center - v.position, f) -
                                  (std::fabs(f.x) * e.x + std::fabs(f.y) * e.y + std::fabs(f.z) * e.z);
            if (nearest > cull) return false;
        }
    }
    // Outside when the box's corner farthest along a plane's normal is still behind it:
    // dist + reach < 0 with reach = |a| ex + |b| ey + |c| ez and dist = a cx + b cy + c cz + d,
    // each summed left to right. Four planes at a time take the very same products and
    // sums in each lane, so every plane passes or fails as it would on its own.
#if defined(__SSE__) || defined(_M_X64)
    const __m128 ex = _mm_set1_ps(e.x), ey = _mm_set1_ps(e.y), ez = _mm_set1_ps(e.z);
    const __m128 cx = _mm_set1_ps(world.center.x), cy = _mm_set1_ps(world.center.y);
    const __m128 cz = _mm_set1_ps(world.center.z);
    const __m128 zero = _mm_setzero_ps();
    for (const CullingVolume::PlaneLanes& l : v.lanes) {
        // The aligned loads rely on PlaneLanes being alignas(16). Example for one lane: normal (1,
        // 0, 0), d = 0, centre x -3; an extent of 2 gives -3 + 2 = -1, outside, while an extent of
        // 4 gives 1 and the box stays.
        const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(l.absX), ex), _mm_mul_ps(_mm_load_ps(l.absY), ey)),
                                        _mm_mul_ps(_mm_load_ps(l.absZ), ez));
        const __m128 dist = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(l.x), cx), _mm_mul_ps(_mm_load_ps(l.y), cy)),
                       _mm_mul_ps(_mm_load_ps(l.z), cz)),
            _mm_load_ps(l.w));
        // One lane below zero is enough to reject the box. A NaN compares false, so such a box is
        // kept, as in the scalar branch. A box that straddles planes near a corner can pass though
        // it is out of view; the test errs towards drawing.
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(dist, reach), zero)) != 0) return false;
    }
#else
    for (const CullingVolume::PlaneLanes& l : v.lanes) {
        for (int k = 0; k < 4; ++k) {
            const float reach = l.absX[k] * e.x + l.absY[k] * e.y + l.absZ[k] * e.z;
            const float dist = l.x[k] * world.center.x + l.y[k] * world.center.y + l.z[k] * world.center.z + l.w[k];
            if (dist + reach < 0) return false;
        }
    }
#endif
    return true;
}

}  // namespace

bool CullingVolume::Sees(const Bounds& world, int layer) const {
    if (!mask.Contains(layer)) return false;
    if (minAngularSize > 0.f) {
        // Empty bounds (a renderer that has not worked out its size yet) are never too small.
        const float radius = world.extents.magnitude();
        // Compares radius with angle times distance, which avoids a division and so copes with a
        // box centred on the camera. With a minimum of 0.01, a radius of 1 m is dropped at 150 m
        // (1 < 1.5) and kept at 90 m.
        if (radius > 0.f && radius < minAngularSize * (world.center - position).magnitude()) return false;
    }
    return InReach(*this, world, layer);
}

bool CullingVolume::MaySee(const Bounds& world, int layer) const {
    // Shares InReach with Sees so that the two cannot disagree on planes or distances; a new test
    // belongs there only if it also holds for a larger box around the exact one.
    return mask.Contains(layer) && InReach(*this, world, layer);
}

void Camera::Declare(Declarations<Camera>& d) {
    // Bound straight to the field: the lens cache compares values, so an animated zoom is picked
    // up at the next use. "enabled" below goes through its setter instead.
    d.Property("fieldOfView", &Camera::fieldOfView);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
