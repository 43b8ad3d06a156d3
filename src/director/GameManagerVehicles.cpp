/*
 * Moves the player between walking and driving, and drops ordered vehicles into the world. Getting
 * in switches the player's body off, each physics step then carries it along while InTheCar holds,
 * and getting out places it beside the car before showing it again. Getting out also stores the
 * car's last momentum, which the ragdoll jump reads afterwards. An order takes two calls: one
 * picks a template into CarToSpawn, a later one places it ahead of the player.
 */
#include "director/GameManager.h"

// Getting into and out of cars, the hidden body riding along, the jump out as a ragdoll,
// stunt mode and the phone's vehicle orders.
//
// Sections: getting in, getting out, riding along and jumping out, the driven car's modes,
// vehicle orders.

#include <array>
#include <string_view>

#include "activities/CrazyTaxi.h"
#include "activities/StuntDetect.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "shared/VehicleSeat.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/FlipControl.h"
#include "vehicles/GasMotor.h"
#include "vehicles/HeliController.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr int kFourWheels = 4;             // fewer (bikes, boards, trikes) stop dead when left
constexpr float kOrderAhead = 7.f;         // an ordered car lands this far ahead of the player
constexpr float kOrderDrop = 8.f;          // and this far up

using VehicleSeat::SetActive;
using VehicleSeat::ShowCrosshairs;

// The phone's orders: the operation's name and its template, a director field or a garage
// entry. No phone button picks the muscle car.
struct CarOrderRow {
    std::string_view operation;
    // A pointer to member is read through the director at the moment of picking, so the table can
    // be fixed at compile time while the templates are filled in at run time.
    const Prefab* GameManager::*field;  // null: the garage entry
    // Read only when the field is null; the other rows carry -1.
    int garageEntry;
};

// The size must be kept equal to the number of rows. Too small does not compile, but too large
// adds rows with an empty name, a null field and garage entry 0.
constexpr std::array<CarOrderRow, 19> kCarOrders = {{
    {"OrderDrifty", &GameManager::O_driftCar, -1},
    {"OrderLambo", &GameManager::O_Lambo, -1},
    {"OrderRampy", &GameManager::O_Rampy, -1},
    {"OrderBuggati", &GameManager::O_Buggati, -1},
    {"OrderKart", &GameManager::O_Kart, -1},
    {"OrderQuad", &GameManager::O_Quad, -1},
    {"OrderSkate", &GameManager::O_Skate, -1},
    {"OrderMuscleCar", &GameManager::O_MuscleCar, -1},
    {"OrderDelorean", &GameManager::O_Delorean, -1},
    {"OrderSanchez", &GameManager::O_Sanchez, -1},
    {"OrderCycle", &GameManager::O_Cycle, -1},
    {"OrderThanos", &GameManager::O_Thanos, -1},
    {"OrderSanta", &GameManager::O_Santa, -1},
    {"OrderDaig", &GameManager::O_Daig, -1},
    {"OrderSegway", &GameManager::O_Segway, -1},
    {"OrderTukTuk", &GameManager::O_TuKTuK, -1},
    {"OrderCyberTruck", nullptr, 32},
    {"OrderPlane", nullptr, 64},
    {"OrderTank", nullptr, 54},
}};

// Returns the row's index, or -1 for a name not in the table. PickOrder uses the index unchecked,
// so callers must pass a name that is listed, spelled exactly the same.
constexpr int OrderRow(std::string_view op) {
    for (int i = 0; i < static_cast<int>(kCarOrders.size()); ++i) {
        if (kCarOrders[i].operation == op) return i;
    }
    return -1;
}

}  // namespace

// --- Getting in ---------------------------------------------------------------------------

void GameManager::EnterOrExitCar() {
    if (InTheCar) {
        ExitCar();
        return;
    }
    EnterCar();
    if (PlayerController* p = player.get()) p->ResetFov();
}

