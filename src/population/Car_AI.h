#pragma once

// A spare navigation car: drives the crowd manager's car target points one after another with
// a navigation agent and spins its wheel models with its speed. Nothing else in the game
// refers to it; it acts only where a scene places it.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Collider;
class NavMeshAgent;

class Car_AI final : public Behaviour {
public:
    // The car slows to half speed for a while at every new point, seconds.
    static constexpr float kSlowAfterPoint = 4.f;
    // Wheel spin, degrees per second for each m/s of the agent's speed.
    static constexpr float kWheelSpin = 600.f;

    float speed = 0.f;  // kept from the car's tuning; nothing reads it
    std::vector<Ref<Transform>> wheels;
    Ref<NavMeshAgent> agent;
    int currTarId = -1;         // index of the current target point
    bool CanGetNextTar = true;  // kept from the car's tuning; nothing reads it

    // The next car target point; the last point of the manager's list is never driven to.
    void MoveToNextPoint();
    void ResetSpeed();

    void OnTriggerEnter(Collider& other) override;

    static void Declare(Declarations<Car_AI>& d);  // "MoveToNextPoint", "ResetSpeed"

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
