/*
 * Turns a list of points into a ribbon mesh, rebuilt for the given view on each CollectDraws call,
 * and supplies the line's bounding box. The setters move pointsVersion_, which LocalBounds
 * compares with pointBoxFor_ to tell whether its kept box is stale, so new code that edits
 * positions_ must move it too.
 */
#include "engine/render/LineRenderer.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonMesh.h"

void LineRenderer::Awake() {
    Renderer::Awake();
    if (!sharedMaterial()) SetSharedMaterial(DefaultMaterials::Line());
    shadowCastingMode = ShadowCastingMode::Off;
}

void LineRenderer::SetPositionCount(int n) {
    positions_.resize(std::max(0, n), Vector3::zero);
    ++pointsVersion_;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[i] : Vector3::zero;
}

void LineRenderer::SetPosition(int i, Vector3 p) {
    if (i < 0 || i >= positionCount()) {
        Debug::LogErrorF("LineRenderer ", name(), ": no point ", i, " of ", positionCount());
        return;
    }
    positions_[i] = p;
    ++pointsVersion_;
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    for (const Vector3& p : positions_) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

void LineRenderer::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    const std::vector<Vector3> pts = WorldPoints();
    std::vector<float> along(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Spaced by index, not distance: four points give 0, 1/3, 2/3 and 1 however far apart they
        // lie. A lone point gets 0, avoiding 0/0.
        along[i] = pts.size() > 1 ? static_cast<float>(i) / (pts.size() - 1) : 0.f;
    }
    Mesh& mesh = TransientMesh(viewIndex);
    RibbonMesh::Build(mesh, pts, along, startWidth * widthMultiplier, endWidth * widthMultiplier,
                      startColor, endColor, camera.transform()->position(), loop);
    // WorldPoints has already applied the object's transform, so passing it here would apply it
    // twice.
    EmitMesh(mesh, Matrix4x4::identity, camera, out);
}

bool LineRenderer::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (positions_.size() < 2) return false;
    if (pointBoxFor_ != pointsVersion_) {
        Vector3 lo = positions_[0], hi = positions_[0];
        for (const Vector3& p : positions_) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        pointBox_.SetMinMax(lo, hi);
        pointBoxFor_ = pointsVersion_;
    }
    local = pointBox_;
    // Widens the caller's copy, so the padding never builds up in pointBox_ and a width change
    // counts without a new pointsVersion_.
    local.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    toWorld = useWorldSpace ? Matrix4x4::identity : transform()->localToWorldMatrix();
    return true;
}
