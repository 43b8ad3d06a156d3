#include "player/ExplodeOnCollision.h"

#include <cmath>

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void ExplodeOnCollision::Declare(Declarations<ExplodeOnCollision>& d) {
    d.Method("EnableColl", &ExplodeOnCollision::EnableColl);
}

void ExplodeOnCollision::Start() {
    if (!collider) collider = GetComponent<Collider>();
    if (!rb) rb = GetComponent<Rigidbody>();
}

void ExplodeOnCollision::OnEnable() {
    // The first switch-on comes before Start: take the collider now so it is held off too.
    if (!collider) collider = GetComponent<Collider>();
    if (Collider* c = collider.get()) c->SetEnabled(false);
    Invoke(&ExplodeOnCollision::EnableColl, kArmingSeconds);
}

void ExplodeOnCollision::OnDisable() {
    if (Collider* c = collider.get()) c->SetEnabled(false);
}

void ExplodeOnCollision::EnableColl() {
    if (Collider* c = collider.get()) c->SetEnabled(true);
}

void ExplodeOnCollision::FixedUpdate() {
    t += 0.1f;
    // Both use the sine: the projectile wobbles along one diagonal of its cross-section.
    x = 0.5f * std::sin(t);
    y = 0.5f * std::sin(t);
    if (Rigidbody* body = rb.get()) body->AddRelativeForce(Vector3(x, y, 0.f), ForceMode::Impulse);
}

void ExplodeOnCollision::OnCollisionEnter(const Collision&) {
    if (!gameObject()->activeInHierarchy()) return;
    if (GameManager* gm = GameManager::Instance()) {
        gm->MakeExplosion(transform()->position(), missile ? 12.f : 6.f, missile ? 3.f : 0.5f, false);
    }
    gameObject()->SetActive(false);
}
