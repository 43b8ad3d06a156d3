#pragma once

// A depth-of-field effect for the camera on the same object: things at the focal distance
// stay sharp and the rest blurs with distance from it. The focus follows `focalTransform`
// when set (the selfie camera focuses on the player), else sits `focalLength` metres ahead.
// Switched with the enabled flag.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Camera;
class Transform;
struct DepthOfFieldData;

class DepthOfField final : public Behaviour {
public:
    DepthOfField() = default;
    DepthOfField(const DepthOfField& other) = default;

    Ref<Transform> focalTransform;
    float focalLength = 10.f;   // metres, when there is no focal transform
    float focalSize = 2.f;      // metres around the focus that stay sharp
    float aperture = 0.6f;      // 0..1: how fast the blur grows away from the focus
    float maxBlurSize = 6.f;    // pixels

    // The focus distance from `camera` along its view axis, metres.
    float FocusDistance(const Camera& camera) const;
    DepthOfFieldData Settings(const Camera& camera) const;
};
