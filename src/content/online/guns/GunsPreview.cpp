/*
 * Registers four scenes, each showing the match's guns in the yard map. A scene's builder lays out
 * sky, sounds and map, plus the HUD for the first-person views, and leaves a Stager holding the
 * gun id. When the Stager starts, it either arms a full player and fills the weapon bar, or builds
 * a rack of models with its own camera and a row of pictures. Both views take their position from
 * the yard's map centre, so the map prefab and that centre must belong to the same map index.
 */
#include "content/online/guns/GunsPreview.h"

#include <string>

#include "content/hud/HudKit.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchScene.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchWorld.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "online/interface/MPUIManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace GunsPreview {
namespace {

// Picks both the prefab in Scenery and the centre from MatchWorld::MapCentre, so the two stay on
// one map.
constexpr int kYardMap = 2;

void Scenery(bool hud) {
    MatchScene::Sky();
    MatchSounds::Build();
    const MatchWorld::Built world = MatchWorld::Build();
    // With fewer than three prefabs, or an empty entry, no map is placed and the scene still goes
    // on.
    if (kYardMap < static_cast<int>(world.mapPrefabs.size()) && world.mapPrefabs[kYardMap]) {
        Object::Instantiate(*world.mapPrefabs[kYardMap], Vector3::zero, Quaternion::identity);
    }
    if (hud) MatchHud::Build();
}

// The ray starts 60 above the point and runs 120 down, so it finds ground up to 60 below as well.
// On a miss the point comes back unchanged.
Vector3 Ground(Vector3 at) {
    if (auto hit = Physics::Raycast(at + Vector3(0.f, 60.f, 0.f), Vector3::down, 120.f)) return hit->point;
    return at;
}

// The local player's own view with gun `id` drawn, as the shooter's direct switch draws it.
void FirstPerson(int id) {
    MPUIManager* ui = MPUIManager::Instance();
    if (ui) {
        if (GameObject* panel = ui->privateMatchSettings.get()) panel->SetActive(false);
    }
    const Vector3 spot = Ground(MatchWorld::MapCentre(kYardMap) + Vector3(-14.f, 0.f, -6.f));
    GameObject* root = MPPlayerTemplate::Build();
    root->SetName("Vrel554");
    root->transform()->SetPositionAndRotation(spot, Quaternion::Euler(0.f, 62.f, 0.f));
    auto* player = root->GetComponent<MPPlayerController>();
    MPShooter* shooter = player ? player->myShooter.get() : nullptr;
    // Searches the hierarchy when there is no controller or its shooter is unset. If that finds
    // nothing either, the weapon bar is left unfilled too.
    if (!shooter) shooter = root->GetComponentInChildren<MPShooter>(true);
    if (!shooter) return;
    // Armed as a respawn arms him: full magazines.
    for (const Ref<MPWeapon>& w : shooter->Guns) {
        if (w) w->ResetAmmo();
    }
    shooter->SwitchWeaponDirectly(id);
    // Until the shooter switches rigs itself, draw the rig here.
    if (MPWeapon* rig = shooter->GunAt(id); !rig || !rig->gameObject()->activeSelf()) {
        if (id < static_cast<int>(shooter->Guns.size()) && shooter->Guns[static_cast<std::size_t>(id)]) {
            MPWeapon* w = shooter->Guns[static_cast<std::size_t>(id)].get();
            w->gameObject()->SetActive(true);
            // The state name has to match the one added in MatchGunParts::Graph; time 0 starts the
            // raise from its first frame.
            if (Animator* a = w->gameObject()->GetComponent<Animator>()) a->Play("Weapon In", 0, 0.f);
        }
    }
    if (ui) {
        ui->InitMyInventory(1, 30, 120, 6, 12, 48, 2, 2);
        const int slot = id == 6 ? MPUIManager::kSecondarySlot : MPUIManager::kPrimarySlot;
        // The launcher takes the place of gun 1 in the leading arguments, and its 1 and 6 agree
        // with the "1/6" counter text below.
        if (id == 10) ui->InitMyInventory(10, 1, 6, 6, 12, 48, 2, 2);
        ui->UpdateBulletCounterText(slot, id == 6 ? "12/48" : id == 10 ? "1/6" : "30/120");
        ui->selectedWeapon = slot;
        // Only the chosen slot keeps its first child active. The count check skips a bar too short
        // to hold that slot, and slots without children are passed over.
        if (Transform* bar = ui->InventoryBar.get(); bar && bar->childCount() > slot) {
            for (int i = 0; i < bar->childCount(); ++i) {
                Transform* s = bar->GetChild(i);
                if (s->childCount() > 0) s->GetChild(0)->gameObject()->SetActive(i == slot);
            }
        }
    }
}

// Every body model on a rack, three times their size, with the weapon pictures below.
void Rack() {
    const Vector3 base = MatchWorld::MapCentre(kYardMap) + Vector3(0.f, 45.f, 0.f);  // against the sky
    GameObject* rack = GameObject::Create("Gun Rack");
    rack->transform()->SetPosition(base);
    for (int id = 0; id < MatchGunRigs::kGunCount; ++id) {
        // Five to a row, filled left to right and downwards: id 7 gives column 2, row 1, which
        // lands at x 0, y 0.4.
        const int col = id % 5, row = id / 5;
        GameObject* slot = GameObject::Create("Slot " + std::to_string(id));
        slot->transform()->SetParent(rack->transform(), false);
        slot->transform()->SetLocalPosition({(static_cast<float>(col) - 2.f) * 1.05f, 1.3f - static_cast<float>(row) * 0.9f, 0.f});
        slot->transform()->SetLocalEulerAngles({0.f, 90.f, 0.f});  // barrel to the right, seen from its right side
        // Ids 2, 6, 9 and 14 are enlarged by 3, the others by 1.4.
        slot->transform()->SetLocalScale(Vector3::one * (id == 2 || id == 14 || id == 6 || id == 9 ? 3.f : 1.4f));
        if (Transform* gun = MatchGunRigs::BodyModel(slot->transform(), id)) gun->gameObject()->SetActive(true);
    }
    GameObject* eye = GameObject::Create("Rack Camera");
    eye->SetTag("MainCamera");
    // Eye and target share the height 0.85, so the camera looks level along +z from 5.2 away.
    const Vector3 from = base + Vector3(0.f, 0.85f, -5.2f);
    eye->transform()->SetPositionAndRotation(from, Quaternion::LookRotation(base + Vector3(0.f, 0.85f, 0.f) - from));
    eye->AddComponent<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 500.f;
    });
    GameObject* canvas = DefaultControls::CreateCanvas("Gun Pictures", {1280.f, 720.f});
    const auto icons = MatchGunRigs::Icons();
    for (std::size_t id = 0; id < icons.size(); ++id) {
        Image* bg = DefaultControls::CreatePanel(canvas, "Back", Color(0.f, 0.f, 0.f, 0.55f), 6.f);
        // A step of 84 with panels 78 wide leaves gaps of 6. The fifteenth panel runs from 1188 to
        // 1266, just inside the 1280 canvas.
        DefaultControls::Place(bg->gameObject(), HudKit::kBottomLeft, HudKit::kBottomLeft,
                               {12.f + 84.f * static_cast<float>(id), 12.f}, {78.f, 56.f});
        HudKit::Picture(bg->gameObject(), "Icon", icons[id], Color::white, HudKit::kCentre, HudKit::kCentre, {}, {72.f, 50.f});
    }
}

class Stager final : public Behaviour {
public:
    int gunId = -1;  // -1: the rack

protected:
    void Start() override {
        if (gunId < 0) Rack();
        else FirstPerson(gunId);
    }
};

void Build(int gunId) {
    Scenery(gunId >= 0);
    // The id is set through the initialiser because Start reads it; left at -1, it would build the
    // rack.
    GameObject::Create("Gun Stager")->AddComponent<Stager>([gunId](Stager& s) { s.gunId = gunId; });
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kRifleIndex, kRifleName, [] { Build(1); });
    SceneManager::RegisterScene(kPistolIndex, kPistolName, [] { Build(6); });
    SceneManager::RegisterScene(kLauncherIndex, kLauncherName, [] { Build(10); });
    SceneManager::RegisterScene(kRackIndex, kRackName, [] { Build(-1); });
}

}  // namespace GunsPreview
