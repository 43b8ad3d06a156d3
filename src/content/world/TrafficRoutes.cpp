#include "content/world/TrafficRoutes.h"

#include <cmath>
#include <string>

#include "content/vehicles/Fleet.h"
#include "content/vehicles/TrafficCars.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "population/CarCuller.h"
#include "population/CarSpawner.h"
#include "vehicles/VehicleWaypoint.h"

namespace TrafficRoutes {

namespace {

using namespace WorldLayout;

// Along each side of a loop: the first point just out of the crossing, points down the
// block, a slower one before the next crossing and the turn itself on the lanes' crossing.
constexpr float kLeaveCrossing = 14.f;  // m past the crossing's centre
constexpr float kBeforeTurn = 18.f;     // m before the next crossing's centre
constexpr float kAlongStep = 28.f;      // m between the points down a block
constexpr float kCruise = 0.55f, kSlowing = 0.35f, kTurning = 0.25f, kLeaving = 0.45f;  // speed factors
constexpr float kPointRadius = 6.f, kTurnRadius = 5.f;
constexpr float kSpawnHeight = 0.9f;  // m above the road: the car settles onto its springs
// Waypoints float at a car's root height: a car put back on its route is set down on its point.
constexpr float kPointHeight = 0.8f;

VehicleWaypoint* Point(GameObject* parent, const std::string& name, Vector3 at, float speed, float radius) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(at);
    return go->AddComponent<VehicleWaypoint>([&](VehicleWaypoint& w) {
        w.speed = speed;
        w.radius = radius;
    });
}

float Yaw(Vector3 dir) { return std::atan2(dir.x, dir.z) * Mathf::Rad2Deg; }

}  // namespace

const std::vector<Loop>& CentreLoops() {
    static const std::vector<Loop> loops = {
        {-200.f, -475.f, -100.f, -275.f},
        {-100.f, -275.f, 0.f, -75.f},
        {0.f, -475.f, 100.f, -275.f},
        {-200.f, -75.f, 0.f, 125.f},
        {0.f, -175.f, 100.f, 125.f},
    };
    return loops;
}

std::vector<VehicleWaypoint*> LayLoop(const Loop& l, GameObject* parent) {
    // Clockwise seen from above: up the west side, east along the north, down the east side,
    // west along the south; each side on the right-hand lane.
    const float y = kPointHeight;
    const Vector3 corner[4] = {{l.x0, y, l.z0}, {l.x0, y, l.z1}, {l.x1, y, l.z1}, {l.x1, y, l.z0}};
    const Vector3 heading[4] = {Vector3::forward, Vector3::right, Vector3::back, Vector3::left};
    std::vector<VehicleWaypoint*> points;
    int n = 0;
    const auto name = [&n] { return "Waypoint " + std::to_string(n++); };
    for (int side = 0; side < 4; ++side) {
        const Vector3 h = heading[side];
        const Vector3 right = Vector3(h.z, 0.f, -h.x);  // the lane lies to the right of the centre line
        const Vector3 from = corner[side] + right * kLane;
        const Vector3 to = corner[(side + 1) % 4] + right * kLane;
        const float length = Vector3::Distance(from, to);
        points.push_back(Point(parent, name(), from + h * kLeaveCrossing, kLeaving, kPointRadius));
        for (float d = kLeaveCrossing + kAlongStep; d < length - kBeforeTurn - kAlongStep * 0.5f; d += kAlongStep) {
            points.push_back(Point(parent, name(), from + h * d, kCruise, kPointRadius));
        }
        points.push_back(Point(parent, name(), to - h * kBeforeTurn, kSlowing, kPointRadius));
        // The turn: where this lane crosses the next side's lane.
        const Vector3 nextRight = Vector3(heading[(side + 1) % 4].z, 0.f, -heading[(side + 1) % 4].x);
        const Vector3 turn = corner[(side + 1) % 4] + right * kLane + nextRight * kLane;
        points.push_back(Point(parent, name(), turn, kTurning, kTurnRadius));
    }
    for (std::size_t i = 0; i < points.size(); ++i) points[i]->nextPoint = points[(i + 1) % points.size()];
    return points;
}

std::vector<const Prefab*> TrafficTemplates() {
    const GameManager* gm = GameManager::Instance();
    if (gm && !gm->aiCars.empty()) return gm->aiCars;
    return TrafficCars::Templates();
}

