/*
 * Turns held widgets and keys into pedal values each frame and hands them to MobileInput. Two
 * flags remember last frame's nitro and look-back, so a release is sent once; OnDisable zeroes the
 * pedals and ends whichever of the two is still on.
 */
#include "content/hud/CarPedals.h"

#include <algorithm>

#include "content/hud/PedalButton.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "interface/MobileInput.h"
#include "content/hud/EitherHud.h"

namespace {

// A missing widget counts as not held, so a panel may leave some out.
float Held(const Ref<PedalButton>& b) {
    const PedalButton* p = b.get();
    return p && p->held() ? 1.f : 0.f;
}

}  // namespace

void CarPedals::Update() {
    MobileInput* in = input.get();
    if (!in) return;
    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    in->SetAccel(std::max(Held(gas), v));
    // The back key gives v = -1: throttle max(0, -1) = 0, brake max(0, 1) = 1.
    in->SetBrake(std::max(Held(brake), -v));
    in->SetSteer(Held(right) - Held(left) + h);
    in->SetEbrake(std::max(Held(handbrake), Input::GetKey(KeyCode::Space) ? 1.f : 0.f));
    // Held, the nitro bar follows the tank as it burns; released, once.
    const bool boost = Held(nitro) > 0.f;
    if (boost || boosting_) in->SetBoost(boost);
    boosting_ = boost;
    const bool back = Held(lookBack) > 0.f;
    if (back != lookingBack_) {
        EitherHud::OnHud([back](auto& ui) { ui.LookBack(back); });
        lookingBack_ = back;
    }
}

void CarPedals::OnDisable() {
    MobileInput* in = input.get();
    if (!in) return;
    in->SetAccel(0.f);
    in->SetBrake(0.f);
    in->SetSteer(0.f);
    in->SetEbrake(0.f);
    if (boosting_) in->SetBoost(false);
    boosting_ = false;
    if (lookingBack_) {
        EitherHud::OnHud([](auto& ui) { ui.LookBack(false); });
        lookingBack_ = false;
    }
}
