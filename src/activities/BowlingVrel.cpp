/*
 * Relays two events to the lane found above this object: a release call and a pin contact. With no
 * lane, nothing is passed on.
 */
#include "activities/BowlingVrel.h"

#include "activities/BowlingMGR.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

void BowlingVrel::Declare(Declarations<BowlingVrel>& d) {
    d.Method("SpawnBall", &BowlingVrel::SpawnBall);
    d.Method("ResetHit", &BowlingVrel::ResetHit);
}

BowlingMGR* BowlingVrel::Lane() const {
    Transform* parent = transform()->parent();
    return parent ? parent->GetComponentInParent<BowlingMGR>() : nullptr;
}

void BowlingVrel::SpawnBall() {
    if (BowlingMGR* lane = Lane()) lane->SpawnBall();
}

void BowlingVrel::ResetHit() { canHit = true; }

void BowlingVrel::OnCollisionEnter(const Collision& c) {
    const GameObject* other = c.gameObject();
    if (!canHit || !other || other->name() != "Pin") return;
    if (BowlingMGR* lane = Lane()) lane->Invoke("CheckHits", kHitCheckDelay);
    // One roll can touch several pins; the first contact alone schedules CheckHits, because canHit
    // stays false for 4 s.
    canHit = false;
    Invoke(&BowlingVrel::ResetHit, kHitRearm);
}
