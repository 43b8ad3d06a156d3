#pragma once

// A test-scene helper on a vehicle: "Reset Rotation" stands it upright where it is (keeping
// its heading), a metre up, stopped and repaired; "Reset Position", or falling below
// `fallLimit`, puts it back at its spawn point, stopped and repaired. Each reset waits for
// the next physics step and is done then.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Sequence.h"
#include "engine/math/Vector3.h"

class VehicleDebug final : public Behaviour {
public:
    Vector3 spawnPos;                 // scene
    Vector3 spawnRot{0.f, 0.f, 1.f};  // the direction it faces there (scene)
    float fallLimit = -10.f;          // metres

    Sequence ResetRotation();
    Sequence ResetPosition();

    bool resetting() const { return resetting_; }

    static void Declare(Declarations<VehicleDebug>& d);  // "ResetRotation", "ResetPosition"

protected:
    void Update() override;

private:
    void StopAndRepair();
    bool resetting_ = false;  // one reset at a time: a fall keeps asking until the car is back
};
