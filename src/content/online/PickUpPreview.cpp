#include "content/online/PickUpPreview.h"

#include "content/online/AmmoPickUp.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPickUp.h"

namespace PickUpPreview {
namespace {

constexpr int kYardMap = 2;

void Scenery() {
    MatchScene::Sky();
    MatchSounds::Build();
    const MatchWorld::Built world = MatchWorld::Build();
    if (kYardMap < static_cast<int>(world.mapPrefabs.size()) && world.mapPrefabs[kYardMap]) {
        Object::Instantiate(*world.mapPrefabs[kYardMap], Vector3::zero, Quaternion::identity);
    }
    MatchHud::Build();
}

// The pick-up comes on the scene's first frame, once the yard stands.
void Stage() {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
    Vector3 spot = MatchWorld::MapCentre(kYardMap) + Vector3(-3.f, 0.f, 8.f);
    if (auto hit = Physics::Raycast(spot + Vector3(0.f, 60.f, 0.f), Vector3::down, 120.f)) spot = hit->point;
    GameObject* pickUp = AmmoPickUp::Build();
    pickUp->transform()->SetPosition(spot + Vector3(0.f, 1.f, 0.f));
    // Not a room's object here: it never asks to go.
    if (MPPickUp* life = pickUp->GetComponent<MPPickUp>()) life->SetEnabled(false);
    GameObject* eye = GameObject::Create("Player Camera");
    eye->SetTag("MainCamera");
    const Vector3 from = spot + Vector3(-1.4f, 1.7f, -3.4f);
    eye->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(spot + Vector3(0.f, 0.8f, 0.f) - from));
    eye->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 60.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 1500.f;
        c.depth = 5.f;  // over the match's own cameras
    });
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
