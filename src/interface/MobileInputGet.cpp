/*
 * Carries the HUD's stored pedal values into the vehicle on each physics step, then poses the
 * driver from the same values. Awake finds the vehicle on this object and Start finds the pedals
 * on the HUD object; until both are found a step does nothing. The reset methods write to the car
 * directly, so their zeros last only while no running step copies the pedals over them again.
 */
#include "interface/MobileInputGet.h"

#include "director/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInput.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

constexpr float kAnimDamp = 0.2f;  // s, the driver's speed and steer blends
constexpr const char* kSegwayRider = "SegMan";

}  // namespace

void MobileInputGet::Declare(Declarations<MobileInputGet>& d) {
    d.Method("ShowDriver", &MobileInputGet::ShowDriver);
    d.Method("ResetAccelerometerInput", &MobileInputGet::ResetAccelerometerInput);
    d.Method("ResetDriveInput", &MobileInputGet::ResetDriveInput);
    d.Method("Jump", &MobileInputGet::Jump);
}

void MobileInputGet::Awake() { vp = GetComponent<VehicleParent>(); }

void MobileInputGet::Start() {
    // The pedals sit beside the HUD: the city's, or in a match the match's.
    if (UIManager* ui = UIManager::Instance()) setter = ui->gameObject()->GetComponent<MobileInput>();
    else if (MPUIManager* mp = MPUIManager::Instance()) setter = mp->gameObject()->GetComponent<MobileInput>();
}

void MobileInputGet::FixedUpdate() {
    const MobileInput* in = setter.get();
    VehicleParent* car = vp.get();
    // AnimateDriver uses setter and vp without testing them, so this return is its guard too.
    if (!in || !car) return;
    car->SetAccel(in->accel);
    car->SetBrake(in->brake);
    car->SetEbrake(in->ebrake);
    car->boostButton = in->boost;
    car->SetSteer(in->steer);
    // With tilt steering switched off nothing here writes yaw or pitch again, so the last tilt has
    // to be zeroed through ResetAccelerometerInput.
    if (useAccelerometer) {
        const Vector3 a = Input::acceleration();  // in g
        car->SetYaw(a.x * flipFactor);
        // Negated: 0.5 g along z with a flipFactor of 1 gives a pitch of -0.5.
        car->SetPitch(-(a.z * flipFactor));
    }
    AnimateDriver(Time::deltaTime());
}

void MobileInputGet::AnimateDriver(float dt) {
    const MobileInput& in = *setter.get();
    // A chair animator takes over completely: it gets only the lean, and the driver's own
    // parameters are not touched.
    if (Animator* chair = pewChair.get()) {
        chair->SetBool("Lean", in.boost);
        return;
    }
    Animator* a = manAnim.get();
    if (!a || !a->runtimeAnimatorController()) return;
    a->SetFloat("speed", in.accel, kAnimDamp, dt);
    if (boostAnim) a->SetBool("Boost", in.boost);
    // Airborne, the driver braces whatever the nitro button says.
    if (vp->groundedWheels <= 0) a->SetBool("Boost", true);
    if (steerAnim) a->SetFloat("steer", in.steer, kAnimDamp, dt);
}

void MobileInputGet::ShowSegwayFigure(bool show) {
    const GameObject* m = man.get();
    // Matched by the model's name, so for other drivers both ShowDriver and ResetDriveInput pass
    // through here without effect.
    if (!m || m->name() != kSegwayRider) return;
    const Transform* parent = m->transform()->parent();
    if (parent && parent->childCount() > 0) parent->GetChild(0)->gameObject()->SetActive(show);
}

void MobileInputGet::ShowDriver(bool show) {
    GameObject* m = man.get();
    if (!m) return;
    m->SetActive(show);
    manAnim = m->GetComponent<Animator>();
    // The segway's parked rider gives way to the seated one.
    if (m->name() == kSegwayRider) ShowSegwayFigure(false);
}

void MobileInputGet::ResetAccelerometerInput() {
    if (VehicleParent* car = vp.get()) {
        car->SetYaw(0.f);
        car->SetPitch(0.f);
    }
}

void MobileInputGet::ResetDriveInput() {
    if (VehicleParent* car = vp.get()) {
        car->SetSteer(0.f);
        car->SetAccel(0.f);
    }
    // Undoes what ShowDriver did to the parked figure. Brake, handbrake and boost are left as they
    // are.
    ShowSegwayFigure(true);
}

void MobileInputGet::Jump() {
    const Wheel* w = backWheel.get();
    VehicleParent* car = vp.get();
    Rigidbody* body = car ? car->rb.get() : nullptr;
    // Only the back wheel's contact counts. A refused jump returns before the sound as well as
    // before the push.
    if (!w || !w->grounded || !body) return;
    const Vector3 v = body->velocity();
    body->AddForce(Vector3(v.x, static_cast<float>(jumpforce), v.z), ForceMode::Impulse);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayGlobalAudio(audio->cycleJump);
}
