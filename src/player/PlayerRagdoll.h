#pragma once

// The player's ragdoll, shown in place of the walking body when the player is knocked over,
// thrown, falls too far, is shocked or dies. While it lies its camera follows the root body
// and the hidden body rides along with it, so the body is in the right place when it stands
// up. Shown: camera on, the held weapon (or the selfie phone) in hand, a forced stand-up in
// 15 s for a living player. Hidden: camera off, back to the rest pose at rest.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class Rigidbody;

class PlayerRagdoll final : public Behaviour {
public:
    std::vector<Ref<Rigidbody>> bodies;  // entry 0 is the root
    std::vector<Vector3> postions;       // rest pose, local
    std::vector<Quaternion> rots;
    Ref<Transform> cam;
    Ref<GameObject> HandyCam;            // the phone held in selfie mode
    std::vector<Ref<GameObject>> weapons;  // by weapon id
    float shockForce = 10.f;

    void GetShocks();
    void ForceStand();
    void ResetRagdoll();

    static void Declare(Declarations<PlayerRagdoll>& d);  // "GetShocks", "ForceStand"

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    int HeldWeapon() const;
};
