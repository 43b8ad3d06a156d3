#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonMesh.h"

void TrailRenderer::Awake() {
    Renderer::Awake();
    if (!sharedMaterial()) SetSharedMaterial(DefaultMaterials::Line());
    shadowCastingMode = ShadowCastingMode::Off;
}

// A trail switched back on starts afresh rather than joining its old end with a long jump.
void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.clear();
    dropped_ = false;
}

Vector3 TrailRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[i].pos : Vector3::zero;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    std::erase_if(points_, [&](const Point& p) { return now - p.born >= time; });
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // Measured from the last point dropped, even once it has faded, so a trail standing
    // still stays empty.
    if (!dropped_ || Vector3::Distance(lastDrop_, here) >= minVertexDistance) {
        points_.push_back({here, now});
        lastDrop_ = here;
        dropped_ = true;
    }
}

void TrailRenderer::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    const float now = Time::time();
    std::vector<Vector3> pts;
    std::vector<float> along;
    // Newest first: the object itself, then the dropped points back to the oldest.
    pts.push_back(transform()->position());
    along.push_back(0.f);
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        if (Vector3::Distance(it->pos, pts.back()) < 1e-4f) continue;
        pts.push_back(it->pos);
        along.push_back(time > 0 ? Mathf::Clamp01((now - it->born) / time) : 1.f);
    }
    Mesh& mesh = TransientMesh(viewIndex);
    RibbonMesh::Build(mesh, pts, along, startWidth * widthMultiplier, endWidth * widthMultiplier,
                      startColor, endColor, camera.transform()->position(), false);
    EmitMesh(mesh, Matrix4x4::identity, camera, out);
}

bool TrailRenderer::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (points_.empty()) return false;
    Vector3 lo = transform()->position(), hi = lo;
    for (const Point& p : points_) {
        lo = Vector3::Min(lo, p.pos);
        hi = Vector3::Max(hi, p.pos);
    }
    local.SetMinMax(lo, hi);
    local.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    toWorld = Matrix4x4::identity;
    return true;
}
