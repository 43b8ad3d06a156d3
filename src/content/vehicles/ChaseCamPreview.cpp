#include "content/vehicles/ChaseCamPreview.h"

#include <cmath>

#include "content/vehicles/Fleet.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "interface/UIManager.h"
#include "interface/MobileInputGet.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleParent.h"

namespace ChaseCamPreview {
namespace {

// The avenue's northbound lane, south of the centre crossing.
constexpr float kLaneX = 3.f;
constexpr float kStartZ = -300.f;
constexpr float kBoostStartZ = -470.f;
constexpr int kCar = Fleet::kLambo;

// Puts a sports car from the garage on the avenue once the world has started, gets the player
// into it through the director, and drives it up the lane at a steady speed.
class PreviewDriver final : public Behaviour {
public:
    // After the car's input bridge has written the (idle) pedals, before the car's own step.
    static constexpr int executionOrder = 97;

    int angleSteps = 0;  // presses of the camera button
    bool boost = false;
    float cruise = 13.f;  // m/s

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->carCam) return;
        // Boosting it needs more of the avenue before the crowd at the centre crossing.
        GameObject* car = Fleet::Build(kCar, {kLaneX, 1.f, boost ? kBoostStartZ : kStartZ}, 0.f);
        MobileInputGet* bridge = car ? car->GetComponent<MobileInputGet>() : nullptr;
        if (!bridge) return;
        vp_ = car->GetComponent<VehicleParent>();
        if (Rigidbody* rb = car->GetComponent<Rigidbody>()) rb->SetVelocity({0.f, 0.f, boost ? 32.f : cruise});
        // Getting in as the player does, from the kerb beside it.
        gm->carToDrive = bridge;
        gm->EnterCar();
        if (BasicCameraInput* in = gm->carCamInput.get()) {
            for (int i = 0; i < angleSteps; ++i) in->ChangeCameraAngle();
        }
    }

    // The first-run tutorial card would cover the view.
    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }

    void FixedUpdate() override {
        VehicleParent* v = vp_.get();
        if (!v) return;
        const float goal = boost ? 40.f : cruise;
        v->SetAccel(v->localVelocity.z < goal ? 0.8f : 0.f);
        v->SetBoost(boost && v->localVelocity.z > 5.f);
        // Holds the lane: steer back towards it, against the heading's error.
        const Vector3 p = v->transform()->position();
        const Vector3 f = v->transform()->forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        const float want = std::atan2(kLaneX - p.x, 12.f) * Mathf::Rad2Deg;
        v->SetSteer(Mathf::Clamp(Mathf::DeltaAngle(heading, want) / 15.f, -1.f, 1.f));
    }

private:
    Ref<VehicleParent> vp_;
};

void Build(int angleSteps, bool boost) {
    WorldScene::BuildBase();
    GameObject::Create("Preview Driver")->AddComponent<PreviewDriver>([&](PreviewDriver& d) {
        d.angleSteps = angleSteps;
        d.boost = boost;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kChaseIndex, kChaseName, [] { Build(0, false); });
    SceneManager::RegisterScene(kFirstPersonIndex, kFirstPersonName, [] { Build(1, false); });
    SceneManager::RegisterScene(kTopDownIndex, kTopDownName, [] { Build(2, false); });
    SceneManager::RegisterScene(kBoostIndex, kBoostName, [] { Build(0, true); });
}

}  // namespace ChaseCamPreview
