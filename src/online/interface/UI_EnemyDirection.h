#pragma once

// An arrow on the HUD pointing at the spot the local player was just hit from. Shown by
// the attacker's copy (through MPUIManager.GetEnemyDirectionMarker), it keeps pointing
// there while the player turns and hides itself 3 s later.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class UI_EnemyDirection final : public Behaviour {
public:
    static constexpr float kShownSeconds = 3.f;

    Vector3 target;  // the world position the arrow points at

    void Disable();
    // Signed degrees from the attack direction to the player's forward, around world up.
    static float AngleTo(Vector3 target, Vector3 playerPos, Vector3 playerForward);

    static void Declare(Declarations<UI_EnemyDirection>& d);  // "Disable"

protected:
    void OnEnable() override;
    void Update() override;
};
