/*
 * Places the plane camera late in the frame by one of three paths: the busted roll, the free look
 * or the locked follow, the first two returning early. The free look turns the rig toward the
 * stored angles, and the locked follow overwrites those angles with the rig's own, so a switch to
 * free look starts from the view at hand. The view toggles are read before the rig and plane are
 * checked.
 */
#include "vehicles/CameraControllerPlanes.h"

#include "director/GameManager.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "platform/camerashake/CameraShaker.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kCameraEase = 3.f;        // per second, toward the mount or the free offset
constexpr float kBustedRoll = 10.f, kBustedRollRate = 0.6f;

}  // namespace

void CameraControllerPlanes::Declare(Declarations<CameraControllerPlanes>& d) { (void)d; }

void CameraControllerPlanes::LateUpdate() {
    const float dt = Time::deltaTime();
    Transform* cam = transform();
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->busted) {
        const Quaternion roll = Quaternion::Euler(cam->eulerAngles().x, cam->localEulerAngles().y, kBustedRoll);
        // The blend takes a share of what is left: at 0.02 s a frame it is 0.6 * 0.02 = 0.012, so
        // the roll slows as it nears its end.
        cam->SetLocalRotation(Quaternion::Lerp(cam->localRotation(), roll, kBustedRollRate * dt));
        return;
    }
    if (Input::GetButtonDown("ToggleCamera")) freeCamera = !freeCamera;
    if (freeCamera && Input::GetKeyDown(KeyCode::Escape)) freeCamera = false;

    Transform* rig = cameraRig.get();
    EasyAirplaneControls* plane = player.get();
    if (!rig || !plane) return;
    const Transform* body = plane->transform();
    rig->SetPosition(body->position());
    if (freeCamera) {
        const Quaternion wanted = Quaternion::Euler(rigRotationX, rigRotationY, 0.f);
        rig->SetRotation(Quaternion::Slerp(rig->rotation(), wanted, rotationSlerpSpeed * dt));
        Cursor::SetLockState(CursorLockMode::Locked);
        cam->SetLocalPosition(Vector3::Slerp(cam->localPosition(), kFreeOffset, kCameraEase * dt));
        // Touch play turns the view only toward the stored angles.
        if (!plane->enableMobileInput) {
            // The angles change after the rig has been turned, so an axis movement shows from the
            // next frame on.
            rigRotationY += Input::GetAxis("CameraHorizontal") * cameraSensitivty * rotationSpeed * dt;
            rigRotationX += Input::GetAxis("CameraVertical") * cameraSensitivty * rotationSpeed * dt;
        }
        return;
    }
    rig->SetRotation(Quaternion::Slerp(rig->rotation(), body->rotation(), rotationSlerpSpeed * dt));
    Cursor::SetLockState(CursorLockMode::None);
    const Vector3 e = rig->eulerAngles();
    rigRotationX = e.x;
    rigRotationY = e.y;
    if (const Transform* mount = plane->lockedCameraPosition.get()) {
        cam->SetPosition(Vector3::Slerp(cam->position(), mount->position(), kCameraEase * dt));
    }
}

void CameraControllerPlanes::OnDisable() {
    CameraShaker& shaker = CameraShaker::Instance();
    // The shaker may have been given another target since; that one must stay.
    if (shaker.target() == transform()) shaker.ClearTarget();
}
