#pragma once

// The city the street benches run in, headless: the four city districts, the player standing
// on the main avenue with his camera and the director, and the police's three areas.

#include <vector>

#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"

namespace bench_city {

inline constexpr float kFrame = 0.02f;
inline constexpr Vector3 kPlayerAt{8.f, 1.f, -175.f};

// The streets, with their navigation mesh when `navigation`, and the player on the avenue.
inline PlayerController* BuildStreets(unsigned seed, bool navigation) {
    Random::InitState(seed);
    Time::SetFixedDeltaTime(kFrame);
    GameObject::Create("boot")->AddComponent<ProgressManager>();
    VehicleGlobals::Build(true);
    for (auto d : {CityDistricts::District::Centre, CityDistricts::District::West, CityDistricts::District::East,
                   CityDistricts::District::Harbour}) {
        CityDistricts::Build(d);
    }
    if (navigation) GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
    GameObject* body = GameObject::Create("Player");
    body->SetTag("Player");
    body->transform()->SetPosition(kPlayerAt);
    PlayerController* player = body->AddComponent<PlayerController>();
    body->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    GameObject* cam = GameObject::Create("FPS Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetParent(body->transform(), false);
    cam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 1500.f; });
    GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) {
        g.player = player;
        g.policeTarget = body->transform();
    });
    return player;
}

// The police's three areas, one spawn point in each, and the point idle police cars go to.
inline void GivePoliceAreas(AIManager& m) {
    std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
    const Vector3 areas[3] = {{2.4f, 1.f, 25.f}, {-197.6f, 1.f, -375.f}, {97.6f, 1.f, 125.f}};
    for (int a = 0; a < 3; ++a) {
        Transform* area = GameObject::Create("Police Area")->transform();
        area->SetPosition(areas[a]);
        m.policeAreas.push_back(area);
        Transform* p = GameObject::Create("Spawn")->transform();
        p->SetPosition(areas[a]);
        lists[a]->push_back(p);
    }
    m.popoCarIdleTarget = GameObject::Create("Idle")->transform();
}

}  // namespace bench_city
