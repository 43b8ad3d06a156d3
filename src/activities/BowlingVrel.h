#pragma once

// Relays for the bowling lane, on children of it: on the bowler it passes the throw
// animation's release to the lane, on the ball it reports the first pin it meets (once per
// 4 s) so the lane can check the hits.

#include "engine/core/Behaviour.h"

class BowlingMGR;

class BowlingVrel final : public Behaviour {
public:
    static constexpr float kHitCheckDelay = 0.2f;  // seconds from the contact to "CheckHits"
    static constexpr float kHitRearm = 4.f;        // seconds until a contact counts again

    bool canHit = true;

    void SpawnBall();
    void ResetHit();

    static void Declare(Declarations<BowlingVrel>& d);

protected:
    void OnCollisionEnter(const Collision& c) override;

private:
    BowlingMGR* Lane() const;
};
