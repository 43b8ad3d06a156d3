/*
 * Stages three moments of the taxi ride as scenes of their own: riders waiting, boarding, and
 * under way. Loading one creates a stager object that outlives the scene change and then loads the
 * normal world. The stager waits there until the game is up, sets the shot once by moving the cab,
 * entering it and placing riders, and from the next frame on drives by writing the pedals. The
 * moment number (0, 1 or 2) given at registration decides the cab's place, the camera and the
 * driving.
 */
#include "content/activities/TaxiScenes.h"

#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/MissionControl.h"
#include "content/hud/CarPedals.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/FleetLooks.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "vehicles/VehicleParent.h"

namespace {

// On the avenue by the park: the cab in the northbound lane, riders along both sidewalks.
struct Stand {
    Vector3 at;
    float yaw;
};
// The first stand is the one the boarding shot uses: the cab stops at x 3.6, z -97, about 4 m to
// the side of this rider and 1 m short.
constexpr Stand kRiderSpots[] = {{{7.6f, 0.15f, -96.f}, 270.f}, {{-7.6f, 0.15f, -90.f}, 90.f}, {{-7.6f, 0.15f, -106.f}, 90.f}};
constexpr Vector3 kRollFrom{3.2f, 0.f, -130.f};   // riders: rolling up toward them
// The riders' shot: from behind the cab, over its roof to the riders turned toward it.
constexpr Vector3 kRidersEye{1.2f, 2.5f, -127.f};
constexpr Vector3 kRidersLook{1.f, 1.3f, -97.f};
constexpr Vector3 kBesideRider{3.6f, 0.f, -97.f};  // boarding: stopped beside the first

// Null until the director exists and holds a job, which is why Update can use it as a sign that
// the world is ready.
CrazyTaxi* Job() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->crazyTaxi.get() : nullptr;
}

MobileInput* Pedals() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->gameObject()->GetComponent<MobileInput>() : nullptr;
}

}  // namespace

void TaxiSceneStager::Declare(Declarations<TaxiSceneStager>&) {}

void TaxiSceneStager::Update() {
    // Unscaled time, so the wait also passes while the game's clock is slowed or stopped.
    waited_ += Time::unscaledDeltaTime();
    if (!staged_) {
        if (waited_ < TaxiScenes::kSettle || !Job() || !UIManager::Instance()) return;
        // Set before Stage runs, so staging is tried only once even if it returns early. The clock
        // restarts here, and Drive's times therefore count from the staging and not from the load.
        staged_ = true;
        waited_ = 0.f;
        Stage();
        return;
    }
    Drive();
}

// Uses the director, the HUD and the job without checking them: Update has just seen all three in
// the same frame. Call it from nowhere else without that test.
void TaxiSceneStager::Stage() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    CrazyTaxi* job = Job();
    // An opening cut scene that is still running is ended first, so the shot starts from normal
    // play.
    if (MissionControl* story = MissionControl::Control(); story && story->CutScene1 && story->CutScene1->activeSelf()) {
        story->EndCutScene();
    }
    ui->ShowTutorial(false);
    Rigidbody* body = job->taxiRB.get();
    if (!body) return;
    GameObject* car = body->gameObject();
    // The pedals are the preview's, not the screen's.
    if (CarPedals* touch = ui->gameObject()->GetComponentInChildren<CarPedals>(true)) touch->SetEnabled(false);
    const float rest = Fleet::RestHeight(FleetLooks::Get(FleetLooks::Kind::Saloon));
    const Vector3 at = moment == 0 ? kRollFrom : kBesideRider;
    // Set down 5 cm above its resting height, so the car settles on its springs instead of
    // starting inside the road. Identity leaves it facing +z, along the avenue toward the riders.
    car->transform()->SetPositionAndRotation({at.x, rest + 0.05f, at.z}, Quaternion::identity);
    // The car has to be named first, because the call below takes no argument.
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterOrExitCar();
    // The riders of the shot, on the preview's own spots; the destinations stay the city's.
    const std::vector<Ref<Transform>> all = job->RiderSpawnPoints;
    std::vector<Ref<Transform>> near;
    for (const Stand& s : kRiderSpots) {
        GameObject* p = GameObject::Create("Preview Rider Spot");
        p->transform()->SetPositionAndRotation(s.at, Quaternion::Euler(0, s.yaw, 0));
        near.emplace_back(p->transform());
    }
    // The spawn points are swapped only around SpawnRiders: old riders go, new ones appear on the
    // preview's spots, then the full list returns for choosing destinations. That list must be a
    // copy, since the swap overwrites the original.
    job->RemoveRiders();
    job->RiderSpawnPoints = near;
    job->SpawnRiders();
    job->RiderSpawnPoints = all;
    // Only the riders' shot brings its own camera; the other two moments keep the game's.
    if (moment == 0) {
        GameObject* eye = GameObject::Create("Preview Camera");
        eye->transform()->SetPosition(kRidersEye);
        eye->transform()->LookAt(kRidersLook);
        eye->AddComponent<Camera>([](Camera& c) {
            c.fieldOfView = 55.f;
            c.farClipPlane = 800.f;
            c.depth = 6.f;
        });
    }
    Debug::LogF("Taxi preview staged at frame ", Time::frameCount());
}

void TaxiSceneStager::Drive() {
    MobileInput* pedals = Pedals();
    const CrazyTaxi* job = Job();
    const Rigidbody* body = job ? job->taxiRB.get() : nullptr;
    if (!pedals || !body) return;
    pedals->steer = 0.f;
    const float v = body->velocity().magnitude();
    if (moment == 0) {
        // Up to the riders, then held short of them.
        const bool shortOf = body->position().z < -120.f;
        // From z -130 the cab has 10 m to roll. It gets throttle below 4 m/s and coasts above
        // that; past -120 the full brake holds it, 14 m short of the nearest rider at -106.
        pedals->accel = shortOf && v < 4.f ? 0.6f : 0.f;
        pedals->brake = shortOf ? 0.f : 1.f;
    } else if (moment == 2 && waited_ > 2.6f) {
        // Under way to the fare's destination.
        pedals->accel = v < 9.f ? 0.8f : 0.f;
        pedals->brake = 0.f;
    } else {
        // Boarding stands still for good, and the ride does so for its first 2.6 seconds, which
        // gives the rider time to get in.
        pedals->accel = 0.f;
        pedals->brake = 1.f;
    }
}

namespace TaxiScenes {
namespace {

void Build(int moment) {
    GameObject* go = GameObject::Create("Taxi Scene Stager");
    go->AddComponent<TaxiSceneStager>([moment](TaxiSceneStager& s) { s.moment = moment; });
    // Must come before the load below, or the stager would go away with the scene it was created
    // in.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kRidersIndex, kRidersName, [] { Build(0); });
    SceneManager::RegisterScene(kBoardingIndex, kBoardingName, [] { Build(1); });
    SceneManager::RegisterScene(kRideIndex, kRideName, [] { Build(2); });
}

}  // namespace TaxiScenes
