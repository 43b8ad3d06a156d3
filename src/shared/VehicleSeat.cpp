/*
 * Switches a vehicle's controls, helpers and camera over as the player gets in or out, and answers
 * small questions about cars, the crowd and ragdolls. It holds no state: everything lives in the
 * components passed in or found on the car's own object, and a car's optional helpers are skipped
 * when absent. TakeCar and LeaveCar mirror each other, and in both a FollowAI component decides
 * whether the car is handled as traffic or gets its assist switched instead.
 */
#include "shared/VehicleSeat.h"

#include "activities/CrazyTaxi.h"
#include "activities/StuntDetect.h"
#include "engine/app/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/Look.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "population/ManAI.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/FlipControl.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleParent.h"

namespace VehicleSeat {

namespace {
// Does nothing for a null object or one without a T, so callers need not know which helpers a car
// carries.
template <class T>
void Switch(GameObject* car, bool on) {
    if (T* c = car ? car->GetComponent<T>() : nullptr) c->SetEnabled(on);
}
}  // namespace

void TakeCar(MobileInputGet& bridge, CameraControl* chaseCam) {
    GameObject* car = bridge.gameObject();
    bridge.SetEnabled(true);
    bridge.ShowDriver(true);
    // Only a car with a FollowAI gets its stunt scorer here; on other cars it waits for
    // ToggleStunts.
    if (FollowAI* ai = car->GetComponent<FollowAI>()) {
        ai->SetEnabled(false);
        Switch<StuntDetect>(car, true);
    } else {
        SetCarAssist(&bridge, true);
    }
    Switch<VehicleBalance>(car, true);
    if (chaseCam) {
        chaseCam->SetTargets(car->transform(), bridge.firstPresonViewTarget);
        chaseCam->gameObject()->SetActive(true);
    }
}

void LeaveCar(MobileInputGet& bridge, CameraControl* chaseCam) {
    GameObject* car = bridge.gameObject();
    bridge.SetEnabled(false);
    bridge.ShowDriver(false);
    // Tilt mode and held input are cleared so that nothing from this ride is left in the bridge
    // for the next one.
    bridge.useAccelerometer = false;
    bridge.ResetAccelerometerInput();
    bridge.ResetDriveInput();
    // A taken traffic car's driver takes the wheel again and drives on.
    if (FollowAI* ai = car->GetComponent<FollowAI>()) {
        ai->SetEnabled(true);
    } else {
        SetCarAssist(&bridge, false);
    }
    Switch<VehicleBalance>(car, false);
    if (chaseCam) {
        chaseCam->target = {};
        chaseCam->gameObject()->SetActive(false);
    }
    // Runs for both kinds of car, since ToggleStunts may have switched the scorer on in a car
    // without a FollowAI.
    if (StuntDetect* stunt = car->GetComponent<StuntDetect>()) {
        stunt->ResetScore();
        stunt->SetEnabled(false);
    }
    Switch<FlipControl>(car, false);
}

void SetCarAssist(const MobileInputGet* bridge, bool on) {
    if (bridge) Switch<VehicleAssist>(bridge->gameObject(), on);
}

CarButtons ButtonsFor(const MobileInputGet& bridge) {
    const VehicleParent* vp = bridge.vp.get();
    CarButtons b;
    // Three wheels give no drift button. Without a VehicleParent drift and shoot stay false, while
    // jump depends on the back wheel alone.
    b.drift = vp && vp->wheels.size() > 3;
    b.jump = static_cast<bool>(bridge.backWheel);
    b.shoot = vp && vp->rocket;
    return b;
}

bool IsTaxi(const MobileInputGet& bridge) {
    const VehicleParent* vp = bridge.vp.get();
    return vp && vp->crazyTaxi;
}

StuntDetect* StuntsOf(const MobileInputGet& car) { return car.GetComponent<StuntDetect>(); }

bool ToggleStunts(MobileInputGet& car) {
    // This flag is itself the stunt-mode state, and the steps below follow it. LeaveCar clears it,
    // so a toggle after that turns stunts on.
    car.useAccelerometer = !car.useAccelerometer;
    FlipControl* flip = car.GetComponent<FlipControl>();
    StuntDetect* stunt = StuntsOf(car);
    const bool on = car.useAccelerometer;
    if (!on) car.ResetAccelerometerInput();
    if (flip) {
        flip->SetEnabled(on);
        flip->EnabeRC(!on);
    }
    if (stunt) {
        stunt->SetEnabled(on);
        if (!on) {
            // Only these two flags are cleared directly here; the call to ResetScore is in
            // LeaveCar.
            stunt->drifting = false;
            stunt->dejaVu = false;
        }
    }
    return on;
}

Vector3 CarExitMomentum(const MobileInputGet& bridge) {
    const VehicleParent* vp = bridge.vp.get();
    const Rigidbody* body = vp ? vp->rb.get() : nullptr;
    // A car doing 20 m/s along its nose gives 29 m/s; with no body to ask, the push of 9 is all
    // that remains.
    return bridge.transform()->forward() * kJumpLaunch + (body ? body->velocity() : Vector3::zero);
}

void SetHoverHeight(const std::vector<Ref<HoverWheel>>& wheels, float h) {
    for (const Ref<HoverWheel>& ref : wheels) {
        if (HoverWheel* w = ref.get()) w->hoverDistance = h;
    }
}

void RideAlong(Transform& body, const Transform* car, const Transform* heli, const Transform* plane) {
    if (const Transform* seat = car ? car : heli) {
        body.SetPositionAndRotation(seat->position(), seat->rotation());
    } else if (plane) {
        // Pitch and roll are dropped so the body stays upright: a banked plane at yaw 270 leaves
        // it at yaw 90, facing the way the plane flies.
        body.SetPositionAndRotation(plane->position(), Quaternion::Euler(0.f, plane->eulerAngles().y - 180.f, 0.f));
    }
}

void StartTaxiJob(CrazyTaxi* job, const char* who) {
    if (!job) {
        Debug::LogErrorF(who, ": no taxi job in the scene; no riders");
        return;
    }
    job->SetEnabled(true);
    job->SpawnRiders();
}

void TakeHeli(HeliController& heli, CameraSmoothFollow* cam) {
    heli.EnableControls = true;
    if (!cam) return;
    cam->gameObject()->SetActive(true);
    cam->target = heli.camTarget;
    // Starts the camera at its target instead of wherever it was last left.
    if (const Transform* t = heli.camTarget.get()) cam->transform()->SetPosition(t->position());
}

void LeaveHeli(HeliController& heli, CameraSmoothFollow* cam) {
    heli.EnableControls = false;
    // A fire button still held as the player leaves would keep the guns going.
    heli.CancelInvoke("ShootRocket");
    if (cam) cam->gameObject()->SetActive(false);
}

void ResetCrowd() {
    if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();
}

// The look's yaw is passed apart from the rotation, so callers have to keep the two in step;
// AlightPlane, for one, turns both by -180.
void StepOut(Transform& body, Vector3 at, Quaternion rotation, Look* look, float yaw) {
    body.SetPositionAndRotation(at, rotation);
    if (look) look->SetYaw(yaw);
}

int ScareCrowd(Vector3 pos, LayerMask mask) {
    int newlyRunning = 0;
    for (const Ref<Collider>& ref : Physics::OverlapSphere(pos, kScareReach, mask)) {
        const Collider* c = ref.get();
        if (!c || !c->CompareTag("PPL")) continue;
        ManAI* man = c->gameObject()->GetComponent<ManAI>();
        if (!man || man->IsFrozen) continue;
        // GetScared is called for its effect as well as its answer: it sets the person running,
        // and false means they were not running before, so repeated shots count only newcomers.
        if (!man->GetScared()) ++newlyRunning;
    }
    return newlyRunning;
}

Rigidbody* RagdollHips(const Transform* ragdoll) {
    // A ragdoll without children gives null even if it carries a body itself.
    if (!ragdoll || ragdoll->childCount() == 0) return nullptr;
    if (Rigidbody* first = ragdoll->GetChild(0)->gameObject()->GetComponent<Rigidbody>()) return first;
    // A skinned ragdoll's first child is its mesh; the bodies hang on the bones below.
    return ragdoll->gameObject()->GetComponentInChildren<Rigidbody>(true);
}

// Speed in every direction counts, so a ragdoll falling straight down is not at rest, and exactly
// 0.1 m/s is still moving.
bool Resting(const Rigidbody* hips) { return !hips || hips->velocity().magnitude() < kRestingSpeed; }

}  // namespace VehicleSeat
