#include "content/online/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FaceCamera::LateUpdate() {
    // Parallel to the screen rather than square to the line of sight: off to the side a
    // label turned to the eye would draw with sloping edges. With no main camera on (a
    // dancer watches himself through his dance camera) the camera drawn last is the view.
    const Camera* cam = Camera::main();
    if (!cam) {
        const auto all = Camera::allCameras();
        if (all.empty()) return;
        cam = all.back();
    }
    Quaternion q = cam->transform()->rotation();
    if (keepParentRoll) {
        if (const Transform* parent = transform()->parent()) q = q * parent->localRotation();
    }
    transform()->SetRotation(q);
}
