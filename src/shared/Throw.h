#pragma once

// The throw both directors share: how a thrown grenade, boogie bomb or snowball leaves the
// hand, and what a paid snowball costs.

#include "engine/math/Vector3.h"

class GameObject;
class Transform;

namespace Throw {

inline constexpr float kLift = 3.f;   // m/s added upwards to every throw
inline constexpr float kSpin = 50.f;  // torque per unit of throw force

// `thrown` takes the in-hand model's world scale, flies at `force` + 3 m/s up and is spun
// by `force` × 50.
void Launch(GameObject& thrown, const Transform& hand, Vector3 force);
// The snowball `ball` (from the caller's ring; null throws nothing) put at the hand, and one
// coin taken from the bank; whether the player can pay was asked before the throw.
GameObject* PaidSnowball(GameObject* ball, const Transform& hand);

}  // namespace Throw
