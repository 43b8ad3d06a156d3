/*
 * Stages a street scene round the player once the loaded world has run for a few seconds. Build
 * leaves a stager that outlives the load; its Update counts the settle time and calls Stage once.
 * Stage takes the parked-car spot nearest the player as its origin, places cars by offsets along
 * and across that spot's heading, and then moves the player behind them to look down the street.
 */
#include "content/previews/CarFirePreview.h"

#include "content/vehicles/ParkedCars.h"
#include "content/vehicles/PoliceCars.h"
#include "content/vehicles/TrafficCars.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/FollowAI.h"
#include "vehicles/VehicleParent.h"

void CarFireStager::Update() {
    if (staged) return;
    waited_ += Time::deltaTime();
    if (waited_ < settle) return;
    // Set before the call, so Stage gets one try even when it returns early for want of a player
    // or a spot.
    staged = true;
    Stage();
}

void CarFireStager::Stage() {
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p) {
        Debug::LogWarning("car fire preview: no player to stage round");
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowTutorial(false);
    // The kerbside spot nearest the player: parked cars stand on the right-hand kerb of their
    // heading, so the street runs to their left.
    const ParkedCars::Spot* spot = nullptr;
    for (const ParkedCars::Spot& s : ParkedCars::Spots()) {
        // The first spot is taken unconditionally, which keeps the distance test from reading a
        // null spot; on a tie the earlier one stays.
        if (!spot || Vector3::Distance(s.pos, p->transform()->position()) <
                         Vector3::Distance(spot->pos, p->transform()->position())) {
            spot = &s;
        }
    }
    if (!spot) return;
    const Quaternion along = Quaternion::Euler(0.f, spot->yaw, 0.f);
    const Quaternion against = Quaternion::Euler(0.f, spot->yaw + 180.f, 0.f);
    // The spot's own axes, so the offsets below hold for a street of any heading: minus right goes
    // out into the road, plus fwd goes ahead of the player.
    const Vector3 fwd = along * Vector3::forward, right = along * Vector3::right;
    const Vector3 kerb = spot->pos + Vector3::up * 0.2f;
    auto place = [&](const Prefab* tpl, Vector3 at, Quaternion rot) -> GameObject* {
        if (!tpl) return nullptr;
        GameObject* car = Object::Instantiate(*tpl, at, rot);
        // Standing for the picture: no driver heading off.
        if (FollowAI* ai = car->GetComponent<FollowAI>()) ai->SetEnabled(false);
        return car;
    };
    const auto& traffic = TrafficCars::Templates();
    // The player's place: 3.5 out from the kerb and 10 back. The burning car, 6 out and 1 ahead,
    // is thus 11 in front of him and 2.5 to his left.
    Vector3 eye = kerb - right * 3.5f - fwd * 10.f;
    if (mode == Mode::Burning) {
        // Down both kerbs of the street; the one ahead on the right burns.
        GameObject* burning = place(traffic[1], kerb - right * 6.f + fwd * 1.f, against);
        place(traffic[2], kerb + fwd * 9.f, along);
        place(traffic[9], kerb - right * 6.5f + fwd * 9.f, against);
        place(traffic[4], kerb - right * 6.5f - fwd * 6.f, against);
        place(traffic[7], kerb - right * 3.f + fwd * 24.f, against);
        if (VehicleParent* vp = burning ? burning->GetComponent<VehicleParent>() : nullptr) {
            // Damage equal to the car's whole remaining health, so the amount follows the
            // template's health.
            vp->TakeDamage(vp->carHealth);
            // Held burning for the picture: the blast would end it.
            vp->CancelInvoke("ExplodeCar");
        }
        // Comes after the damage, so a level raised during that call is dropped too.
        gm->wantedLevel = 0;
    } else {
        // Turned 30 degrees off facing the player, and the next car 35 degrees the other way, so
        // the two stand askew across the road.
        place(PoliceCars::PopoCar(), kerb - right * 1.f + fwd * 6.f, Quaternion::Euler(0.f, spot->yaw + 150.f, 0.f));
        place(PoliceCars::PopoCar(), kerb - right * 5.f + fwd * 9.f, Quaternion::Euler(0.f, spot->yaw + 215.f, 0.f));
        place(PoliceCars::PoliceCarBig(), kerb - right * 3.f + fwd * 17.f, against);
        eye = kerb - right * 3.f - fwd * 6.f;
    }
    p->transform()->SetPositionAndRotation(Vector3(eye.x, spot->pos.y - 0.3f, eye.z), along);
    Debug::LogF("car fire preview staged at frame ", Time::frameCount(), " by the kerb at (", spot->pos.x, ", ",
                spot->pos.z, ")");
}

namespace CarFirePreview {
namespace {

void Build(CarFireStager::Mode mode) {
    GameObject* go = GameObject::Create("Car Fire Stager");
    go->AddComponent<CarFireStager>([mode](CarFireStager& s) { s.mode = mode; });
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBurningIndex, kBurningName, [] { Build(CarFireStager::Mode::Burning); });
    SceneManager::RegisterScene(kPoliceLightsIndex, kPoliceLightsName, [] { Build(CarFireStager::Mode::PoliceLights); });
}

}  // namespace CarFirePreview