void GameManager::EnterCar() {
    // carToDrive must already point at the car in reach. Without one the method leaves before
    // touching any state, so the player stays on foot.
    MobileInputGet* bridge = carToDrive.get();
    if (!bridge) {
        Debug::LogError("GameManager: no car in reach to get into");
        return;
    }
    VehicleParent* vp = bridge->vp.get();
    GameObject* car = bridge->gameObject();
    UIManager* hud = UIManager::Instance();

    // The flag and the three vehicle references are read together. A helicopter left over from
    // before would count as flown in FlownHeli and be offered to RideAlong next to the car.
    InTheCar = true;
    heliToDrive = {};
    planeToDrive = {};

    VehicleSeat::TakeCar(*bridge, carCam.get());
    // The body is switched off, not destroyed: its transform still follows the car and is used
    // again on getting out.
    if (PlayerController* p = player.get()) p->gameObject()->SetActive(false);

    // The boost is filled here, at the moment of getting in, if the unlimited cheat is on by then.
    if (GasMotor* motor = car->GetComponentInChildren<GasMotor>(); motor && UnlimitedNos) motor->boost = 1.f;
    if (hud) {
        VehicleSeat::ShowCarHud(*hud, *bridge);
        ShowCrosshairs(*hud, false);
        SetActive(hud->sleepBtn, false);
    }

    if (const HoverMotor* hover = car->GetComponentInChildren<HoverMotor>()) {
        // A hover car is never the taxi; its height slider takes the engine's range.
        hoverWheels = hover->wheels;
        if (hud) {
            VehicleSeat::ShowHoverHud(*hud, *hover);
            SetActive(hud->jumpOutCarBtn, true);
        }
        // Leaving here skips the taxi test and the jump-out button below, which was already shown
        // above.
        return;
    }
    if (vp && vp->crazyTaxi) {
        if (hud) SetActive(hud->jumpOutCarBtn, false);
        if (AudioManager* bank = AudioManager::Instance(); bank && bank->crazyTaxiMusic) bank->crazyTaxiMusic->Play();
        if (CrazyTaxi* job = crazyTaxi.get()) {
            job->SetEnabled(true);
            // The job is switched on and given the taxi's body before the riders are started, so
            // it is complete when they appear.
            job->taxiRB = vp->rb;
        }
        SpawnTaxiRiders();
    } else if (hud) {
        // The taxi hides the jump-out button; every other car shows it again.
        SetActive(hud->jumpOutCarBtn, true);
    }
}

// --- Getting out --------------------------------------------------------------------------

void GameManager::ExitCar() {
    // Everything needed from the car is fetched up front, and carToDrive is cleared on the last
    // line; clearing it sooner would cut off the steps between.
    MobileInputGet* bridge = carToDrive.get();
    VehicleParent* vp = bridge ? bridge->vp.get() : nullptr;
    UIManager* hud = UIManager::Instance();
    PlayerController* p = player.get();

    // Ends the ride first: from here RideAlong no longer moves the body, so the place chosen below
    // holds.
    InTheCar = false;
    if (bridge) {
        VehicleSeat::LeaveCar(*bridge, carCam.get());
    } else {
        // The car went away under the player (destroyed with the scene): step out where the
        // body rode last.
        Debug::LogError("GameManager: leaving a car that is gone");
        EnableCarScripts(false);
        if (CameraControl* rig = carCam.get()) {
            // The camera rig lets go of the missing car and is switched off, since there is no car
            // left for LeaveCar to work with.
            rig->target = {};
            rig->gameObject()->SetActive(false);
        }
    }

    if (hud) {
        VehicleSeat::HideCarHud(*hud);
        ShowCrosshairs(*hud, true);
    }

    VehicleSeat::ResetCrowd();

    // A car without a VehicleParent uses a distance of 2.
    const float exitDist = vp ? vp->exitDist : 2.f;
    const Transform* car = bridge ? bridge->transform() : nullptr;
    if (p && car) {
        // The car's left side, a step up on low ground; the look turns to the car's heading.
        VehicleSeat::StepOut(*p->transform(), VehicleSeat::LeftSideExit(*car, exitDist), car->rotation(), PlayerLook(),
                             car->eulerAngles().y);
    }

    // The body is shown after it has been moved; the other way round it would appear for a moment
    // where it last rode.
    if (p) p->gameObject()->SetActive(true);
    if (hud) SetActive(hud->heightSlider, false);
    if (AudioManager* bank = AudioManager::Instance()) {
        // Both tunes are stopped without asking which one was playing, so this also serves cars
        // that started neither.
        if (AudioSource* m = bank->driftMusic.get()) m->Stop();
        if (AudioSource* m = bank->crazyTaxiMusic.get()) m->Stop();
    }

    // The taxi's waiting riders go and its streak ends.
    if (CrazyTaxi* job = crazyTaxi.get(); job && vp && vp->crazyTaxi) {
        // Tested through vp, so leaving an ordinary car does not touch the taxi job's riders or
        // streak.
        job->RemoveRiders();
        job->streak = 0;
    }

    Rigidbody* body = vp ? vp->rb.get() : nullptr;
    if (bridge) {
        // Taken before the stop below. Read afterwards, a bike's speed would already be gone and a
        // rider jumping off would get no push from it. If the car itself is gone, both fields keep
        // their earlier values.
        carLastVelocity = VehicleSeat::CarExitMomentum(*bridge);
        carExitDist = exitDist;
    }
    // A two-wheeler stops on the spot, while a car with four wheels rolls on with the speed it
    // had.
    if (body && static_cast<int>(vp->wheels.size()) < kFourWheels) body->SetVelocity(Vector3::zero);

    carToDrive = {};
}

