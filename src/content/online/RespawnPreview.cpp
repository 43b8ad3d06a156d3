#include "content/online/RespawnPreview.h"

#include <array>
#include <vector>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/SpawnManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"

namespace RespawnPreview {
namespace {

constexpr int kYardMap = 2;

// Feet on whatever is there, looking from just above the spot (not from the rooftops).
Vector3 Ground(Vector3 at) { return MatchPreviewKit::Ground(at, 2.5f, 12.f); }

// Another player as a remote copy shows him, standing on the ground under `at`.
MPPlayerController* Other(const char* name, Vector3 at, float yaw, std::array<int, 8> costume) {
    return MatchPreviewKit::RemotePlayer(name, Ground(at), yaw, costume);
}

// A scoreboard in mid-match, as the coordinator would rank it.
void Board(MPUIManager& ui) {
    const MatchPreviewKit::BoardRow rows[] = {{"Rook", 8, 4}, {"Mira_K", 6, 0}, {"Vrel554", 4, 0}, {"BlueFox", 2, 0}};
    MatchPreviewKit::MidMatchHud(ui, rows, 3, "4:18");
}

constexpr std::size_t kSpot = 3;  // the spawn point the local player stands on

class Stager final : public Behaviour {
public:
    bool dead = true;
    Ref<MPGameManager> director;
    Ref<SpawnManager> spawner_;

protected:
    void Start() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        Board(*ui);
        const Vector3 yard = MatchWorld::MapCentre(kYardMap);
        // The local player: his own copy, first person, and the others ahead of him.
        // On one of the yard's spawn points, which face open ground.
        Vector3 at = Ground(yard);
        float yaw = 0.f;
        if (SpawnManager* spawner = spawner_.get()) {
            const std::vector<Ref<Transform>> points = spawner->GetAllPointsInMap(kYardMap);
            if (points.size() > kSpot && points[kSpot]) {
                at = points[kSpot]->position();
                yaw = points[kSpot]->eulerAngles().y;
            }
        }
        const Quaternion facing = Quaternion::Euler(0.f, yaw, 0.f);
        GameObject* root = MPPlayerTemplate::Build();
        root->SetName("Vrel554");
        me_ = root->GetComponent<MPPlayerController>();
        root->transform()->SetPositionAndRotation(at, facing);
        gm->playerAvatar = me_;
        if (Look* l = me_->look.get()) l->SetPitchYaw(3.f, yaw);
        MPPlayerController* rook = Other("Rook", at + facing * Vector3(1.f, 0.f, 6.f), yaw + 200.f, {6, 1, 2, 0, 1, 9, 3, 2});
        Other("Mira_K", at + facing * Vector3(-3.5f, 0.f, 11.f), yaw + 150.f, {3, 2, 0, 0, 4, 8, 7, 1});
        Other("BlueFox", at + facing * Vector3(4.5f, 0.f, 15.f), yaw + 210.f, {1, 0, 1, 1, 3, 4, 2, 5});
        if (!dead) {
            ui->SelectWeapon(MPUIManager::kPrimarySlot);
            return;
        }
        // Killed by Rook: spectating him over his shoulder while the panel counts.
        gm->deathCamId = 0;
        me_->IsAlive = false;
        me_->health = 0.f;
        me_->SetUpSpectating(rook, "Rook");
        ui->UpdateHealthBar(0.f, 0);
        ui->ShowRespawnMenu();
        me_->look->gameObject()->SetActive(false);
    }

private:
    Ref<MPPlayerController> me_;
};

void Build(bool dead) {
    const MatchWorld::Built world = MatchPreviewKit::Scenery(kYardMap);
    MPGameManager* gm = MatchPreviewKit::RoundDirector([&world](MPGameManager& g) { MatchScene::WireDeathCamera(g, world); });
    GameObject::Create("Respawn Stager")->AddComponent<Stager>([dead, gm, &world](Stager& s) {
        s.dead = dead;
        s.director = gm;
        s.spawner_ = world.spawner;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBuildIndex, kName, [] { Build(true); });
    SceneManager::RegisterScene(kTagsIndex, kTagsName, [] { Build(false); });
}

}  // namespace RespawnPreview
