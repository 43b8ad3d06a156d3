#pragma once

// The stand-in of a parked drivable car: a box of the car's size that follows the car and is
// drawn (unnoticed) so that its visibility can be asked. The car itself stays switched off
// until the player is within the drivables distance and the box has been in view; it goes off
// again out of view, except a cart within 25 m of the player or the car the player drives.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class CarCuller final : public Behaviour {
public:
    static constexpr float kFollowPeriod = 0.1f;  // seconds between follows and checks
    static constexpr float kCartKeepDist = 25.f;  // metres: a cart this near stays on unseen

    Ref<Transform> car;   // the car's root (set by the car when it makes its proxy)
    bool InView = false;  // the proxy is seen by a camera
    bool IsCart = false;  // the car is a cart (kind 36)

    void SetPos();
    void CheckDistance();

    static void Declare(Declarations<CarCuller>& d);  // "SetPos", "CheckDistance"

protected:
    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnDestroy() override;

private:
    float DistanceToPlayer() const;
    void ShowCar(bool on) const;
    bool IsDrivenCar() const;
};
