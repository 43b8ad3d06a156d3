#pragma once

// A spawn point along a street: when the scene starts it places a parked car (by chance), or
// a car with an AI driver when it has a first waypoint, and then removes itself. A spawner
// whose first template's name begins with "30" always places that template at one of its own
// spots (itself or an active child), with no chance and no driver.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowAI;
class Prefab;

class CarSpawner final : public Behaviour {
public:
    static constexpr int kRouteReverseCount = 8;  // reverse tries before a route car is put back

    std::vector<const Prefab*> cars;  // templates
    int spawnChance = 70;             // percent
    Ref<Transform> aiTarget;          // first waypoint of a route: the car gets a driver
    Ref<FollowAI> ai;                 // the driver added to the placed car

    // The car placed (for tests and tools); null when the chance said no.
    Ref<GameObject> placed;

protected:
    void Awake() override;
    void Start() override;
};
