/*
 * Moves shared particle systems to a requested point and fires them there, and turns blasts into
 * camera shake. Start reads the player's settings once, so a later change to blood or quality has
 * no effect on this object. PlayExplosionPs is the one path that joins both halves: it shows the
 * blast, then passes the main camera's distance to ShakeCam, which scales the shake with
 * ShakeMagnitude.
 */
#include "online/match/MPFxManager.h"

#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/Look.h"

namespace {
constexpr float kShakeRoughness = 4.f;
constexpr float kShakeFadeIn = 0.75f;  // seconds
constexpr float kShakeFadeOut = 1.f;
constexpr float kShakeAtBlast = 4.f;
}  // namespace

void MPFxManager::Declare(Declarations<MPFxManager>&) {}

void MPFxManager::Start() {
    if (Camera* cam = Camera::main()) look = cam->GetComponent<Look>();
    if (ParticleSystem* ps = hitPs.get()) defaultHitColor = ps->startColor;
    const ProgressManager* pm = ProgressManager::Instance();
    // Without a ProgressManager blood stays off and the plain shader is chosen.
    showblood = pm && pm->enableBlood;
    // The player's chosen quality decides, not the engine's current level.
    const bool top = pm && pm->qualityLevel == kTopQuality;
    const Shader* shader = Shader::Find(top ? kTopShader : kPlainShader);
    for (const auto& m : UltraMats) {
        // If the shader is not found, the materials keep the one they have.
        if (m && shader) m->SetShader(shader);
    }
    UltraMats.clear();
}

void MPFxManager::PlayGloabalPs(ParticleSystem* ps, Vector3 pos) {
    if (!ps) return;
    ps->transform()->SetPosition(pos);
    ps->Play();
}

void MPFxManager::PlayHit(Vector3 pos) {
    ParticleSystem* ps = hitPs.get();
    if (!ps) return;
    ps->transform()->SetPosition(pos);
    ps->Emit(1);
}

void MPFxManager::PlayBloodPs(Vector3 pos) {
    if (showblood) PlayGloabalPs(bloodPs.get(), pos);
}

void MPFxManager::PlayFencePs(Vector3 pos, Vector3 eulerRot) {
    ParticleSystem* ps = fencePs.get();
    if (!ps) return;
    ps->transform()->SetPosition(pos);
    ps->transform()->SetEulerAngles(eulerRot);
    ps->Play();
}

void MPFxManager::PlayExplosionPs(Vector3 pos) {
    if (ParticleSystem* ps = explosionPs.get()) {
        if (ps->isPlaying()) {
            // The shared system is still busy with an earlier blast: this one gets a copy. It
            // keeps the shared system's turn, since a system's cone opens along its forward
            // axis: an unturned copy would throw its fire and smoke sideways.
            if (ParticleSystem* copy = Instantiate(ps, pos, ps->transform()->rotation())) {
                copy->Play();
                // The timed destroy keeps copies from piling up during a run of blasts.
                Destroy(copy->gameObject(), kExplosionCopyLife);
            }
        } else {
            PlayGloabalPs(ps, pos);
        }
    }
    // This stands outside the block above, so a blast shakes the camera even when no explosion
    // system is set.
    if (Camera* cam = Camera::main()) ShakeCam(cam->transform(), Vector3::Distance(cam->transform()->position(), pos));
}

float MPFxManager::ShakeMagnitude(float dist) {
    // The fall is linear: at 25 m it gives 4 - 4 * 25 / 100 = 3, at 75 m it gives 1.
    return dist >= kNoShakeFrom ? 0.f : kShakeAtBlast - kShakeAtBlast * dist / kNoShakeFrom;
}

void MPFxManager::ShakeCam(Transform* t, float dist) {
    // Leaving before the shaker is touched means a distant blast does not change the target or
    // rest pose of a shake already running.
    if (!t || dist >= kNoShakeFrom) return;
    CameraShaker& shaker = CameraShaker::Instance();
    Transform* parent = t->parent();
    // The rest pose must belong to the transform being shaken, so both are chosen together. A
    // first-person camera without a parent falls to the other branch and is shaken itself.
    if (t->gameObject()->name() == kFirstPersonCamName && parent) {
        shaker.RestPositionOffset = parent->localPosition();
        shaker.RestRotationOffset = Vector3::zero;
        shaker.SetTarget(parent);
    } else {
        shaker.RestPositionOffset = t->localPosition();
        shaker.RestRotationOffset = t->localEulerAngles();
        shaker.SetTarget(t);
    }
    shaker.ShakeOnce(ShakeMagnitude(dist), kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
}
