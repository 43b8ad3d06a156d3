/*
 * Turns the rig from the mouse each frame and moves the camera between its start place and a
 * blocked point. FixedUpdate does the view test and leaves its result in viewBlocked and
 * camTarPos, which Update reads.
 */
#include "vehicles/CarCam.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"

void CarCam::Awake() {
    Transform* first = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    cam = first;
    if (first) camStartPos = first->localPosition();
    Cursor::SetLockState(wantedMode);
    Cursor::SetVisible(false);
}

void CarCam::Update() {
    const float dt = Time::deltaTime();
    const float scale = sensitivity * smoothing;
    const Vector2 md(Input::GetAxisRaw("Mouse X") * scale, Input::GetAxisRaw("Mouse Y") * scale);
    // With smoothing 2 a raw movement of 1 at sensitivity 5 gives md 10 and blend 0.5, so the look
    // turns 5, 2.5, 1.25 and so on, 10 degrees in all.
    const float blend = smoothing > 0.f ? 1.f / smoothing : 1.f;
    smoothV.x = Mathf::Lerp(smoothV.x, md.x, blend);
    smoothV.y = Mathf::Lerp(smoothV.y, md.y, blend);
    L += smoothV;
    L.y = Mathf::Clamp(L.y, kMinPitch, kMaxPitch);
    transform()->SetRotation(Quaternion::Euler(-L.y, L.x, 0.f));

    Transform* c = cam.get();
    if (!c) return;
    // The blocked point is in world space, the start place in the rig's.
    if (viewBlocked) c->SetPosition(Vector3::Lerp(c->position(), camTarPos, kBlockedRate * dt));
    else c->SetLocalPosition(Vector3::Lerp(c->localPosition(), camStartPos, kClearRate * dt));
}

void CarCam::FixedUpdate() {
    const Transform* c = cam.get();
    if (!c) return;
    // The debug line of this test is an editor drawing and is left out.
    if (auto hit = Physics::Linecast(transform()->position(), c->position(), kViewMask)) {
        camTarPos = hit->point;
        viewBlocked = true;
    } else {
        viewBlocked = false;
    }
}
