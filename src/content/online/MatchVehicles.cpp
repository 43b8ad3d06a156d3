#include "content/online/MatchVehicles.h"

// Sections: the maps' fleets; the scene-wide parts; parking a map's vehicles; finding them;
// the map's streets; the arrow.

#include <array>
#include <string>
#include <string_view>

#include "activities/CrazyTaxi.h"
#include "content/activities/TaxiJob.h"
#include "content/director/WorldDirector.h"
#include "content/online/MatchWorld.h"
#include "content/online/maps/MapKit.h"
#include "content/population/Pedestrians.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/FleetLooks.h"
#include "content/vehicles/Helicopter.h"
#include "content/vehicles/ParkedCarSleep.h"
#include "content/vehicles/PlaneRig.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "online/match/MPGameManager.h"
#include "population/AIManager.h"
#include "shared/MapName.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleParent.h"
#include "interface/MobileInputGet.h"
#include "vehicles/CameraControllerPlanes.h"

namespace MatchVehicles {
namespace {

using WorldLayout::kKerb;

// ---- the maps' fleets ----

// Noob Town: Main Street runs west to east along z 0 with its pavements 6.5 m either side of
// the middle, the side road crosses it at x 12. The cab waits on the petrol station's
// forecourt beside Main Street, the hover car and a saloon in the kiosk's bays, two more in
// the car park; the helicopter on its pad, the plane at the airstrip's west end.
MapFleet NoobTownFleet() {
    MapFleet f;
    f.cars = {Fleet::kHoverTimeCar, 0, kTaxiCab, 21, 11};
    f.helicopter = true;
    f.plane = true;
    f.ground = kKerb;
    for (float x : {-66.f, -46.f, -24.f, 28.f, 48.f, 66.f}) {
        f.riderPlaces.push_back({x, 180.f, 6.6f});   // the north pavement, facing the road
        f.riderPlaces.push_back({x + 6.f, 0.f, -6.6f});  // the south pavement
    }
    f.riderPlaces.push_back({5.6f, 90.f, 30.f});    // the side road's west pavement, north
    f.riderPlaces.push_back({18.4f, 270.f, -34.f});  // its east pavement, south
    f.walkTargets = {{-62.f, 0.f, 6.6f}, {-36.f, 0.f, 6.6f}, {-14.f, 0.f, 6.6f}, {30.f, 0.f, 6.6f},
                     {56.f, 0.f, 6.6f},  {-50.f, 0.f, -6.6f}, {-20.f, 0.f, -6.6f}, {26.f, 0.f, -6.6f},
                     {60.f, 0.f, -6.6f}, {5.6f, 0.f, 24.f},   {18.4f, 0.f, 40.f},  {5.6f, 0.f, -40.f}};
    f.people = 6;
    return f;
}

// Jack's Street is a pedestrian street: no taxi. Cars in the west car park's free bays, the
// helicopter on the east pad.
MapFleet JackStreetFleet() {
    MapFleet f;
    f.cars = {Fleet::kHoverTimeCar, 2, 19, 24};
    f.helicopter = true;
    return f;
}

// The playground's two bays hold the hover sleigh and a buggy.
MapFleet PlaygroundFleet() {
    MapFleet f;
    f.cars = {Fleet::kHoverSleigh, 17};
    return f;
}

// ---- parking a map's vehicles ----

GameObject* ParkCar(int id, const Transform& place) {
    const Vector3 at = place.position();
    const float yaw = place.eulerAngles().y;
    if (id == kTaxiCab) {
        const Prefab* cab = TaxiJob::CabTemplate();
        const float rest = Fleet::RestHeight(FleetLooks::Get(Fleet::Garage()[Fleet::kTaxi].kind));
        GameObject* car = Object::Instantiate(*cab, at + Vector3(0.f, rest + 0.05f, 0.f), Quaternion::Euler(0.f, yaw, 0.f));
        return ParkedCarSleep::Park(car) ? car : nullptr;
    }
    const auto& garage = Fleet::Garage();
    if (id < 0 || id >= static_cast<int>(garage.size()) || !garage[static_cast<std::size_t>(id)].name) {
        Debug::LogErrorF("MatchVehicles: no garage car ", id, " to park");
        return nullptr;
    }
    const float rest = Fleet::RestHeight(FleetLooks::Get(garage[static_cast<std::size_t>(id)].kind));
    GameObject* car = Fleet::Build(id, at + Vector3(0.f, rest + 0.05f, 0.f), yaw);
    ParkedCarSleep::Park(car);
    return car;
}

// Empties under `parent` at the map-local spots, feet at the pavement's height.
std::vector<Ref<Transform>> Places(Transform* parent, const char* name, const std::vector<Vector3>& spots,
                                   Vector3 centre, float ground, bool facing) {
    std::vector<Ref<Transform>> out;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        GameObject* go = GameObject::Create(std::string(name) + " " + std::to_string(i));
        go->transform()->SetParent(parent, false);
        const Vector3 s = spots[i];
        go->transform()->SetPosition(centre + Vector3(s.x, ground, s.z));
        if (facing) go->transform()->SetRotation(Quaternion::Euler(0.f, s.y, 0.f));
        out.emplace_back(go->transform());
    }
    return out;
}

// The first transform named `name` in `t`'s tree (the towns keep their places a level down).
Transform* FindDeep(Transform* t, std::string_view name) {
    if (t->gameObject()->name() == name) return t;
    for (int i = 0; i < t->childCount(); ++i) {
        if (Transform* found = FindDeep(t->GetChild(i), name)) return found;
    }
    return nullptr;
}

Transform* Group(Transform* root, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root, false);
    return go->transform();
}

}  // namespace

