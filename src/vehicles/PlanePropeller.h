#pragma once

// The propeller: a slow model that spins with the engine's smoothed power and, once the power
// passes a half, a blurred disc in its place. The smoothing has a time constant of a second,
// so a throttle opened from idle blurs the blades after about 0.7 s.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EasyAirplaneControls;
class GameObject;

class PlanePropeller final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeMovement;  // found at start on its object or a parent
    float power = 0.f;        // the throttle, smoothed
    Ref<GameObject> low;      // the slow blades
    Ref<GameObject> high;     // the blurred disc
    float lowrot = 0.f;       // degrees about the hub's z
    float randomizer = 1.f;   // 0.7..1.3: each plane's blades turn at their own pace

    static constexpr float kBlurPower = 0.5f;

    static void Declare(Declarations<PlanePropeller>& d);

protected:
    void Start() override;
    void Update() override;
};
