#include "content/online/MatchScene.h"

#include <string>
#include <utility>

#include "content/common/GradientSky.h"
#include "content/online/MatchEffects.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "content/online/MatchVehicles.h"
#include "content/online/MatchWorld.h"
#include "content/online/OnlineTemplates.h"
#include "content/online/PlainMatch.h"
#include "content/online/maps/ParkourPlayGround.h"
#include "content/weapons/WeaponTemplates.h"
#include "director/Bank.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBank.h"
#include "online/match/SpawnManager.h"
#include "online/player/MPPlayerController.h"

namespace MatchScene {
namespace {

// The private-match panel's two buttons call the director by name.
void WirePrivateMatch(MPUIManager& ui, MPGameManager& gm) {
    GameObject* panel = ui.privateMatchSettings.get();
    if (!panel) return;
    for (const auto& [button, method] : {std::pair{"Make Public", "MakeRoomPublic"}, {"Start", "StartPrivateMatch"}}) {
        if (Transform* b = panel->transform()->Find(button)) {
            if (Button* btn = b->gameObject()->GetComponent<Button>()) btn->onClick.AddPersistentListener(&gm, method);
        }
    }
}

void Build() {
    BuildMatch();
    // The room's log lines (the match HUD shows the room itself; leaving is on its pause screen).
    GameObject::Create("Match")->AddComponent<PlainMatch>();
}

}  // namespace

void NameLayers() { LayerMask::SetLayerName(MPPlayerController::kEnemyLayer, MPPlayerController::kEnemyLayerName); }

void Sky() {
    ApplyGradientSky({.ambientSky = Color(0.5f, 0.57f, 0.68f),
                      .ambientEquator = Color(0.42f, 0.43f, 0.44f),
                      .ambientGround = Color(0.26f, 0.24f, 0.2f),
                      .top = Color(0.3f, 0.5f, 0.82f),
                      .horizon = Color(0.8f, 0.84f, 0.9f),
                      .below = Color(0.55f, 0.58f, 0.6f)});
    AddSun({.direction = Vector3(0.45f, -0.7f, 0.55f)});
}

void BuildDirectorAndHud() {
    NameLayers();
    MPUIManager* ui = MatchHud::Build();
    MPGameManager* gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
    if (ui) WirePrivateMatch(*ui, *gm);
}

void BuildMatch() {
    NameLayers();
    Sky();
    // The player's money for paid throws: read from the bank save, written back at the end.
    GameObject* bank = GameObject::Create("Bank");
    bank->AddComponent<Bank>();
    bank->AddComponent<MatchBank>();
    MatchSounds::Build();
    MatchEffects::Build();
    MPUIManager* ui = MatchHud::Build();
    if (ui) ParkourPlayGround::DressMinimap(ui->ppGroundMap.get());
    const MatchWorld::Built w = MatchWorld::Build();
    MatchHud::DisconnectionScreen(w.disconnectionCamera);
    const MatchVehicles::SceneParts vehicles = MatchVehicles::BuildScene();
    // Wired before the director wakes, as the editor would have it: its creation lays out
    // the map and moves the waiting area.
    MPGameManager* gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>([&w, &vehicles](MPGameManager& g) {
        g.mapPrefabs = w.mapPrefabs;
        g.Spawner = w.spawner;
        g.waitSpawnPoints = w.waitSpawnPoints;
        g.airShipInterior = w.airShipInterior;
        g.victoryScene = w.podium;
        WireDeathCamera(g, w);
        g.disconnectionCamera = w.disconnectionCamera;
        g.bulletMark = WeaponTemplates::BulletMark();
        g.snowBall = WeaponTemplates::SnowBall();
        // A blast reaches everything in its sphere; each kind of object then takes it by its tag.
        g.explosionMask = LayerMask(Physics::kAllLayers);
        MatchVehicles::Wire(g, vehicles);
    });
    if (ui) WirePrivateMatch(*ui, *gm);
}

void WireDeathCamera(MPGameManager& g, const MatchWorld::Built& w) {
    g.deathCam = w.deathCam;
    // Facing him from 4 m ahead, over his shoulder from 4 m behind, and his eyes.
    g.DeathCamOffsets = {{0.6f, 0.f, 4.f}, {0.6f, 0.f, -4.f}, {0.f, 0.f, 0.f}};
    g.neckOffset = {0.f, 0.12f, 0.18f};
}

void Register() {
    OnlineTemplates::Register();
    SceneManager::RegisterScene(kBuildIndex, kName, &Build);
}

}  // namespace MatchScene
