/*
 * Cycles the camera view on request and hands stored look values to the CameraControl beside it.
 * An angle change acts at once, while the two look setters only store their value. FixedUpdate
 * passes both on together, so a look change reaches the camera at the next physics step.
 */
#include "vehicles/BasicCameraInput.h"

#include "engine/app/Debug.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "interface/UIManager.h"
#include "vehicles/CameraControl.h"

namespace {

// The top-down view: high above and a little behind the car, looking down.
constexpr Vector3 kTopDownPos{0.f, 25.f, -5.f};
constexpr Vector3 kTopDownEuler{50.f, 0.f, 0.f};

CameraAngle Next(CameraAngle a) {
    switch (a) {
        case CameraAngle::Far: return CameraAngle::FirstPerson;
        case CameraAngle::FirstPerson: return CameraAngle::TopDown;
        case CameraAngle::TopDown: return CameraAngle::Far;
    }
    // Reached only when the value matches none of the cases above; the cycle then restarts at Far.
    return CameraAngle::Far;
}

}  // namespace

void BasicCameraInput::Declare(Declarations<BasicCameraInput>& d) {
    d.Method("ChangeCameraAngle", &BasicCameraInput::ChangeCameraAngle);
    d.Method("SetLookRotation", &BasicCameraInput::SetLookRotation);
    d.Method("SetLookRotX", &BasicCameraInput::SetLookRotX);
}

void BasicCameraInput::Awake() { cam = GetComponent<CameraControl>(); }

void BasicCameraInput::ChangeCameraAngle() {
    // A call can come while cam is still empty, for example before Awake, so it is looked up here
    // too.
    if (!cam) cam = GetComponent<CameraControl>();
    CameraControl* c = cam.get();
    if (!c) return;
    c->angle = Next(c->angle);
    Transform* a = c->camAnchor.get();
    if (Transform* pose = (a && a->childCount() > 0) ? a->GetChild(0) : nullptr) {
        const bool topDown = c->angle == CameraAngle::TopDown;
        // CameraControl's boost and steering effects skip the camera's pose in top down, so they
        // do not pull it back to the anchor.
        pose->SetLocalPosition(topDown ? kTopDownPos : Vector3::zero);
        pose->SetLocalRotation(topDown ? Quaternion::Euler(kTopDownEuler) : Quaternion::identity);
    }
    if (UIManager* ui = UIManager::Instance()) {
        if (GameObject* back = ui->backViewCamBtn.get()) back->SetActive(c->angle == CameraAngle::Far);
    }
    Debug::LogF(static_cast<int>(c->angle));
}

void BasicCameraInput::SetLookRotation(bool lookBack) { lookRotY = lookBack ? -1.f : 0.f; }

void BasicCameraInput::SetLookRotX(float lookRot) { lookRotX = lookRot; }

void BasicCameraInput::FixedUpdate() {
    CameraControl* c = cam.get();
    if (!c || xInputAxis.empty() || yInputAxis.empty()) return;
    c->SetInput(lookRotX, lookRotY);
}
