#include "content/vehicles/StuntPreview.h"

#include <cmath>

#include "content/vehicles/Fleet.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "vehicles/VehicleParent.h"

namespace StuntPreview {
namespace {

using namespace WorldLayout;

// Gets the player into a garage vehicle on the harbour apron once the world has started and
// drives it: the bike round a circle, the hover car east along the quay.
class PreviewRider final : public Behaviour {
public:
    static constexpr int executionOrder = 97;  // after the bridge's (idle) pedals, before the car

    int id = Fleet::kSanchez;
    Vector3 start;
    float yaw = 0.f;
    float cruise = 10.f;  // m/s
    float steer = 0.f;    // held; 0 keeps the heading
    float raiseTo = 0.f;  // a hover car's slider is pulled up to this after two seconds, m

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        GameObject* car = Fleet::Build(id, start, yaw);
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
        if (raiseTo > 0.f && (driven_ += Time::fixedDeltaTime()) > 2.f) {
            // As the player drags it: the slider hands its value to the director.
            UIManager* ui = UIManager::Instance();
            if (Slider* s = ui ? ui->hoverSlider.get() : nullptr) s->SetValue(raiseTo);
            raiseTo = 0.f;
        }
        v->SetAccel(v->localVelocity.z < cruise ? 0.7f : 0.f);
        if (steer != 0.f) {
            // Ease into the turn once up to speed, as a rider would.
            v->SetSteer(v->localVelocity.z > cruise * 0.8f ? steer : 0.f);
            return;
        }
        const Vector3 f = v->transform()->forward();
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        v->SetSteer(Mathf::Clamp(Mathf::DeltaAngle(heading, yaw) / 20.f, -1.f, 1.f));
    }

private:
    Ref<VehicleParent> vp_;
    float driven_ = 0.f;
};

void Build(int id, Vector3 start, float yaw, float cruise, float steer, float raiseTo = 0.f) {
    WorldScene::BuildBase();
    GameObject::Create("Preview Rider")->AddComponent<PreviewRider>([&](PreviewRider& r) {
        r.id = id;
        r.start = start;
        r.yaw = yaw;
        r.cruise = cruise;
        r.steer = steer;
        r.raiseTo = raiseTo;
    });
}

// The new order vehicles parked in a row on the apron, facing the camera's side.
class Lineup final : public Behaviour {
protected:
    void Start() override {
        const int ids[] = {Fleet::kSanchez, Fleet::kCycle, Fleet::kSegway, Fleet::kSkate, Fleet::kHoverTimeCar,
                           Fleet::kHoverSleigh};
        float x = -270.f;
        for (int id : ids) {
            const auto& e = Fleet::Garage()[static_cast<size_t>(id)];
            Fleet::Build(id, {x, Fleet::RestHeight(FleetLooks::Get(e.kind)) + 0.05f, kCoastZ + 30.f}, 90.f);
            x += id >= Fleet::kHoverTimeCar ? 6.f : 3.5f;
        }
    }
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kLineupIndex, kLineupName, [] {
        WorldScene::BuildBase();
        GameObject::Create("Lineup")->AddComponent<Lineup>();
    });
    // West of the bridge avenue, a few metres in from the quay edge.
    SceneManager::RegisterScene(kBikeIndex, kBikeName,
                                [] { Build(Fleet::kSanchez, {-160.f, 0.8f, kCoastZ + 40.f}, 90.f, 11.f, 0.8f); });
    SceneManager::RegisterScene(kHoverIndex, kHoverName,
                                [] { Build(Fleet::kHoverTimeCar, {-300.f, 1.2f, kCoastZ + 6.f}, 90.f, 9.f, 0.f, 2.2f); });
}

}  // namespace StuntPreview