const MapFleet& Fleet(int mapId) {
    static const std::array<MapFleet, 3> kFleets = {NoobTownFleet(), JackStreetFleet(), PlaygroundFleet()};
    static const MapFleet kNone;
    if (mapId < 0 || mapId >= static_cast<int>(kFleets.size())) return kNone;
    return kFleets[static_cast<std::size_t>(mapId)];
}

// ---- the scene-wide parts ----

SceneParts BuildScene() {
    // The layers the wheels' rays leave out, the vehicles' globals and their time keeper.
    VehicleGlobals::Build(true);
    SceneParts p;
    p.car = ChaseRig::Build();
    p.heliCam = Helicopter::CameraRig();
    p.planeCam = PlaneRig::Build();
    p.arrow = WorldDirector::WorldArrow();
    p.marker = WorldDirector::WorldMarker();
    p.arrow->gameObject()->AddComponent<MarkerArrow>([&](MarkerArrow& a) { a.marker = p.marker; });
    p.taxi = TaxiJob::BuildJob();
    // People only: no officer, police car or helicopter template, no gangs, nothing of the
    // pool until the map hands over its pavements.
    Pedestrians::Template();
    p.crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([](AIManager& m) {
        m.man = Pedestrians::Template();
        m.angryEyes = Pedestrians::AngryEyes();
        m.manCountAtStart = 0;
        m.maxManCount = 0;
        m.gangCount = 0;
        m.extraPolice = 0;
        m.maxPopos = 0;
        m.maxPopoCars = 0;
    });
    return p;
}

void Wire(MPGameManager& g, const SceneParts& p) {
    g.carCam = p.car.control;
    g.carCamInput = p.car.input;
    g.heliCam = p.heliCam;
    g.planeCam = p.planeCam;
    g.crazyTaxi = p.taxi;
    g.worldArrow = p.arrow;
    g.worldMarker = p.marker;
    g.scareMask = LayerMask(WorldDirector::ScareMask());
}

void Furnish(GameObject* mapRoot, int mapId) {
    if (!mapRoot) return;
    const MapFleet& fleet = Fleet(mapId);
    Transform* root = mapRoot->transform();
    Transform* places = FindDeep(root, "Vehicle Places");
    std::size_t nextCar = 0;
    for (int i = 0; places && i < places->childCount(); ++i) {
        const Transform* place = places->GetChild(i);
        const std::string& kind = place->gameObject()->name();
        const Vector3 at = place->position();
        const float yaw = place->eulerAngles().y;
        if (kind == MapKit::VehiclePlaceName(MapKit::VehicleKind::Car)) {
            if (nextCar < fleet.cars.size()) ParkCar(fleet.cars[nextCar++], *place);
        } else if (kind == MapKit::VehiclePlaceName(MapKit::VehicleKind::Helicopter)) {
            if (fleet.helicopter) Helicopter::Build(at + Vector3(0.f, 0.03f, 0.f), yaw);
        } else if (kind == MapKit::VehiclePlaceName(MapKit::VehicleKind::Plane)) {
            if (fleet.plane) Aeroplane::Build(at, yaw);
        }
    }
    if (fleet.riderPlaces.empty() && fleet.people == 0) return;
    const Vector3 centre = MatchWorld::MapCentre(mapId);
    std::vector<Ref<Transform>> riders = Places(Group(root, "Rider Spawn Points"), "Rider Point", fleet.riderPlaces,
                                                centre, fleet.ground, true);
    std::vector<Ref<Transform>> walks =
        Places(Group(root, "Man Targets"), "Man Target", fleet.walkTargets, centre, fleet.ground, false);
    if (fleet.people > 0) {
        // The people walk on the map's own navigation mesh, baked when it starts.
        mapRoot->AddComponent<NavMeshSurface>([](NavMeshSurface& n) { n.settings = WorldScene::NavSettings(); });
    }
    mapRoot->AddComponent<MapStreets>([&](MapStreets& s) {
        s.riderPlaces = riders;
        s.walkTargets = walks;
        s.people = fleet.people;
    });
}

MobileInputGet* ParkedCar(int garageId) {
    for (MobileInputGet* car : Object::FindObjectsOfType<MobileInputGet>(true)) {
        const VehicleParent* vp = car->GetComponent<VehicleParent>();
        if (vp && vp->id == garageId && !vp->crazyTaxi) return car;
    }
    return nullptr;
}

HeliController* TheHelicopter() {
    const auto all = Object::FindObjectsOfType<HeliController>(true);
    return all.empty() ? nullptr : all.front();
}

EasyAirplaneControls* ThePlane() {
    const auto all = Object::FindObjectsOfType<EasyAirplaneControls>(true);
    return all.empty() ? nullptr : all.front();
}

}  // namespace MatchVehicles

// ---- the map's streets ----

void MapStreets::Awake() {
    // The map is made by the director's own creation, so both singletons are published here.
    if (MPGameManager* gm = MPGameManager::Instance()) {
        if (CrazyTaxi* job = gm->crazyTaxi.get()) job->RiderSpawnPoints = riderPlaces;
    }
    if (AIManager* crowd = AIManager::Instance(); crowd && people > 0) {
        crowd->manTargets = walkTargets;
        crowd->manCountAtStart = people;
        crowd->maxManCount = people;
    }
}

// ---- the arrow ----

void MarkerArrow::LateUpdate() {
    const Camera* cam = Camera::main();
    const Transform* to = marker.get();
    if (!cam || !to) return;
    const Transform* view = cam->transform();
    Transform* t = transform();
    t->SetPosition(view->position() + view->right() * offset.x + view->up() * offset.y + view->forward() * offset.z);
    Vector3 d = to->position() - t->position();
    d.y = 0.f;
    if (d.sqrMagnitude() > 1e-4f) t->SetRotation(Quaternion::LookRotation(d));
}
