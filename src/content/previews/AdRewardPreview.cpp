/*
 * Loads the world with a stager object that outlives the load, then walks it to one advert moment.
 * The stager waits until the player and the UI exist, and moment_ goes from 0 to 1 when the pause
 * screen or the hero's death is staged. In the revive scene it goes on from 1 to 2, when the
 * game-over screen's button is pressed.
 */
#include "content/previews/AdRewardPreview.h"

#include <string>

#include "activities/MissionControl.h"
#include "content/hud/HudAnimator.h"
#include "content/world/WorldScene.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "services/AdManager.h"

void AdRewardStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !ui) return;
    // Counted in unscaled time, so a stopped or slowed game clock does not hold up the later step.
    // With a settle of 2 and a hold of 1.5, the hero is struck at 2 s and the revive pressed at
    // 3.5 s.
    waited_ += Time::unscaledDeltaTime();
    // A new game opens on the intro: skipped, as a player would.
    if (MissionControl* story = MissionControl::Control(); story && story->CutScene1 && story->CutScene1->activeSelf()) {
        story->EndCutScene();
    }
    const float settle = AdRewardPreview::kSettle, hold = AdRewardPreview::kHold;
    if (moment_ == 0 && waited_ >= settle) {
        moment_ = 1;
        ui->ShowTutorial(false);
        Debug::LogF("advert preview staged at frame ", Time::frameCount());
        if (pause) {
            ui->PauseGame();
        } else {
            // Health drops to 1 first, so the 10 damage exceeds it whatever he had.
            p->health = 1;
            p->TakeDamage(10);
        }
    } else if (moment_ == 1 && !pause && waited_ >= settle + hold) {
        moment_ = 2;
        // The revive as a thumb presses it.
        std::string path(HudPaths::kGameOver);
        path.append("/Revive");
        Transform* revive = ui->transform()->Find(path);
        if (Button* b = revive ? revive->GetComponent<Button>() : nullptr) b->Press();
        Debug::LogF("advert preview: revive pressed at frame ", Time::frameCount());
    }
}

namespace AdRewardPreview {
namespace {

void Build(bool pause) {
    GameObject* go = GameObject::Create("Advert Stager");
    // The load below replaces the scene this object was made in, so it has to be kept.
    Object::DontDestroyOnLoad(go);
    go->AddComponent<AdRewardStager>([pause](AdRewardStager& s) { s.pause = pause; });
    // Started now, so the adverts have loaded by the time the world stands.
    go->AddComponent<AdManager>()->Initiallize(false);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kReviveIndex, kReviveName, [] { Build(false); });
    SceneManager::RegisterScene(kPauseIndex, kPauseName, [] { Build(true); });
}

}  // namespace AdRewardPreview
