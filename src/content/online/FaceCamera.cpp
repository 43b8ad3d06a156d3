#include "content/online/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FaceCamera::LateUpdate() {
    // Parallel to the screen rather than square to the line of sight: off to the side a
    // label turned to the eye would draw with sloping edges.
    if (const Camera* cam = Camera::main()) transform()->SetRotation(cam->transform()->rotation());
}
