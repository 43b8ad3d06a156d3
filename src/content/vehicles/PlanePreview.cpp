#include "content/vehicles/PlanePreview.h"

#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "vehicles/EasyAirplaneControls.h"

namespace PlanePreview {
namespace {

using namespace WorldLayout;

// Takes the airfield's parked plane once the world has started and gets the player into it
// through the director; in flight it first puts the plane over the island's west shore.
class PreviewPilot final : public Behaviour {
public:
    bool airborne = false;

protected:
    void Start() override {
        GameManager* gm = GameManager::Instance();
        EasyAirplaneControls* plane = Object::FindObjectOfType<EasyAirplaneControls>();
        if (!gm || !plane) return;
        if (airborne) {
            Transform* t = plane->transform();
            // Nose east (the root faces west), a little nose down over the west beach.
            t->SetPositionAndRotation({kIslandCentre.x - 330.f, 90.f, kIslandCentre.z - 60.f},
                                      Quaternion::Euler(-4.f, 270.f, -8.f));
            plane->lastHeight = 90.f;
            plane->grounded = false;
            plane->currentSpeed = plane->desiredSpeed = 38.f;
        }
        gm->planeToDrive = plane->transform();
        gm->EnterPlane();
        if (UIManager* ui = UIManager::Instance()) {
            if (Slider* s = ui->planeSpeed.get()) s->SetValue(airborne ? 0.85f : 0.f);
        }
    }

    // The first-run tutorial card would cover the view.
    void Update() override {
        UIManager* ui = UIManager::Instance();
        GameObject* card = ui ? ui->Tutorial.get() : nullptr;
        if (card && card->activeSelf()) ui->ShowTutorial(false);
    }
};

void Build(bool airborne) {
    WorldScene::BuildBase();
    GameObject::Create("Preview Pilot")->AddComponent<PreviewPilot>([&](PreviewPilot& p) { p.airborne = airborne; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kFlightIndex, kFlightName, [] { Build(true); });
    SceneManager::RegisterScene(kRunwayIndex, kRunwayName, [] { Build(false); });
}

}  // namespace PlanePreview
