#include "player/Look.h"

#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace {
constexpr float kPitchLimit = 89.f;
constexpr float kRecoilFade = 2.f;   // degrees per second
constexpr float kTurnRate = 60.f;    // at 60 frames per second or fewer the view takes the target at once

}  // namespace

void Look::InitializeSensitivity() {
    yaw = transform()->eulerAngles().y;
    if (const ProgressManager* pm = ProgressManager::Instance()) {
        sensitivity = pm->sensitivity;
        sniperSensitivity = pm->sniperSensitivity;
        gyroSensitivity = pm->gyro_sensitivity;
    }
    aimSensitivity = sensitivity / 2.f;
    aimGyroSensitivity = gyroSensitivity * 0.75f;
    iniSensitivity = sensitivity;
    inigyroSensitivity = gyroSensitivity;
}

void Look::ResetSensitivity() {
    sensitivity = iniSensitivity;
    gyroSensitivity = inigyroSensitivity;
}

void Look::SetPitchYaw(float newPitch, float newYaw) {
    pitch = fPitch = newPitch;
    yaw = fYaw = newYaw;
}

void Look::LateUpdate() {
    const float dt = Time::deltaTime();
    const ProgressManager* pm = ProgressManager::Instance();
    const GameManager* gm = GameManager::Instance();
    // A hero switch flies the camera itself; online there is no switch.
    if ((pm && pm->OnlineMode) || !(gm && gm->IsSwitching)) {
        TouchAndGyro();
        Apply(dt);
    }
    recoil = Mathf::MoveTowards(recoil, 0.f, kRecoilFade * dt);
}

void Look::TouchAndGyro() {
    const Resolution display = Screen::currentResolution();
    const float w = static_cast<float>(display.width > 0 ? display.width : Screen::width());
    const float h = static_cast<float>(display.height > 0 ? display.height : Screen::height());
    // The left third belongs to the movement stick.
    const float lookFrom = static_cast<float>(Screen::width() / 3);
    if (w > 0.f && h > 0.f) {
        for (const Touch& t : Input::touches()) {
            if (t.position.x <= lookFrom || t.phase != TouchPhase::Moved) continue;
            pitch -= t.deltaPosition.y * sensitivity * invertPitch / h;
            yaw += t.deltaPosition.x * sensitivity / w;
        }
    }
    const ProgressManager* pm = ProgressManager::Instance();
    if (pm && pm->enableGyro) {
        // Radians per second, taken once per frame as it is (not scaled by the frame time).
        const Vector3 r = Input::gyro().rotationRateUnbiased();
        pitch -= r.x * gyroSensitivity * invertPitch;
        yaw -= r.y * gyroSensitivity;
    }
}

void Look::Apply(float dt) {
    // The kick lowers the stored pitch (the view climbs) and shows on top of it, so one
    // frame's climb appears in the next.
    pitch = Mathf::Clamp(pitch, -kPitchLimit, kPitchLimit) - recoil;
    fPitch = pitch;
    recoilRot = Quaternion::AngleAxis(recoil, Vector3::right);
    const float t = kTurnRate * dt;
    // A turn that would store what is already there is not written, so a still view leaves
    // the rig's versions (and everything kept against them) alone.
    TransformWrites::SetLocalRotation(*transform(),
                                      Quaternion::Slerp(transform()->localRotation(), Quaternion::Euler(fPitch, 0.f, 0.f) * recoilRot, t));
    fYaw = yaw;
    Transform* pivot = transform()->parent();
    Transform* body = pivot ? pivot->parent() : nullptr;
    if (body) TransformWrites::SetRotation(*body, Quaternion::Slerp(pivot->rotation(), Quaternion::Euler(0.f, fYaw, 0.f), t));
}
