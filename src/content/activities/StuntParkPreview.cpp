#include "content/activities/StuntParkPreview.h"

#include <cmath>

#include "activities/StuntDetect.h"
#include "content/vehicles/Fleet.h"
#include "content/world/StuntPark.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "interface/MobileInputGet.h"
#include "player/PlayerController.h"
#include "interface/UIManager.h"
#include "vehicles/Motor.h"
#include "vehicles/VehicleParent.h"

namespace StuntParkPreview {
namespace {

// Gets the player into a garage car on the park's lot once the world has started, switches
// stunt mode on from the HUD and drives: up the launch ramp (pitching forward in the air as
// the phone's tilt would), or round the drift square.
class StuntRider final : public Behaviour {
public:
    static constexpr int executionOrder = 97;  // after the bridge's (idle) pedals, before the car

    bool drift = false;

protected:
    // The hero waits by the park's gate, so the highway (and the park with it) streams in.
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (PlayerController* p = gm ? gm->player.get() : nullptr) p->transform()->SetPosition({906.f, 1.2f, -70.f});
    }

    // The park streams in with the highway: the car is put on the lot once it is there.
    void GetIn() {
        GameManager* gm = GameManager::Instance();
        if (!gm || !GameObject::Find(StuntPark::kRootName)) return;
        placed_ = true;
        const StuntPark::Ramp& ramp = StuntPark::kRamps[0];
        const Vector3 at = drift ? StuntPark::kDriftSquare + Vector3(0, 0.8f, -22.f) : Vector3(ramp.x, 0.8f, StuntPark::kZ0 + 8.f);
        GameObject* car = Fleet::Build(2, at, drift ? 90.f : 0.f);
        MobileInputGet* bridge = car ? car->GetComponent<MobileInputGet>() : nullptr;
        if (!bridge) return;
        vp_ = car->GetComponent<VehicleParent>();
        stunt_ = car->GetComponent<StuntDetect>();
        gm->carToDrive = bridge;
        gm->EnterCar();
        if (Motor* m = vp_->engine.get()) m->boost = 0.25f;
        if (UIManager* ui = UIManager::Instance()) {
            ui->ActivateStuntMode();
            ui->HideStuntHelp();
        }
    }

    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }

    void FixedUpdate() override {
        if (!placed_) GetIn();
        VehicleParent* v = vp_.get();
        if (!v) return;
        time_ += Time::fixedDeltaTime();
        if (drift) return Drift(*v);
        const bool air = v->groundedWheels == 0;
        flew_ = flew_ || (air && v->transform()->position().z > StuntPark::kLipZ - 2.f);
        if (air && flew_) {
            float turned = 0.f;
            if (const StuntDetect* s = stunt_.get()) {
                for (const Stunt& f : s->stunts) turned = f.name == "Front Flip" ? f.Degrees() : turned;
            }
            v->SetAccel(0.f);
            v->SetPitch(turned < 320.f ? 1.f : 0.f);
            return;
        }
        v->SetPitch(0.f);
        if (flew_) {
            v->SetAccel(0.f);
            v->SetBrake(0.6f);
            v->SetSteer(0.f);
            return;
        }
        const float x = v->transform()->position().x - StuntPark::kRamps[0].x;
        v->SetAccel(v->localVelocity.z < 26.f ? 1.f : 0.f);
        const Vector3 f = v->transform()->forward();
        v->SetSteer(Mathf::Clamp(-x * 0.3f - std::atan2(f.x, f.z) * 2.f, -1.f, 1.f));
    }

private:
    void Drift(VehicleParent& v) {
        v.SetAccel(time_ > 1.f ? 1.f : 0.6f);
        v.SetSteer(time_ > 2.5f ? -1.f : 0.f);
        v.SetEbrake(time_ > 2.5f && std::fmod(time_, 1.f) < 0.2f ? 1.f : 0.f);
    }

    Ref<VehicleParent> vp_;
    Ref<StuntDetect> stunt_;
    float time_ = 0.f;
    bool flew_ = false;
    bool placed_ = false;
};

// Puts the player into a garage car on the lot and leaves the driving to the player (or a
// --script): nothing here touches the car's inputs, so the HUD's pedals, stunt button and
// the phone's tilt drive it as they would in play.
class StuntSeat final : public Behaviour {
public:
    bool drift = false;

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (PlayerController* p = gm ? gm->player.get() : nullptr) p->transform()->SetPosition({906.f, 1.2f, -70.f});
    }
    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }
    void FixedUpdate() override {
        if (placed_) return;
        GameManager* gm = GameManager::Instance();
        if (!gm || !GameObject::Find(StuntPark::kRootName)) return;
        placed_ = true;
        const StuntPark::Ramp& ramp = StuntPark::kRamps[0];
        const Vector3 at = drift ? StuntPark::kDriftSquare + Vector3(0, 0.8f, -22.f) : Vector3(ramp.x, 0.8f, StuntPark::kZ0 + 8.f);
        GameObject* car = Fleet::Build(2, at, drift ? 90.f : 0.f);
        MobileInputGet* bridge = car ? car->GetComponent<MobileInputGet>() : nullptr;
        if (!bridge) return;
        gm->carToDrive = bridge;
        gm->EnterCar();
    }

private:
    bool placed_ = false;
};

void Build(bool drift) {
    WorldScene::BuildBase();
    GameObject::Create("Stunt Rider")->AddComponent<StuntRider>([&](StuntRider& r) { r.drift = drift; });
}

void Seat(bool drift) {
    WorldScene::BuildBase();
    GameObject::Create("Stunt Seat")->AddComponent<StuntSeat>([&](StuntSeat& r) { r.drift = drift; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kJumpIndex, kJumpName, [] { Build(false); });
    SceneManager::RegisterScene(kDriftIndex, kDriftName, [] { Build(true); });
    SceneManager::RegisterScene(kSeatIndex, kSeatName, [] { Seat(false); });
    SceneManager::RegisterScene(kDriftSeatIndex, kDriftSeatName, [] { Seat(true); });
}

}  // namespace StuntParkPreview
