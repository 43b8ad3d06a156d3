#include "content/online/PickUpPreview.h"

#include "content/online/AmmoPickUp.h"
#include "content/online/MatchPreviewKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPickUp.h"

namespace PickUpPreview {
namespace {

constexpr int kYardMap = 2;

void Scenery() { MatchPreviewKit::Scenery(kYardMap); }

// The pick-up comes on the scene's first frame, once the yard stands.
void Stage() {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
    const Vector3 spot = MatchPreviewKit::Ground(MatchWorld::MapCentre(kYardMap) + Vector3(-3.f, 0.f, 8.f));
    GameObject* pickUp = AmmoPickUp::Build();
    pickUp->transform()->SetPosition(spot + Vector3(0.f, 1.f, 0.f));
    // Not a room's object here: it never asks to go.
    if (MPPickUp* life = pickUp->GetComponent<MPPickUp>()) life->SetEnabled(false);
    // A player walking up to it.
    MatchPreviewKit::Watcher(spot + Vector3(-1.4f, 1.7f, -3.4f), spot + Vector3(0.f, 0.8f, 0.f));
}

class PickUpStager final : public Behaviour {
protected:
    void Start() override { Stage(); }
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] {
        Scenery();
        GameObject::Create("Pick Up Stager")->AddComponent<PickUpStager>();
    });
}

}  // namespace PickUpPreview
