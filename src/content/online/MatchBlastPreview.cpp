#include "content/online/MatchBlastPreview.h"

#include "content/online/MatchEffects.h"
#include "content/online/MatchPreviewKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"

namespace MatchBlastPreview {
namespace {

constexpr int kPlaygroundMap = 2;
constexpr int kBlastFrame = 10;
// Along the picket fence on the playground's north side, a metre in front of it.
const Vector3 kFenceSpot(30.f, 0.f, 35.5f);

class BlastStager final : public Behaviour {
protected:
    void Start() override {
        if (MPUIManager* ui = MPUIManager::Instance()) {
            if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
        }
        at_ = MatchPreviewKit::Ground(MatchWorld::MapCentre(kPlaygroundMap) + kFenceSpot) + Vector3(0.f, 0.3f, 0.f);
        // A player standing back from it, the fence running across his view.
        MatchPreviewKit::Watcher(at_ + Vector3(-4.5f, 1.9f, -9.f), at_ + Vector3(0.f, 1.f, 0.f));
    }
    void Update() override {
        if (++frames_ != kBlastFrame) return;
        // A match director of its own: the blast is his, as on the thrower's client.
        GameObject* director = GameObject::Create("Game Manager");
        MPGameManager* gm = director->AddComponent<MPGameManager>(
            [](MPGameManager& g) { g.explosionMask = LayerMask(Physics::kAllLayers); });
        gm->MakeExplosion(at_, static_cast<float>(gm->grenadeRadius) * 0.5f, 1.f, false, MPGameManager::kGrenadeGunId);
    }

private:
    Vector3 at_;
    int frames_ = 0;
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] {
        MatchPreviewKit::Scenery(kPlaygroundMap);
        MatchEffects::Build();
        GameObject::Create("Blast Stager")->AddComponent<BlastStager>();
    });
}

}  // namespace MatchBlastPreview
