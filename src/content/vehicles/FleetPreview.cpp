/*
 * Builds two still scenes that stand cars from the fleet in a car park, one for the order cars and
 * one for a garage selection. Each scene builder sets the daylight, the vehicle globals and the
 * ground, then turns its id table into rows of cars and places a camera to suit that layout. The
 * same tables are handed out through the accessors, so a caller sees the ids in the order they are
 * parked.
 */
#include "content/vehicles/FleetPreview.h"

#include <iterator>

#include "content/common/GradientSky.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/GeometryBatch.h"
#include "content/world/StreetKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

namespace FleetPreview {
namespace {

constexpr int kOrders[] = {Fleet::kDriftCar, Fleet::kLambo,   Fleet::kRampy,     Fleet::kBuggati, Fleet::kKart,
                           Fleet::kQuad,     Fleet::kMuscleCar, Fleet::kDelorean, Fleet::kFormula, Fleet::kChair,
                           Fleet::kThanos,   Fleet::kSanta,   Fleet::kDaig,      Fleet::kTukTuk};
// With six to a row, the first six ids form the front row; a thirteenth would open a third row at
// z = -14, the edge of the asphalt.
constexpr int kGarage[] = {Fleet::kCyberTruck, Fleet::kCart, Fleet::kTank, Fleet::kDeliveryCar, Fleet::kTaxi,
                           0,  19, 21, 25, 27, 31, 50};

constexpr float kYaw = 35.f;

void SkyAndSun() { ApplyPreviewDaylight(Vector3(-0.4f, -0.8f, -0.45f), 0.5f); }

// A car park: asphalt with a road along its north side and lawns beyond.
void Ground() {
    GeometryBatch g;
    StreetKit::Patch(g, Surface::Asphalt, -70, -14, 70, 6, 0.f, Color::white, 4.f);
    StreetKit::Road(g, {-70, 0, 12}, {70, 0, 12}, 12.f);
    StreetKit::Block(g, -70, 18, 70, 60, 4.f, Surface::Grass);
    StreetKit::Block(g, -70, -60, 70, -14, 4.f, Surface::Grass);
    StreetKit::Furnish(g, -70, 18, 70, 60, 16.f, true, false, nullptr, 3);
    g.Emit("Car Park");
}

// Cars side by side in bays, noses towards the camera and a little to its right, in rows `rowGap` apart; the back row
// shifted half a bay so it shows between the front row's cars.
void LineUp(const int* ids, int count, int perRow, float bay, float rowGap) {
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, col = i % perRow;
        // Centres the row on x = 0, then shifts by half a bay per row: with seven per row and 4.4
        // bays, the front runs from -13.2 to 13.2 and the second from -11 to 15.4.
        const float x = (static_cast<float>(col) - 0.5f * (perRow - 1) + 0.5f * row) * bay;
        const float z = -static_cast<float>(row) * rowGap;
        // The id indexes the garage list directly, with no range check here, so each table entry
        // must be a valid index.
        const FleetLooks::Model& m = FleetLooks::Get(Fleet::Garage()[static_cast<size_t>(ids[i])].kind);
        Fleet::Build(ids[i], {x, Fleet::RestHeight(m) + 0.05f, z}, kYaw);
    }
}

void Camera(Vector3 at, Vector3 look, float fov) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(at);
    cam->transform()->LookAt(look);
    // The leading :: is needed because this function's own name hides the engine's Camera class
    // inside the namespace.
    cam->AddComponent<::Camera>([&](::Camera& c) {
        c.fieldOfView = fov;
        c.nearClipPlane = 0.1f;
        c.farClipPlane = 400.f;
        c.clearFlags = CameraClearFlags::Skybox;
    });
}

void BuildOrders() {
    SkyAndSun();
    VehicleGlobals::Build(true);
    Ground();
    LineUp(kOrders, static_cast<int>(std::size(kOrders)), 7, 4.4f, 6.f);
    Camera({1.2f, 8.5f, 16.f}, {1.2f, 0.2f, -3.f}, 60.f);
}

void BuildGarage() {
    SkyAndSun();
    VehicleGlobals::Build(true);
    Ground();
    LineUp(kGarage, static_cast<int>(std::size(kGarage)), 6, 5.4f, 7.f);
    Camera({0.f, 9.f, 16.5f}, {0.f, 0.2f, -3.2f}, 60.f);
}

}  // namespace

// The pointer refers to a static table, so the caller must not free it; count is overwritten.
const int* OrderIds(int& count) {
    count = static_cast<int>(std::size(kOrders));
    return kOrders;
}

const int* GarageIds(int& count) {
    count = static_cast<int>(std::size(kGarage));
    return kGarage;
}

void Register() {
    SceneManager::RegisterScene(kOrdersIndex, kOrdersName, &BuildOrders);
    SceneManager::RegisterScene(kGarageIndex, kGarageName, &BuildGarage);
}

}  // namespace FleetPreview
