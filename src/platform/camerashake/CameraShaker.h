#pragma once

// The camera-shake package: one shaker per engine context, pointed at a target transform
// (a camera or the rig part that carries it). While shakes run, in the late frame after
// every LateUpdate, the target's local pose becomes its rest offsets plus the sum of the
// shakes, so the shake rides on whatever moves the target's parent. With no shake left the
// target is put back at its rest offsets once and then left alone.

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "platform/camerashake/CameraShakeInstance.h"

class Transform;

class CameraShaker final : public EngineSystem {
public:
    static constexpr Vector3 kDefaultPosInfluence{0.15f, 0.15f, 0.15f};
    static constexpr Vector3 kDefaultRotInfluence{1, 1, 1};

    CameraShaker() : EngineSystem(-10) {}

    static CameraShaker& Instance();

    Vector3 RestPositionOffset;  // local position at rest, metres
    Vector3 RestRotationOffset;  // local Euler angles at rest, degrees

    void SetTarget(Transform* target);
    Transform* target() const;  // null when none or destroyed
    void ClearTarget() { SetTarget(nullptr); }

    std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness,
                                                   float fadeInTime, float fadeOutTime);
    std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness,
                                                   float fadeInTime, float fadeOutTime,
                                                   Vector3 posInfluence, Vector3 rotInfluence);
    // Holds at full strength until the returned shake's StartFadeOut.
    std::shared_ptr<CameraShakeInstance> StartShake(float magnitude, float roughness,
                                                    float fadeInTime);

    const std::vector<std::shared_ptr<CameraShakeInstance>>& ShakeInstances() const {
        return shakes_;
    }
    // This frame's sums (what the target got on top of its rest offsets).
    Vector3 positionOffset() const { return posAdd_; }
    Vector3 rotationOffset() const { return rotAdd_; }

    void PostLateUpdate() override;

private:
    std::vector<std::shared_ptr<CameraShakeInstance>> shakes_;
    Ref<Transform> target_;
    Vector3 posAdd_;
    Vector3 rotAdd_;
    bool wasShaking_ = false;
};
