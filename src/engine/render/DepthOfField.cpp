/*
 * Turns the focus fields into the numbers the blur pass uses: Settings packs them for one camera
 * and takes the distance from FocusDistance, which stays at or beyond the near plane.
 */
#include "engine/render/DepthOfField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

float DepthOfField::FocusDistance(const Camera& camera) const {
    if (const Transform* t = focalTransform.get()) {
        const Vector3 d = t->position() - camera.transform()->position();
        return std::max(camera.nearClipPlane, Vector3::Dot(d, camera.transform()->forward()));
    }
    return std::max(camera.nearClipPlane, focalLength);
}

DepthOfFieldData DepthOfField::Settings(const Camera& camera) const {
    DepthOfFieldData d;
    d.enabled = true;
    d.focusDistance = FocusDistance(camera);
    // With focalSize 2 and aperture 0.6 the range is 3.33; the clamp keeps the division away from
    // zero.
    d.focusRange = std::max(0.01f, focalSize) / std::clamp(aperture, 0.05f, 1.f);
    d.maxBlur = std::clamp(maxBlurSize, 0.f, 16.f);
    return d;
}
