#pragma once

// The wing-tip trails: their start width is the plane's share of its top speed, so they thin
// out to nothing as it slows.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EasyAirplaneControls;
class TrailRenderer;

class PlaneTrails final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeMovement;  // set in the scene, not looked up
    Ref<TrailRenderer> trail1, trail2;

    static void Declare(Declarations<PlaneTrails>& d);

protected:
    void Update() override;
};
