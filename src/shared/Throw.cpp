/*
 * Sets a thrown object's scale, velocity and spin, and separately places and charges for a
 * snowball.
 */
#include "shared/Throw.h"

#include "director/Bank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Throw {

void Launch(GameObject& thrown, const Transform& hand, Vector3 force) {
    thrown.transform()->SetLocalScale(hand.lossyScale());
    if (Rigidbody* body = thrown.GetComponent<Rigidbody>()) {
        // A force of (0, 0, 10) gives velocity (0, 3, 10) and torque (0, 0, 500).
        body->SetVelocity(force + Vector3::up * kLift);
        body->AddTorque(force * kSpin);
    }
}

GameObject* PaidSnowball(GameObject* ball, const Transform& hand) {
    if (!ball) return nullptr;
    ball->transform()->SetPositionAndRotation(hand.position(), hand.rotation());
    // Without a bank the snowball costs nothing.
    if (Bank* bank = Bank::Instance()) bank->DeductMoney(1);
    return ball;
}

}  // namespace Throw
