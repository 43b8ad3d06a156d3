#pragma once

// Turns the aeroplane's control surfaces with the flight model's rates: the elevator up to
// 30 degrees, the ailerons 45 either way, and the rudder 45, never past it even when the slow
// taxi lets the yaw rate run above its flying limit.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class EasyAirplaneControls;
class Transform;

class PlaneFlaps final : public Behaviour {
public:
    Ref<EasyAirplaneControls> planeMovement;  // found at start on its object or a parent
    Ref<Transform> elevator, rudder, aileronR, aileronL;

    static void Declare(Declarations<PlaneFlaps>& d);

protected:
    void Start() override;
    void Update() override;
};
