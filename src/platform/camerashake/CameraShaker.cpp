/*
 * Keeps the running shakes and once a frame turns their sum into the target's local pose.
 * ShakeOnce and StartShake just add to the list; PostLateUpdate advances each shake, weights it by
 * its influences, drops the finished ones and then writes the pose. wasShaking_ carries over from
 * the frame before, so the end of the last shake still gets one write.
 */
#include "platform/camerashake/CameraShaker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

CameraShaker& CameraShaker::Instance() { return Engine::Get().Service<CameraShaker>(); }

void CameraShaker::SetTarget(Transform* target) {
    target_ = Ref<Transform>(target);
    // The flag told of the previous target; cleared, it leaves the new one's pose untouched until
    // a shake runs.
    wasShaking_ = false;
}

Transform* CameraShaker::target() const { return target_.get(); }

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness,
                                                             float fadeInTime, float fadeOutTime) {
    return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, kDefaultPosInfluence,
                     kDefaultRotInfluence);
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness,
                                                             float fadeInTime, float fadeOutTime,
                                                             Vector3 posInfluence,
                                                             Vector3 rotInfluence) {
    auto s = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime,
                                                   false);
    s->positionInfluence = posInfluence;
    s->rotationInfluence = rotInfluence;
    shakes_.push_back(s);
    return s;
}

std::shared_ptr<CameraShakeInstance> CameraShaker::StartShake(float magnitude, float roughness,
                                                              float fadeInTime) {
    // The fade-out time of 0 has no effect while the shake holds, and StartFadeOut brings its own.
    auto s = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, 0, true);
    shakes_.push_back(s);
    return s;
}

void CameraShaker::PostLateUpdate() {
    posAdd_ = Vector3::zero;
    rotAdd_ = Vector3::zero;
    const float dt = Time::deltaTime();
    for (const auto& s : shakes_) {
        const Vector3 amount = s->UpdateShake(dt);
        posAdd_ += Vector3::Scale(amount, s->positionInfluence);
        rotAdd_ += Vector3::Scale(amount, s->rotationInfluence);
    }
    // Dropping a shake here loses nothing: one that ended this frame has a fade of 0 and added
    // exactly zero to the sums.
    std::erase_if(shakes_, [](const auto& s) {
        return s->currentState() == CameraShakeInstance::State::Inactive;
    });
    Transform* t = target();
    const bool shaking = !shakes_.empty();
    // In the frame the last shake ends, shaking is false but wasShaking_ is still true, so the
    // target gets its rest offsets plus zero. From the next frame both are false and other code
    // may move it.
    if (t && (shaking || wasShaking_)) {
        t->SetLocalPosition(RestPositionOffset + posAdd_);
        t->SetLocalRotation(Quaternion::Euler(RestRotationOffset + rotAdd_));
    }
    wasShaking_ = shaking;
}
