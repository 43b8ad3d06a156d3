#include "content/online/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

void FaceCamera::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 away = transform()->position() - cam->transform()->position();
    if (away.sqrMagnitude() < 1e-6f) return;
    transform()->SetRotation(Quaternion::LookRotation(away));
}
