#include "content/online/KillPreview.h"

#include <array>
#include <cstddef>
#include <memory>

#include "content/online/AmmoPickUp.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "player/Look.h"
#include "shared/MapName.h"

namespace KillPreview {
namespace {

constexpr int kTown = static_cast<int>(MapName::NoobTown);
constexpr int kRifle = 1;
constexpr float kKillAt = 0.1f;  // s: the bodies have taken their standing pose by then
// Town-local spots on Main Street (it runs west to east): Mira_K faces north, so her fall
// runs across the street; Rook has stepped 2 m aside and looks east past her, so the death
// camera over his shoulder sees her and the crate beside him; the watcher stands 4 m south
// of her, looking up the street's width at where she falls.
const Vector3 kKillerSpot{6.f, 0.f, -2.f}, kVictimSpot{12.f, 0.f, 0.f}, kWatcherSpot{13.5f, 0.f, -4.f};
constexpr float kKillerYaw = 90.f, kVictimYaw = 0.f, kWatcherYaw = 345.f;
constexpr std::array<int, 8> kRookLooks{6, 1, 2, 0, 1, 9, 3, 2}, kMiraLooks{3, 2, 0, 0, 4, 8, 7, 1};

// Feet on the street, found from just above it (not from the lamps and the shop roofs).
Vector3 OnStreet(Vector3 local) { return MatchPreviewKit::Ground(MatchWorld::MapCentre(kTown) + local, 2.5f); }

class Stager final : public Behaviour {
public:
    bool killed = false;  // the victim's own screen, else the watcher's
    Ref<MPGameManager> director;

protected:
    void Start() override {
        MPUIManager* ui = MPUIManager::Instance();
        MPGameManager* gm = director.get();
        if (!ui || !gm) return;
        const MatchPreviewKit::BoardRow rows[] = {
            {"Rook", 5, 3}, {"Vrel554", 4, 0}, {"Mira_K", 2, 0}, {"BlueFox", 1, 0}};
        MatchPreviewKit::MidMatchHud(*ui, rows, killed ? 3 : 2, "5:06");
        killer_ = MatchPreviewKit::RemotePlayer("Rook", OnStreet(kKillerSpot), kKillerYaw, kRookLooks);
        killer_->yRot = kKillerYaw;
        killer_->SwitchWeaponRPC(kRifle);
        if (killed) {
            victim_ = MatchPreviewKit::OwnCopy("Mira_K", OnStreet(kVictimSpot), kVictimYaw, 0.f);
            // Her own copy wears her costume too: it dresses the ragdoll she watches fall.
            MatchPreviewKit::Dress(*victim_, kMiraLooks);
            gm->playerAvatar = victim_;
            return;
        }
        victim_ = MatchPreviewKit::RemotePlayer("Mira_K", OnStreet(kVictimSpot), kVictimYaw, kMiraLooks);
        // Looking a little down at the street where she falls, rifle in hand.
        MPPlayerController* me = MatchPreviewKit::OwnCopy("Vrel554", OnStreet(kWatcherSpot), kWatcherYaw, 12.f);
        gm->playerAvatar = me;
        MatchPreviewKit::GunInHand(*me, kRifle);
        ui->SelectWeapon(MPUIManager::kPrimarySlot);
    }

    void Update() override {
        const float before = clock_;
        clock_ += Time::deltaTime();
        if (before < kKillAt && clock_ >= kKillAt) Kill();
    }

private:
    // What every client shows of the death, and what the victim's own copy does besides.
    void Kill() {
        MPPlayerController* victim = victim_.get();
        MPUIManager* ui = MPUIManager::Instance();
        if (!victim || !ui) return;
        const Vector3 fell = victim->transform()->position();
        victim->ShowDeathRagdoll();
        GameObject* crate = AmmoPickUp::Build();
        crate->transform()->SetPosition(fell + Vector3(0.f, 1.f, 0.f));
        ui->ShowKillFeed("Rook", "Mira_K", kRifle, false);
        if (!killed) return;
        victim->IsAlive = false;
        victim->health = 0.f;
        if (MPGameManager* gm = director.get()) gm->deathCamId = 1;  // over his shoulder, down the street
        victim->SetUpSpectating(killer_.get(), "Rook");
        ui->UpdateHealthBar(0.f, 0);
        ui->ShowRespawnMenu();
        ui->ShowDeadUI("Rook", kRifle);
        if (Look* l = victim->look.get()) l->gameObject()->SetActive(false);
    }

    Ref<MPPlayerController> killer_, victim_;
    float clock_ = 0.f;
};

void Build(bool killed) {
    const MatchWorld::Built world = MatchPreviewKit::Scenery(kTown);
    MPGameManager* gm = MatchPreviewKit::RoundDirector([&world](MPGameManager& g) { MatchScene::WireDeathCamera(g, world); });
    GameObject::Create("Kill Stager")->AddComponent<Stager>([killed, gm](Stager& s) {
        s.killed = killed;
        s.director = gm;
    });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kWatchIndex, kWatchName, [] { Build(false); });
    SceneManager::RegisterScene(kKilledIndex, kKilledName, [] { Build(true); });
}

}  // namespace KillPreview
