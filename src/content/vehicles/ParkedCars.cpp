#include "content/vehicles/ParkedCars.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/vehicles/Fleet.h"
#include "content/vehicles/ParkedCarSleep.h"
#include "content/world/WorldLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace ParkedCars {
namespace {

using namespace WorldLayout;
using District = CityDistricts::District;

constexpr int kBlocks = kCityStreets - 1;
constexpr int kAvenueI = 4, kAvenueJ = 4;  // x = 0 and z = -175, crossing by the start

// Everyday cars for the kerbs: saloons in their colours, sports cars, trucks, the odd
// special; the order-only models (chair, sleigh, tank …) stay in the garage.
constexpr std::array<int, 24> kKerbCars = {0, 2, 19, 3, 11, 1, 21, 33, 12, 20, 6, 47, 23, 57, 26, 8, 48, 36, 38, 7, 58,
                                           32, 17, 18};

// Street pieces no car is left on: the spike strips' (the police's traps must stay clear)
// and the east-west street the avenue's drive turns into south of the start.
struct Piece {
    int i, j;
    bool northSouth;
};
constexpr Piece kKeepClear[] = {{5, 3, true}, {6, 4, true}, {1, 2, false}, {4, 3, false}};

bool KeepClear(int i, int j, bool ns) {
    if (ns && i == kAvenueI) return true;
    if (!ns && j == kAvenueJ) return true;
    return std::any_of(std::begin(kKeepClear), std::end(kKeepClear),
                       [&](const Piece& p) { return p.i == i && p.j == j && p.northSouth == ns; });
}

float StreetX(int i) { return kCityX0 + kCityPitch * static_cast<float>(i); }
float StreetZ(int j) { return kCityZ0 + kCityPitch * static_cast<float>(j); }

// The kerb lane's centre from the street's centre line for a car of this half width.
float KerbOffset(float halfWidth) { return kRoadWidth * 0.5f - halfWidth - 0.25f; }

// A street shared by two districts is laid in halves, each by the district on its side, so
// a car goes with the district whose half it stands on (the outer streets with the outer
// blocks).
District Under(Vector3 p) {
    auto block = [](float v, float v0) {
        return std::clamp(static_cast<int>(std::floor((v - v0) / kCityPitch)), 0, kBlocks - 1);
    };
    return CityDistricts::DistrictOf(block(p.x, kCityX0), block(p.z, kCityZ0));
}

Spot At(int id, bool ns, float line, float along, bool farSide) {
    const FleetLooks::Model& m = FleetLooks::Get(Fleet::Garage()[static_cast<size_t>(id)].kind);
    const float off = KerbOffset(m.halfSize.x);
    const float y = Fleet::RestHeight(m) + 0.05f;
    // Right-hand traffic: the east kerb faces north, the west south; the south kerb faces
    // east, the north west.
    Spot s{District::Centre, {}, 0.f, id};
    if (ns) {
        s.pos = {line + (farSide ? -off : off), y, along};
        s.yaw = farSide ? 180.f : 0.f;
    } else {
        s.pos = {along, y, line + (farSide ? off : -off)};
        s.yaw = farSide ? 270.f : 90.f;
    }
    s.district = Under(s.pos);
    return s;
}

std::vector<Spot> BuildSpots() {
    std::vector<Spot> spots;
    // One at the avenue's east kerb just north of the start's crossing, a few steps from the
    // first hero, facing up the avenue.
    spots.push_back(At(0, true, StreetX(kAvenueI), StreetZ(kAvenueJ) + 35.f, false));
    int n = 0;
    for (int j = 0; j < kBlocks; ++j) {
        for (int i = 0; i < kBlocks; ++i) {
            for (bool ns : {true, false}) {
                const int dir = ns ? 0 : 1;
                if (KeepClear(i, j, ns) || (i * 5 + j * 3 + dir * 2) % 4 != 0) continue;
                // Mid-block, well clear of both crossings' zebras.
                const float along = 30.f + static_cast<float>((i * 13 + j * 7 + dir * 5) % 5) * 10.f;
                const bool farSide = n % 2 == 1;  // both kerbs in turn
                const int id = kKerbCars[static_cast<size_t>(n++) % kKerbCars.size()];
                spots.push_back(ns ? At(id, true, StreetX(i), StreetZ(j) + along, farSide)
                                   : At(id, false, StreetZ(j), StreetX(i) + along, farSide));
            }
        }
    }
    return spots;
}

}  // namespace

const std::vector<Spot>& Spots() {
    static const std::vector<Spot> spots = BuildSpots();
    return spots;
}

std::vector<GameObject*> Place(District d) {
    std::vector<GameObject*> cars;
    for (const Spot& s : Spots()) {
        if (s.district != d) continue;
        GameObject* car = Fleet::Build(s.garageId, s.pos, s.yaw);
        if (!car) continue;
        ParkedCarSleep::Park(car);
        cars.push_back(car);
    }
    return cars;
}

}  // namespace ParkedCars

void ParkedCarSpawner::Awake() {
    token_ = SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode) {
        const std::string name = scene.name();
        for (int d = 0; d < static_cast<int>(districtScenes.size()); ++d) {
            if (districtScenes[static_cast<size_t>(d)] != name || placed_.count(d)) continue;
            placed_.insert(d);
            ParkedCars::Place(static_cast<CityDistricts::District>(d));
        }
    });
}

void ParkedCarSpawner::OnDestroy() {
    if (Engine::Current()) SceneManager::sceneLoaded().Remove(token_);
}
