/*
 * Turns a sprite into a textured quad and hands it over as a draw item. CollectDraws skips a
 * sprite with no area, builds the quad around the pivot in the object's own units, then takes from
 * Placement the matrix that leaves it fixed or turns it to the camera. LocalBounds has no camera
 * to go by, so for the turning modes it reports a cube around the pivot in place of the flat box.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/DefaultMaterials.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

void SpriteRenderer::Awake() {
    Renderer::Awake();
    // Replaces whatever mode the base Awake left; CollectDraws marks its draw as casting no shadow
    // as well.
    shadowCastingMode = ShadowCastingMode::Off;
}

Vector2 SpriteRenderer::size() const {
    // Zero keeps the division below from a bad scale, and CollectDraws takes it as nothing to
    // draw. Otherwise 64 pixels at 100 per unit make 0.64.
    if (!sprite || sprite->pixelsPerUnit() <= 0.f) return Vector2::zero;
    return sprite->size() / sprite->pixelsPerUnit();
}

void SpriteRenderer::BuildQuad(Mesh& mesh) const {
    const Vector2 s = size();
    const Vector2 pivot = sprite->pivot();
    // Flips mirror about the pivot, as a mirrored picture would hang from the same point.
    const float x0 = -pivot.x * s.x, x1 = (1.f - pivot.x) * s.x;
    const float y0 = -pivot.y * s.y, y1 = (1.f - pivot.y) * s.y;
    const Rect uv = sprite->uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Corners clockwise seen from -z, the side that faces the viewer (as the quad primitive).
    mesh.SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh.SetNormals({Vector3::back, Vector3::back, Vector3::back, Vector3::back});
    mesh.SetUVs({{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    mesh.SetColors({color, color, color, color});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
}

Matrix4x4 SpriteRenderer::Placement(const Camera& camera) const {
    const Transform* t = transform();
    if (facing == SpriteFacing::Fixed) return t->localToWorldMatrix();
    Quaternion q = camera.transform()->rotation();
    if (facing == SpriteFacing::CameraUpright) {
        Vector3 f = camera.transform()->forward();
        f.y = 0.f;
        // A camera looking straight up or down leaves nothing once y is dropped, so there is no
        // direction to normalise and the world's forward stands in. The limit is on the squared
        // length: 1e-8 means a length of 0.0001.
        q = Quaternion::LookRotation(f.sqrMagnitude() > 1e-8f ? f.normalized() : Vector3::forward);
    }
    return Matrix4x4::TRS(t->position(), q, t->lossyScale());
}

void SpriteRenderer::CollectDraws(const Camera& camera, int viewIndex, std::vector<DrawItem>& out) {
    if (!sprite || size().x <= 0.f || size().y <= 0.f) return;
    Mesh& mesh = TransientMesh(viewIndex);
    BuildQuad(mesh);
    const std::shared_ptr<Material> own = sharedMaterial();
    const Material* mat = own ? own.get() : DefaultMaterials::Sprite(lit).get();
    DrawItem d;
    d.mesh = &mesh;
    d.material = mat;
    d.model = Placement(camera);
    // Measured to the pivot, where the matrix puts the quad's origin, not to the middle of the
    // picture.
    d.distance = Vector3::Distance(d.model.GetPosition(), camera.transform()->position());
    d.queue = mat->renderQueue();
    d.sortingOrder = sortingOrder;
    d.castShadows = false;
    d.receiveShadows = receiveShadows;
    d.mainTexture = sprite->texture().get();
    out.push_back(d);
}

bool SpriteRenderer::LocalBounds(Bounds& local, Matrix4x4& toWorld) const {
    if (!sprite) return false;
    const Vector2 s = size();
    const Vector2 p = sprite->pivot();
    if (facing == SpriteFacing::Fixed) {
        local.SetMinMax({-p.x * s.x, -p.y * s.y, 0}, {(1.f - p.x) * s.x, (1.f - p.y) * s.y, 0});
        toWorld = transform()->localToWorldMatrix();
        return true;
    }
    // Turned to the camera it may face any way: a cube around the pivot that holds it.
    const float r = std::hypot(std::max(p.x, 1.f - p.x) * s.x, std::max(p.y, 1.f - p.y) * s.y);
    // r is the distance from the pivot to the farthest corner: a 2 by 1 picture with pivot (0.5,
    // 0) reaches 1 sideways and 1 up, so r is about 1.41.
    local.SetMinMax({-r, -r, -r}, {r, r, r});
    // The object's rotation is left out because Placement ignores it too in these modes.
    toWorld = Matrix4x4::TRS(transform()->position(), Quaternion::identity, transform()->lossyScale());
    return true;
}