// --- Riding along and jumping out ---------------------------------------------------------

void GameManager::FixedUpdate() { RideAlong(); }

// The hidden body keeps to the vehicle, so everything that asks where the player is (police,
// streaming, the map) gets the vehicle's place.
void GameManager::RideAlong() {
    // A busted player's body stays where it is instead of being carried on by the vehicle.
    if (!InTheCar || busted) return;
    PlayerController* p = player.get();
    if (!p) return;
    const MobileInputGet* car = carToDrive.get();
    const HeliController* heli = heliToDrive.get();
    // References that are not set are passed as null, so the seat code can tell which vehicle to
    // follow.
    VehicleSeat::RideAlong(*p->transform(), car ? car->transform() : nullptr, heli ? heli->transform() : nullptr,
                           planeToDrive.get());
}

// The effects manager's look wins and the player's own is the fallback. With neither the result is
// null, and it is passed on to the exit code as such.
Look* GameManager::PlayerLook() const {
    const FxManager* fx = FxManager::Instance();
    if (Look* look = fx ? fx->look.get() : nullptr) return look;
    const PlayerController* p = player.get();
    return p ? p->look.get() : nullptr;
}

void GameManager::JumpFromVehicle() {
    // Leaving comes first because getting out is what writes carLastVelocity, and a refusal ends
    // the jump with no ragdoll.
    if (!VehicleSeat::LeaveForJump(*this)) return;
    if (PlayerController* p = player.get()) p->SpawnRagdoll(carLastVelocity * VehicleSeat::kRagdollForceFactor, true);
}

// --- The driven car's modes ---------------------------------------------------------------

void GameManager::EnableCarScripts(bool active) { VehicleSeat::SetCarAssist(carToDrive.get(), active); }

// Works on the wheels EnterCar stored when the player got into a hover car.
void GameManager::SetHoverHeight(float h) { VehicleSeat::SetHoverHeight(hoverWheels, h); }

bool GameManager::ActivateStunts() { return VehicleSeat::ToggleStuntMode(carToDrive.get(), UIManager::Instance()); }

void GameManager::Lookback(bool back) {
    if (BasicCameraInput* in = carCamInput.get()) in->SetLookRotation(back);
}

void GameManager::SpawnTaxiRiders() { VehicleSeat::StartTaxiJob(crazyTaxi.get(), "GameManager"); }

// --- Vehicle orders -----------------------------------------------------------------------

