#pragma once

// The aeroplane's engine and rolling sounds: a far drone, an idle note, mid and high engine
// layers whose pitch rises with the throttle and overspeed and sags in a stall, the tyres'
// rumble on the ground, and the touchdown. The plane itself plays `land` and `idle` (landing,
// collision clips). Stays on while the plane is parked.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

class AudioSource;
class EasyAirplaneControls;

class PlaneSounds final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeMovement;  // found at start on its object or a parent
    Ref<AudioSource> idle, mid, high, far, planeRoll, land;
    AnimationCurve idle_volume;       // volume by throttle
    AnimationCurve planeRoll_Pitch;   // pitch by speed, m/s
    AnimationCurve planeRoll_Volume;  // volume by speed, m/s

    static void Declare(Declarations<PlaneSounds>& d);

protected:
    void Start() override;
    void Update() override;
};
