/*
 * Registers four preview scenes on map 2: one lines up three remote players standing, crouching
 * and prone, the other three show the local player aiming gun 1, 6 or 4. Building a scene only
 * lays out the scenery and adds a stager that carries the gun id. The players are made later, in
 * the stager's Start, which takes a negative id as the line-up and any other as the gun to aim.
 */
#include "content/online/MovementPreview.h"

#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchPreviewKit.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "online/interface/MPUIManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace MovementPreview {
namespace {

// Shared by the scenery and the MapCentre lookups, so the players stand on the map that was laid
// out.
constexpr int kYardMap = 2;

void Scenery() { MatchPreviewKit::Scenery(kYardMap); }

Vector3 Ground(Vector3 at) { return MatchPreviewKit::Ground(at); }

// Does nothing when there is no UI manager or its panel reference is empty.
void HidePrivatePanel() {
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
}

// A player copy made outside a room, shown as a remote copy shows him, rifle in hand.
MPPlayerController* OtherPlayer(const char* name, Vector3 at, float yaw) {
    MPPlayerController* p = MatchPreviewKit::RemotePlayer(name, at, yaw);
    // He looks where he faces.
    p->yRot = yaw;
    p->SwitchWeaponRPC(1);
    return p;
}

void Stances() {
    HidePrivatePanel();
    const Vector3 yard = MatchWorld::MapCentre(kYardMap);
    const Vector3 base = Ground(yard + Vector3(-4.f, 0.f, 8.f));
    struct Row {
        const char* name;
        float across, yaw;
        void (MPPlayerController::*call)();
        int hat, cloth;
    };
    const Row rows[] = {
        {"Mira_K", -1.9f, 200.f, &MPPlayerController::StandAvatar, 3, 8},
        {"Vrel554", 0.f, 165.f, &MPPlayerController::CrouchAvatar, 5, 2},
        {"Dusty", 2.1f, 215.f, &MPPlayerController::ProneAvatar, 6, 9},
    };
    for (const Row& r : rows) {
        // Grounded again after the sideways step, as the height there may differ from that at the
        // base. Mira_K, for one, stands at x = 360 - 4 - 1.9 = 354.1.
        MPPlayerController* p = OtherPlayer(r.name, Ground(base + Vector3(r.across, 0.f, 0.f)), r.yaw);
        if (AvatarIk* rig = p->avik.get()) rig->SetMyCostume(r.hat, 0, 0, 0, 1, r.cloth, 4, 1);
        (p->*r.call)();
    }
    MatchPreviewKit::Watcher(base + Vector3(0.6f, 1.8f, -5.6f), base + Vector3(0.f, 0.7f, 0.f));
}

// The local player's own view with gun `id` in hand, aiming.
void Aiming(int id) {
    HidePrivatePanel();
    const Vector3 spot = Ground(MatchWorld::MapCentre(kYardMap) + Vector3(-14.f, 0.f, -6.f));
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName("Vrel554");
    root->transform()->SetPositionAndRotation(spot, Quaternion::Euler(0.f, 62.f, 0.f));
    auto* player = root->GetComponent<MPPlayerController>();
    MPShooter* shooter = player ? player->myShooter.get() : nullptr;
    // Without a controller or shooter the scene keeps the player as built, with no gun chosen.
    if (!shooter) return;
    for (const Ref<MPWeapon>& w : shooter->Guns) {
        if (w) w->ResetAmmo();
    }
    shooter->SwitchWeaponDirectly(id);
    // True for gun 6 alone; scenes 1 and 4 set it to false. Aim follows last, once the gun is
    // switched and the arms have this flag.
    if (Animator* arms = player->anim.get()) arms->SetBool("hasPistol", id == 6);
    player->Aim();
}

class Stager final : public Behaviour {
public:
    int gunId = -1;  // -1: the stances

protected:
    void Start() override {
        if (gunId < 0) Stances();
        else Aiming(gunId);
    }
};

void Build(int gunId) {
    Scenery();
    // The id is set in the AddComponent callback, so Start finds it in place of the default -1.
    GameObject::Create("Movement Stager")->AddComponent<Stager>([gunId](Stager& s) { s.gunId = gunId; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kStanceIndex, kStanceName, [] { Build(-1); });
    SceneManager::RegisterScene(kAimIndex, kAimName, [] { Build(1); });
    SceneManager::RegisterScene(kPistolIndex, kPistolName, [] { Build(6); });
    SceneManager::RegisterScene(kScopeIndex, kScopeName, [] { Build(4); });
}

}  // namespace MovementPreview
