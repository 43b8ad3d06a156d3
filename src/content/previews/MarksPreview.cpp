/*
 * Registers two scenes built straight onto the base world: a car driven into a handbrake skid, and
 * a row of parked cars with different lamps lit. The skid driver builds and enters its car once at
 * start, then writes pedals and steering on each physics step, with one stored time taking it from
 * the run-up to the turn and the stop. The lineup sets its lamps once at start and holds the hero
 * in front of the cars for the first seconds.
 */
#include "content/previews/MarksPreview.h"

#include <cmath>

#include "content/vehicles/Fleet.h"
#include "content/vehicles/TrafficCars.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/FollowAI.h"
#include "vehicles/LightController.h"
#include "vehicles/VehicleLight.h"
#include "vehicles/VehicleParent.h"

namespace MarksPreview {
namespace {

// Up the avenue to 15 m/s, a second and a half of full lock on the handbrake, then straight on.
class SkidDriver final : public Behaviour {
public:
    static constexpr int executionOrder = 97;  // after the bridge's (idle) pedals, before the car

protected:
    // EnterCar takes no argument, so carToDrive has to be set before it is called. If the manager,
    // the car or its bridge is missing, vp_ stays empty and FixedUpdate does nothing.
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        GameObject* car = Fleet::Build(Fleet::kMuscleCar, {3.f, 1.f, -312.f}, 0.f);
        MobileInputGet* bridge = car ? car->GetComponent<MobileInputGet>() : nullptr;
        if (!bridge) return;
        vp_ = car->GetComponent<VehicleParent>();
        gm->carToDrive = bridge;
        gm->EnterCar();
    }

    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }

    void FixedUpdate() override {
        VehicleParent* v = vp_.get();
        if (!v) return;
        t_ += Time::fixedDeltaTime();
        // turnAt_ is the time the turn began, with 0 meaning not yet. A turn begun at 6 s lasts
        // until 7.5 s.
        const bool turning = turnAt_ > 0.f && t_ < turnAt_ + 1.5f;
        // Latches once: t_ has already been advanced above, so the stored time is greater than 0
        // and this test cannot pass again.
        if (turnAt_ == 0.f && v->localVelocity.z > 15.f) turnAt_ = t_;
        const bool done = turnAt_ > 0.f && !turning;
        v->SetAccel(turning || done ? 0.f : (v->localVelocity.z < 15.f ? 1.f : 0.f));
        v->SetBrake(0.f);
        const Vector3 f = v->transform()->forward();
        // 0 degrees is along +z, up the avenue, and positive angles lean toward +x. On the run-up
        // a heading of 5 degrees gives -5 / 20 = -0.25 steer, and 20 degrees or more off course
        // gives full lock back.
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        // Held straight up the avenue, then full lock; the handbrake stays on to stop.
        v->SetSteer(turning ? 1.f : done ? 0.f : Mathf::Clamp(Mathf::DeltaAngle(heading, 0.f) / 20.f, -1.f, 1.f));
        v->SetEbrake(turning || done ? 1.f : 0.f);
        // Tied to the frame count, not to physics steps: a matching frame with two steps logs
        // twice, and one with no step logs nothing.
        if (Time::frameCount() % 30 == 0) {
            const Vector3 p = v->transform()->position();
            Debug::LogF("skid preview t ", t_, " at ", p.x, " ", p.z, " speed ", v->localVelocity.z);
        }
    }

private:
    Ref<VehicleParent> vp_;
    float t_ = 0.f, turnAt_ = 0.f;
};

// Four parked traffic cars side by side across the avenue, facing north, each showing its
// lamps; the hero stands ahead of them, looking back at the row.
class LampLineup final : public Behaviour {
protected:
    void Update() override {
        GameManager* gm = GameManager::Instance();
        PlayerController* p = gm ? gm->player.get() : nullptr;
        // The timer advances inside the condition, after the null test, so the 3 seconds begin
        // once the player exists. After that he is no longer held.
        if (!p || (held_ += Time::deltaTime()) > 3.f) return;
        p->transform()->SetPosition({0.f, 1.2f, -277.f});
        if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(6.f, 180.f);
    }

    void Start() override {
        using TrafficCars::Kind;
        // The position in this array picks the lamp case in the switch below, so reordering the
        // kinds moves the lamps to other bodies.
        const Kind kinds[] = {Kind::Hatchback, Kind::Estate, Kind::CityVan, Kind::Compact};
        for (int i = 0; i < 4; ++i) {
            // The cars stand 3.05 apart, at x -4.6, -1.55, 1.5 and 4.55, and 13 behind the hero's
            // z of -277.
            GameObject* car = TrafficCars::Build(kinds[i], i, {-4.6f + 3.05f * static_cast<float>(i), 1.f, -290.f}, 0.f);
            // With its AI off the car keeps its place in the row.
            if (FollowAI* ai = car->GetComponent<FollowAI>()) ai->SetEnabled(false);
            LightController* lc = car->GetComponent<LightController>();
            if (!lc) continue;
            switch (i) {
                case 0: lc->highBeams = true; break;
                case 1:
                    lc->leftBlinkersOn = true;
                    // Nobody drives a parked car, so the pedal stays down.
                    if (VehicleParent* vp = car->GetComponent<VehicleParent>()) vp->SetBrake(1.f);
                    break;
                case 2:
                    // Both links are dropped before the flag is set by hand, so the controller
                    // holds no transmission to take a gear from.
                    lc->transmission = nullptr;
                    lc->gearTrans = nullptr;
                    lc->reverseLightsOn = true;
                    break;
                default:
                    // Just the first headlight is marked; a car with an empty list is left as
                    // built.
                    if (!lc->headlights.empty()) {
                        if (VehicleLight* l = lc->headlights.front().get()) l->shattered = true;
                    }
                    break;
            }
        }
    }

private:
    float held_ = 0.f;
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kSkidIndex, kSkidName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Skid Driver")->AddComponent<SkidDriver>();
    });
    SceneManager::RegisterScene(kLampsIndex, kLampsName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Lamp Lineup")->AddComponent<LampLineup>();
    });
}

}  // namespace MarksPreview