void GameManager::PickOrder(int row) {
    const CarOrderRow& order = kCarOrders[static_cast<std::size_t>(row)];
    if (order.field) {
        // A template that was never assigned is stored as null here and reported by SpawnVehicle
        // when the order is placed.
        CarToSpawn = this->*order.field;
        return;
    }
    // The entry must lie within the garage and be filled: row 64 needs at least 65 entries.
    // Otherwise CarToSpawn becomes null, so the order ends in an error message and not in the
    // vehicle picked before.
    const bool built = order.garageEntry < static_cast<int>(garageCars.size()) && garageCars[order.garageEntry];
    CarToSpawn = built ? garageCars[order.garageEntry] : nullptr;
}

// These handlers only choose. A later pick replaces an earlier one, and nothing appears until
// SpawnOrderedCar runs.
void GameManager::OrderDrifty() { PickOrder(OrderRow("OrderDrifty")); }
void GameManager::OrderLambo() { PickOrder(OrderRow("OrderLambo")); }
void GameManager::OrderRampy() { PickOrder(OrderRow("OrderRampy")); }
void GameManager::OrderBuggati() { PickOrder(OrderRow("OrderBuggati")); }
void GameManager::OrderKart() { PickOrder(OrderRow("OrderKart")); }
void GameManager::OrderQuad() { PickOrder(OrderRow("OrderQuad")); }
void GameManager::OrderSkate() { PickOrder(OrderRow("OrderSkate")); }
void GameManager::OrderMuscleCar() { PickOrder(OrderRow("OrderMuscleCar")); }
void GameManager::OrderDelorean() { PickOrder(OrderRow("OrderDelorean")); }
void GameManager::OrderSanchez() { PickOrder(OrderRow("OrderSanchez")); }
void GameManager::OrderCycle() { PickOrder(OrderRow("OrderCycle")); }
void GameManager::OrderThanos() { PickOrder(OrderRow("OrderThanos")); }
void GameManager::OrderSanta() { PickOrder(OrderRow("OrderSanta")); }
void GameManager::OrderDaig() { PickOrder(OrderRow("OrderDaig")); }
void GameManager::OrderSegway() { PickOrder(OrderRow("OrderSegway")); }
void GameManager::OrderTukTuk() { PickOrder(OrderRow("OrderTukTuk")); }
void GameManager::OrderCyberTruck() { PickOrder(OrderRow("OrderCyberTruck")); }
void GameManager::OrderPlane() { PickOrder(OrderRow("OrderPlane")); }
void GameManager::OrderTank() { PickOrder(OrderRow("OrderTank")); }

void GameManager::SpawnVehicle(const Prefab* tpl, const char* what) {
    const PlayerController* p = player.get();
    // Tested before the player, so a missing template is logged even when there is nobody to place
    // the vehicle for.
    if (!tpl) {
        Debug::LogErrorF("GameManager: no vehicle to spawn for ", what);
        return;
    }
    if (!p) return;
    const Transform* body = p->transform();
    // The drop height is added in world space, whichever way the body faces: a player at the
    // origin looking along z gets the vehicle at (0, 8, 7), from where it can fall into place.
    const Vector3 at = body->position() + body->forward() * kOrderAhead + Vector3(0.f, kOrderDrop, 0.f);
    GameObject* car = Instantiate(*tpl);
    car->transform()->SetPosition(at);
    if (FxManager* fx = FxManager::Instance()) fx->PlayGloabalPs(fx->carSpawnPs.get(), at);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->orderSound);
}

void GameManager::SpawnOrderedCar() { SpawnVehicle(CarToSpawn, "the phone's order"); }
void GameManager::SpawnFormula() { SpawnVehicle(O_Formula, "the formula car"); }
void GameManager::SpawnChair() { SpawnVehicle(O_Chair, "the chair"); }

void GameManager::SpawnCar(int carID) {
    // Covers a negative number, one past the end and an empty slot. The check is made here, ahead
    // of SpawnVehicle's own, so the index is valid and the message can give the number.
    if (carID < 0 || carID >= static_cast<int>(garageCars.size()) || !garageCars[carID]) {
        Debug::LogErrorF("GameManager: garage car ", carID, " is not built");
        return;
    }
    SpawnVehicle(garageCars[carID], "the garage");
}
