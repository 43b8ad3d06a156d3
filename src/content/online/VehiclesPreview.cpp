/*
 * Registers two scenes in which the local player is put into a vehicle and driven by script, one
 * with a car and one with a helicopter. Build makes the map, the vehicles and a round director
 * wired to them, then adds the Stager. Its Start builds the player, names the vehicle on the game
 * manager and calls the manager's own enter method. From then on Update feeds the controls from
 * the vehicle's position: the up axis for the helicopter, the HUD's pedals and steering for the
 * car.
 */
#include "content/online/VehiclesPreview.h"

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchVehicles.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Quaternion.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"
#include "shared/MapName.h"
#include "shared/VehicleType.h"
#include "vehicles/HeliController.h"
#include "vehicles/VehicleParent.h"

namespace VehiclesPreview {
namespace {

constexpr int kTown = static_cast<int>(MapName::NoobTown);
// Without a connection client the match HUD draws Jack's Street's map and minimap: the
// helicopter flies there.
constexpr int kHeliMap = static_cast<int>(MapName::JackStreet);
constexpr int kSaloon = 0;
constexpr float kHover = 7.f;  // metres over the pad the helicopter climbs to

// Asked for afresh on each call, so Start and Update both have to cope with a null result.
MobileInputGet* Saloon() { return MatchVehicles::ParkedCar(kSaloon); }

class Stager final : public Behaviour {
public:
    bool heli = false;
    Ref<MPGameManager> director;

protected:
    void Start() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        const MatchPreviewKit::BoardRow rows[] = {{"Rook", 5, 2}, {"Vrel554", 3, 0}, {"Mira_K", 2, 0}};
        MatchPreviewKit::MidMatchHud(*ui, rows, 2, "5:42");
        GameObject* root = MPPlayerTemplate::Build();
        root->SetName("Vrel554");
        MPPlayerController* me = root->GetComponent<MPPlayerController>();
        gm->playerAvatar = me;
        // The player is moved to the helicopter, and heliToDrive and the HUD's vehicle type are
        // filled in, before EnterExitHeli is called, since that call takes no arguments to say
        // which vehicle is meant.
        if (heli) {
            HeliController* h = MatchVehicles::TheHelicopter();
            if (!h) return;
            root->transform()->SetPosition(h->transform()->position());
            gm->heliToDrive = h;
            ui->vType = VehicleType::Helicopter;
            gm->EnterExitHeli();
            // Recorded before any climb, as the base that Update measures the hover from.
            padHeight_ = h->transform()->position().y;
            return;
        }
        // Somebody on Main Street's pavement to drive past.
        const Vector3 town = MatchWorld::MapCentre(kTown);
        MatchPreviewKit::RemotePlayer("Rook", MatchPreviewKit::Ground(town + Vector3(-44.f, 0.f, 7.f), 2.5f, 6.f), 200.f,
                                      {6, 1, 2, 0, 1, 9, 3, 2});
        MobileInputGet* car = Saloon();
        if (!car) return;
        // The same order as for the helicopter: position, vehicle, type, then the enter call.
        root->transform()->SetPosition(car->transform()->position());
        gm->carToDrive = car;
        ui->vType = VehicleType::Car;
        gm->EnterOrExitCar();
    }
    void Update() override {
        const MPUIManager* ui = MPUIManager::Instance();
        if (heli) {
            const HeliController* h = MatchVehicles::TheHelicopter();
            // Full lift below the mark and none above it, decided anew each frame: with the pad at
            // 2 m the axis is 1 until the helicopter reaches 9 m. A missing helicopter gives 0.
            VirtualInput::SetAxis("Vertical2", h && h->transform()->position().y < padHeight_ + kHover ? 1.f : 0.f);
            return;
        }
        // The car is driven through the input component on the HUD's object, so without a HUD the
        // car gets no commands.
        MobileInput* pedals = ui ? ui->gameObject()->GetComponent<MobileInput>() : nullptr;
        if (!pedals) return;
        // Up to Main Street, easing off once there, with a touch of steering into the bend.
        const MobileInputGet* car = Saloon();
        // Measured from the town's centre, so the -6 mark below holds wherever the map lies. At
        // -20 the car gets full throttle and straight wheels; at -5 it gets no throttle, 0.6 brake
        // and 0.35 steer. A missing car counts as 0 and so takes the braking side.
        const float z = car ? car->transform()->position().z - MatchWorld::MapCentre(kTown).z : 0.f;
        pedals->SetAccel(z < -6.f ? 1.f : 0.f);
        pedals->SetBrake(z < -6.f ? 0.f : 0.6f);
        pedals->SetSteer(z < -6.f ? 0.f : 0.35f);
    }

private:
    float padHeight_ = 0.f;
};

void Build(bool heli) {
    // The helicopter's map must be the one chosen here, because Start takes the helicopter from
    // the scene without moving it.
    const MatchWorld::Built world = MatchPreviewKit::Scenery(heli ? kHeliMap : kTown);
    // The round runs: the waiting area's inside and its clouds are gone, as its start leaves it.
    if (world.airShipInterior) Object::Destroy(world.airShipInterior);
    // The vehicles come before the director because its setup wires these parts into the manager.
    const MatchVehicles::SceneParts parts = MatchVehicles::BuildScene();
    MPGameManager* gm = MatchPreviewKit::RoundDirector([&](MPGameManager& g) {
        g.deathCam = world.deathCam;
        MatchVehicles::Wire(g, parts);
    });
    // The flag and manager are copied into the Stager, which reads them in Start and later frames,
    // after Build has returned.
    GameObject::Create("Vehicles Stager")->AddComponent<Stager>([heli, gm](Stager& s) {
        s.heli = heli;
        s.director = gm;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kDriveIndex, kDriveName, [] { Build(false); });
    SceneManager::RegisterScene(kHeliIndex, kHeliName, [] { Build(true); });
}

}  // namespace VehiclesPreview
