#pragma once

// Small steps every vehicle kind's getting in and out shares: showing a part of the HUD that
// may be gone, the crosshair group the on-foot guns aim with, and where the body steps out.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "interface/UIManager.h"

namespace VehicleSeatSteps {

inline constexpr float kLowGround = 2.f;  // world height below which the body steps out higher
inline constexpr float kStepUp = 1.5f;

inline void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

// The whole crosshair group (the centre dot's parent): it aims the on-foot guns only.
inline void ShowCrosshairs(const UIManager& hud, bool show) {
    if (const GameObject* dot = hud.ch_dot.get()) {
        if (Transform* group = dot->transform()->parent()) group->gameObject()->SetActive(show);
    }
}

// `side` metres out on the vehicle's left, a step up on low ground.
inline Vector3 LeftSideExit(const Transform& vehicle, float side) {
    Vector3 at = vehicle.position() - vehicle.right() * side;
    if (at.y < kLowGround) at.y += kStepUp;
    return at;
}

}  // namespace VehicleSeatSteps
