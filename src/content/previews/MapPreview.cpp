/*
 * Registers two scenes that load the world and open the full map over a staged moment. Each
 * creates a stager that outlives the load and holds the hero in place while the world settles. It
 * then sets a waypoint, after raising the wanted level in the chase scene, and opens the map after
 * a second wait.
 */
#include "content/previews/MapPreview.h"

#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

constexpr Vector3 kChaseStand{6.f, 1.2f, -240.f};
constexpr Vector3 kIslandStand{WorldLayout::kBaseGateX + 4.f, 2.f, -2380.f};

}  // namespace

void MapStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !ui || opened_) return;
    p->health = 100;
    waited_ += Time::deltaTime();
    if (!staged_) {
        // Repeated every frame until staging, so the hero cannot drift away while the world
        // settles.
        p->transform()->SetPosition(island ? kIslandStand : kChaseStand);
        if (waited_ < settle) return;
        staged_ = true;
        // Restarted so that openAfter counts from staging: by default the map opens about 2 + 9 =
        // 11 seconds after the player and UI exist.
        waited_ = 0.f;
        ui->ShowTutorial(false);
        if (!island) {
            for (int k = 0; k < 2; ++k) {
                // wantedLevel is read again on each pass, so a star gained on the first pass moves
                // the second to the next entry.
                gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
            }
            ui->PlaceMarkerOnWorld(Vector3(60.f, 0.f, -200.f));
        } else {
            ui->PlaceMarkerOnWorld(WorldLayout::kBaseHelipad);
        }
        return;
    }
    if (waited_ < openAfter) return;
    opened_ = true;
    ui->OpenMap(true);
    if (island) {
        if (Slider* zoom = ui->mapZSlider.get()) zoom->SetValue(2.5f);
    }
}

namespace MapPreview {
namespace {

void Build(bool island) {
    GameObject* go = GameObject::Create("Map Stager");
    go->AddComponent<MapStager>([island](MapStager& s) { s.island = island; });
    // Must come before the load, which would otherwise destroy the stager.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kChaseIndex, kChaseName, [] { Build(false); });
    SceneManager::RegisterScene(kIslandIndex, kIslandName, [] { Build(true); });
}

}  // namespace MapPreview