namespace {

// A kerbside spot with spots of its own: one of them gets the kerbside saloon every time.
const Prefab* KerbsideSaloon() {
    static const Prefab* p = Prefab::Register("30 Kerbside Saloon", [] {
        GameObject* car = Fleet::Build(19, Vector3::zero, 0.f);
        return car;
    });
    return p;
}

void RouteSpawners(const std::vector<VehicleWaypoint*>& points, const std::vector<const Prefab*>& cars,
                   GameObject* parent, int loopIndex) {
    // Spread evenly round the loop, each on a point of its own heading for the next.
    for (int k = 0; k < kCarsPerLoop; ++k) {
        const int at = (k * static_cast<int>(points.size())) / kCarsPerLoop + 1;
        const VehicleWaypoint* here = points[static_cast<std::size_t>(at % points.size())];
        VehicleWaypoint* next = here->nextPoint.get();
        const Vector3 p = here->transform()->position();
        const Vector3 dir = (next->transform()->position() - p).normalized();
        GameObject* s = GameObject::Create("Car Spawner " + std::to_string(loopIndex) + "." + std::to_string(k));
        s->transform()->SetParent(parent->transform(), false);
        s->transform()->SetPositionAndRotation(p + Vector3(0.f, kSpawnHeight - kPointHeight, 0.f),
                                               Quaternion::Euler(0.f, Yaw(dir), 0.f));
        s->AddComponent<CarSpawner>([&](CarSpawner& c) {
            c.cars = cars;
            c.spawnChance = 100;
            c.aiTarget = next->transform();
        });
    }
}

// Left at the kerb by chance: the fleet's saloons in everyday paints (no driver of their own).
constexpr int kKerbSaloons[] = {1, 19, 20, 33, 47, 57};

void KerbSpawners(GameObject* parent) {
    std::vector<const Prefab*> cars;
    const auto& fleet = Fleet::Templates();
    for (int id : kKerbSaloons) {
        if (id < static_cast<int>(fleet.size()) && fleet[static_cast<std::size_t>(id)]) cars.push_back(fleet[static_cast<std::size_t>(id)]);
    }
    if (cars.empty()) return;
    // The street west of the centre between the loops: parked by chance on both kerbs, and
    // one spot with two more along the kerb under the "30" rule.
    constexpr float kKerb = 4.85f;
    const float x = -200.f;
    const struct {
        Vector3 at;
        float yaw;
    } parked[] = {{{x + kKerb, kSpawnHeight, -245.f}, 0.f}, {{x - kKerb, kSpawnHeight, -130.f}, 180.f},
                  {{x + kKerb, kSpawnHeight, -110.f}, 0.f}};
    int n = 0;
    for (const auto& p : parked) {
        GameObject* s = GameObject::Create("Kerb Spawner " + std::to_string(n++));
        s->transform()->SetParent(parent->transform(), false);
        s->transform()->SetPositionAndRotation(p.at, Quaternion::Euler(0.f, p.yaw, 0.f));
        s->AddComponent<CarSpawner>([&](CarSpawner& c) { c.cars = cars; });
    }
    GameObject* spot = GameObject::Create("Kerb Spawner 30");
    spot->transform()->SetParent(parent->transform(), false);
    spot->transform()->SetPositionAndRotation({x - kKerb, kSpawnHeight, -240.f}, Quaternion::Euler(0.f, 180.f, 0.f));
    for (float dz : {-9.f, 9.f}) {
        GameObject* child = GameObject::Create("Spot");
        child->transform()->SetParent(spot->transform(), false);
        child->transform()->SetLocalPosition({0.f, 0.f, dz});
    }
    spot->AddComponent<CarSpawner>([](CarSpawner& c) { c.cars = {KerbsideSaloon()}; });
}

}  // namespace

void Build(int subSceneIndex) {
    if (subSceneIndex != 0) return;  // the city centre
    const std::vector<const Prefab*> cars = TrafficTemplates();
    if (cars.empty()) return;
    GameObject* root = GameObject::Create("Traffic");
    int i = 0;
    for (const Loop& l : CentreLoops()) {
        GameObject* route = GameObject::Create("Traffic Route " + std::to_string(i));
        route->transform()->SetParent(root->transform(), false);
        const std::vector<VehicleWaypoint*> points = LayLoop(l, route);
        RouteSpawners(points, cars, route, i);
        ++i;
    }
    KerbSpawners(root);
    Debug::LogF("city traffic: ", i, " routes with ", i * kCarsPerLoop, " route cars of ", cars.size(), " templates");
}

const Prefab* CullerCube() {
    static const Prefab* p = Prefab::Register("Culler Cube", [] {
        GameObject* cube = Primitives::CreatePrimitive(PrimitiveType::Cube, "Culler Cube");
        MeshRenderer* r = cube->GetComponent<MeshRenderer>();
        auto mat = Material::Create("Unlit/Transparent");
        mat->SetColor(Color(0.f, 0.f, 0.f, 0.f));
        r->SetMaterial(mat);
        r->shadowCastingMode = ShadowCastingMode::Off;
        r->receiveShadows = false;
        cube->AddComponent<CarCuller>();
        return cube;
    });
    return p;
}

void Give(GameManager& gm) { gm.cullerCube = CullerCube(); }

}  // namespace TrafficRoutes
