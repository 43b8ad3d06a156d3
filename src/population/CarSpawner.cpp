#include "population/CarSpawner.h"

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleParent.h"

void CarSpawner::Awake() {
    if (cars.empty() || !cars.front()) {
        Debug::LogError("CarSpawner: " + gameObject()->name() + " has no car template");
        return;
    }
    if (cars.front()->name().starts_with("30")) {
        // One of the spots: this transform or an active descendant.
        std::vector<Transform*> spots;
        for (Transform* t : GetComponentsInChildren<Transform>(false)) spots.push_back(t);
        const Transform* spot = spots[static_cast<std::size_t>(Random::Range(0, static_cast<int>(spots.size())))];
        placed = Instantiate(*cars.front(), spot->position(), spot->rotation());
        return;
    }
    if (Random::Range(0, 100) >= spawnChance) return;
    const Prefab* tpl = cars[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cars.size())))];
    if (!tpl) return;
    GameObject* car = Instantiate(*tpl, transform()->position(), transform()->rotation());
    placed = car;
    if (car && aiTarget) {
        // A template that brings its own driver keeps it: two drivers would fight the wheel.
        ai = car->GetComponent<FollowAI>();
        if (!ai) ai = car->AddComponent<FollowAI>();
    }
}

void CarSpawner::Start() {
    if (FollowAI* driver = ai.get(); driver && aiTarget) {
        driver->target = aiTarget;
        driver->resetReverseCount = kRouteReverseCount;
        // A driven car makes no parked-car proxy (the car's own start, after this, reads it).
        if (VehicleParent* car = driver->GetComponent<VehicleParent>()) car->Cull = false;
    }
    Destroy(gameObject());
}
