/*
 * Sends a navigation agent round the crowd manager's car targets in a loop. Start picks the first
 * point, and each "CarNav" trigger the car enters advances it to the next. Every advance halves
 * the agent's speed and schedules ResetSpeed to double it back, while Update turns the wheels.
 */
#include "population/Car_AI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "population/AIManager.h"

void Car_AI::Declare(Declarations<Car_AI>& d) {
    d.Method("MoveToNextPoint", &Car_AI::MoveToNextPoint);
    d.Method("ResetSpeed", &Car_AI::ResetSpeed);
}

void Car_AI::Awake() { agent = GetComponent<NavMeshAgent>(); }

void Car_AI::Start() { MoveToNextPoint(); }

void Car_AI::MoveToNextPoint() {
    const AIManager* crowd = AIManager::Instance();
    if (!crowd) return;
    const int count = static_cast<int>(crowd->carTargets.size());
    // With five points the car drives 0, 1, 2, 3, 0, ...: the last point only closes the
    // loop. A list that shrank under the car wraps too, rather than running off its end.
    ++currTarId;
    if (currTarId >= count - 1) currTarId = 0;
    const Transform* target = crowd->GetNextCarTarget(currTarId);
    NavMeshAgent* a = agent.get();
    // Leaving before the halving keeps it paired with the scheduled doubling: a speed of 10 drops
    // to 5, then returns to 10.
    if (!target || !a) return;
    a->SetDestination(target->position());
    a->speed *= 0.5f;
    Invoke(&Car_AI::ResetSpeed, kSlowAfterPoint);
}

void Car_AI::ResetSpeed() {
    if (NavMeshAgent* a = agent.get()) a->speed *= 2.f;
}

void Car_AI::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("CarNav")) MoveToNextPoint();
}

void Car_AI::Update() {
    const NavMeshAgent* a = agent.get();
    if (!a) return;
    // At 2 m/s a 0.02 s frame turns each wheel 0.02 × 600 × 2 = 24 degrees.
    const float degrees = Time::deltaTime() * kWheelSpin * a->velocity().magnitude();
    for (const Ref<Transform>& ref : wheels) {
        if (Transform* w = ref.get()) w->Rotate({degrees, 0.f, 0.f}, Space::Self);
    }
}
