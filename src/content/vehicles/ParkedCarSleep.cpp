/*
 * Switches a parked car's physics and driving parts off once it has rested undriven, and later
 * restores exactly what it switched off. Each fixed step either adds up rest time until Sleep or,
 * while the car sleeps, looks only for a driver; a hard collision or a blast wakes it too. Sleep
 * fills the list of stopped parts and Wake empties it, so the two must stay paired.
 */
#include "content/vehicles/ParkedCarSleep.h"

#include "content/vehicles/Tank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "population/FollowAI.h"
#include "shared/HitRoutes.h"
#include "vehicles/Motor.h"
#include "vehicles/SteeringControl.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

// Only enabled parts are recorded, so Wake does not turn on one that was already off. The test
// also keeps a part that matches two of the calls from being listed twice.
template <class T>
void StopAll(GameObject* car, std::vector<Ref<Behaviour>>& stopped) {
    for (T* b : car->GetComponentsInChildren<T>()) {
        if (!b->enabled()) continue;
        b->SetEnabled(false);
        stopped.push_back(Ref<Behaviour>(b));
    }
}

}  // namespace

void ParkedCarSleep::Declare(Declarations<ParkedCarSleep>& d) { d.Method("Wake", &ParkedCarSleep::Wake); }

ParkedCarSleep* ParkedCarSleep::Park(GameObject* car) {
    if (!car) return nullptr;
    return car->AddComponent<ParkedCarSleep>([car](ParkedCarSleep& z) {
        z.input = car->GetComponent<MobileInputGet>();
        z.rb = car->GetComponent<Rigidbody>();
    });
}

void ParkedCarSleep::Start() {
    // A blast reaching a sleeping car wakes it before the blast throws its body.
    HitRoutes::Get().ReceiveFirst(HitSource::Blast, HitKey::Tag("Car"), "ParkedCarSleep", [](const Hit& h) {
        ParkedCarSleep* s = h.receiver ? h.receiver->gameObject()->GetComponent<ParkedCarSleep>() : nullptr;
        if (!s) return false;
        s->Wake();
        return true;
    });
}

void ParkedCarSleep::FixedUpdate() {
    const MobileInputGet* in = input.get();
    // An AI driver drives it like the player: it never sleeps under one.
    const FollowAI* ai = gameObject()->GetComponent<FollowAI>();
    const bool driven = (in && in->enabled()) || (ai && ai->enabled());
    if (asleep_) {
        if (driven) Wake();
        return;
    }
    Rigidbody* body = rb.get();
    if (driven || !body) {
        still_ = 0.f;
        return;
    }
    const bool atRest = body->velocity().magnitude() < restSpeed && body->angularVelocity().magnitude() < restSpeed;
    // A single step at or above restSpeed drops the sum to zero: at 1.5 s and a 0.02 s step, about
    // 75 resting steps in a row are needed.
    still_ = atRest ? still_ + Time::fixedDeltaTime() : 0.f;
    if (still_ >= settleSeconds) Sleep();
}

void ParkedCarSleep::OnCollisionEnter(const Collision& c) {
    if (asleep_ && c.relativeVelocity.magnitude() > wakeImpact) Wake();
}

void ParkedCarSleep::Sleep() {
    if (asleep_) return;
    GameObject* car = gameObject();
    StopAll<VehicleParent>(car, stopped_);
    StopAll<SteeringControl>(car, stopped_);
    StopAll<Motor>(car, stopped_);
    StopAll<Transmission>(car, stopped_);
    StopAll<Suspension>(car, stopped_);
    StopAll<SuspensionPart>(car, stopped_);
    StopAll<Wheel>(car, stopped_);
    StopAll<TrackSteer>(car, stopped_);
    // A kinematic body ignores gravity and forces, so the car does not sink while its suspensions
    // are off.
    if (Rigidbody* body = rb.get()) body->SetIsKinematic(true);
    asleep_ = true;
}

void ParkedCarSleep::Wake() {
    if (!asleep_) return;
    if (Rigidbody* body = rb.get()) body->SetIsKinematic(false);
    for (const Ref<Behaviour>& ref : stopped_) {
        // A part that is gone by now is skipped.
        if (Behaviour* b = ref.get()) b->SetEnabled(true);
    }
    stopped_.clear();
    asleep_ = false;
    still_ = 0.f;
}
