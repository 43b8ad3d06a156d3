/*
 * Update smooths the throttle into `power`, and that value alone picks which model is shown and
 * how fast the blades turn. Start gives the blades a random angle and pace.
 */
#include "vehicles/PlanePropeller.h"

#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "vehicles/EasyAirplaneControls.h"

namespace {

constexpr float kSpin = 8000.f;      // degrees per second per unit of power
constexpr float kIdleSpin = 0.05f;   // the blades still turn at no throttle

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get(); g && g->activeSelf() != on) g->SetActive(on);
}

}  // namespace

void PlanePropeller::Declare(Declarations<PlanePropeller>& d) { (void)d; }

void PlanePropeller::Start() {
    planeMovement = GetComponentInParent<EasyAirplaneControls>();
    lowrot = static_cast<float>(Random::Range(0, 360));
    randomizer = Random::Range(0.7f, 1.3f);
}

void PlanePropeller::Update() {
    const EasyAirplaneControls* plane = planeMovement.get();
    if (!plane) return;
    const float dt = Time::deltaTime();
    // Closes a share of the gap equal to the frame time, so 0.02 s moves 2% of the way. The clamp
    // keeps a frame longer than a second from overshooting the throttle.
    power += (plane->throttle - power) * Mathf::Clamp01(dt);
    if (power > kBlurPower) {
        Show(high, true);
        Show(low, false);
        // The blade angle stands still behind the disc and carries on from there when the blades
        // return.
        return;
    }
    Show(high, false);
    Show(low, true);
    // With a randomizer of 1, zero power still gives 400 degrees per second and a power of 0.5
    // gives 4400.
    lowrot += dt * randomizer * (power + kIdleSpin) * kSpin;
    lowrot = Mathf::Repeat(lowrot, 360.f);
    if (GameObject* l = low.get()) l->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, lowrot));
}
