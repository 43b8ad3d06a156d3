#include "content/vehicles/HeliPreview.h"

#include <cmath>

#include "content/vehicles/Helicopter.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Rigidbody.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "vehicles/HeliController.h"

namespace HeliPreview {
namespace {

constexpr Vector3 kStart{-20.f, 60.f, -330.f};  // over the avenue south of the centre
constexpr float kCruiseHeight = 60.f;

// Puts a helicopter in the air once the world has started, gets the player into it through
// the director and flies it north: lift held while below the cruising height, a light push
// forward on the tilt stick.
class PreviewPilot final : public Behaviour {
public:
    bool fly = true;  // else only the tutorial card is kept out of the view

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        if (!fly) {
            FacePad(*gm);
            return;
        }
        GameObject* heli = Helicopter::Build(kStart - Vector3(0.f, Helicopter::kRideHeight, 0.f), 20.f);
        HeliController* h = heli->GetComponent<HeliController>();
        h->CurEngineForce = 0.9f * h->MaxEngineForce;
        if (Rigidbody* rb = heli->GetComponent<Rigidbody>()) rb->SetVelocity(heli->transform()->forward() * 18.f);
        heli_ = h;
        gm->heliToDrive = h;
        gm->EnterHeli();
    }

    // The first-run tutorial card would cover the view.
    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }

    void FixedUpdate() override {
        const HeliController* h = heli_.get();
        if (!h) return;
        VirtualInput::SetAxis("Vertical2", h->transform()->position().y < kCruiseHeight ? 1.f : 0.f);
        VirtualInput::SetAxis("Vertical3", 0.35f);
    }

private:
    // On foot at the first standing point, turned to the park's pad 25 m away.
    static void FacePad(GameManager& gm) {
        PlayerController* p = gm.player.get();
        if (!p) return;
        const Vector3 to = WorldLayout::kCityHelipad - p->transform()->position();
        const float yaw = std::atan2(to.x, to.z) * 57.29578f;
        FxManager* fx = FxManager::Instance();
        Look* look = fx ? fx->look.get() : nullptr;
        if (!look) look = p->look.get();
        if (look) look->SetYaw(yaw);
    }

    Ref<HeliController> heli_;
};

void Build(bool fly) {
    WorldScene::BuildBase();
    GameObject::Create("Preview Pilot")->AddComponent<PreviewPilot>([fly](PreviewPilot& p) { p.fly = fly; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kIndex, kName, [] { Build(true); });
    SceneManager::RegisterScene(kPadIndex, kPadName, [] { Build(false); });
}

}  // namespace HeliPreview
