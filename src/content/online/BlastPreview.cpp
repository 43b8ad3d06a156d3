/*
 * Stages a single grenade blast inside a match scene. Register ties the scene's index and name to
 * a builder that sets up the match first and then adds the object carrying the stager. Start looks
 * up the match and UI managers and gives up if either is missing; otherwise it fills the HUD,
 * places the thrower and arms him. Update then waits on the clock and sets off the blast once.
 */
#include "content/online/BlastPreview.h"

#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "shared/MapName.h"

namespace BlastPreview {
namespace {

constexpr int kTown = static_cast<int>(MapName::NoobTown);
constexpr int kGrenadeRig = 2;
constexpr float kBlastAt = 1.f;  // s
// Town-local: the houses' garden fence runs along z = 8.6 from x = -9 to 3.5, the pavement in
// front of it. The grenade lands 2.4 m short of it; the thrower stands across the kerb.
const Vector3 kGrenadeSpot{-1.5f, 0.f, 6.2f}, kThrowerSpot{0.5f, 0.f, -2.5f};
// The yaw faces him at the grenade: it lies 2 m toward -x and 8.7 m toward +z from him, about 13
// degrees to the -x side of +z, hence 347.
constexpr float kThrowerYaw = 347.f, kThrowerPitch = 8.f;

Vector3 OnStreet(Vector3 local) { return MatchPreviewKit::Ground(MatchWorld::MapCentre(kTown) + local, 2.5f); }

class Stager final : public Behaviour {
protected:
    void Start() override {
        MPGameManager* gm = MPGameManager::Instance();
        MPUIManager* ui = MPUIManager::Instance();
        if (!gm || !ui) return;
        const MatchPreviewKit::BoardRow rows[] = {{"Rook", 6, 2}, {"Vrel554", 4, 0}, {"Mira_K", 3, 0}, {"BlueFox", 1, 0}};
        MatchPreviewKit::MidMatchHud(*ui, rows, 1, "3:41");
        MPPlayerController* me = MatchPreviewKit::OwnCopy("Rook", OnStreet(kThrowerSpot), kThrowerYaw, kThrowerPitch);
        gm->playerAvatar = me;
        MatchPreviewKit::GunInHand(*me, kGrenadeRig);
        ui->SelectWeapon(MPUIManager::kGrenadeSlot);
    }

    void Update() override {
        // The test is "at or past", so a long frame that skips over the one-second mark still
        // fires the blast, and the flag stops later frames repeating it.
        if (done_ || Time::time() < kBlastAt) return;
        done_ = true;
        MPGameManager* gm = MPGameManager::Instance();
        if (gm) gm->MakeExplosion(OnStreet(kGrenadeSpot) + Vector3(0.f, 0.15f, 0.f), static_cast<float>(gm->grenadeRadius), 1.f, false, 2);
    }

private:
    bool done_ = false;
};

}  // namespace

void Register() {
    SceneManager::RegisterScene(kBlastIndex, kBlastName, [] {
        MatchScene::BuildMatch();
        GameObject::Create("Blast Stager")->AddComponent<Stager>();
    });
}

}  // namespace BlastPreview
