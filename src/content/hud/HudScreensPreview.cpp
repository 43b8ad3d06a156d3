/*
 * Registers two scenes whose builder creates one HudScreensStager, marks it to outlive scene loads
 * and then loads the world over itself. The stager waits until the game manager, the player and
 * the UI manager exist, lets the world settle, and then either leaves the hero at the bed or steps
 * the HUD through numbered moments. Its clock runs on unscaled time and restarts once when the
 * staging begins. The moments build on each other: a later one closes what an earlier one opened,
 * so their order matters.
 */
#include "content/hud/HudScreensPreview.h"

#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"

namespace {

// The first bed's porch: the bed lies along the house wall to the west of the spot.
constexpr float kFacingBed = -110.f;

// A page number outside the list hides the pages that exist, yet is still stored, so callers pass
// a valid index. Storing it keeps the UI manager's own page position in step with what is shown.
void ShowPage(UIManager& ui, int page) {
    for (std::size_t i = 0; i < ui.tutPages.size(); ++i) {
        if (GameObject* p = ui.tutPages[i].get()) p->SetActive(static_cast<int>(i) == page);
    }
    ui.pgid = page;
}

}  // namespace

void HudScreensStager::Update() {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!p || !ui) return;
    // Unscaled time keeps the moments coming whatever the time scale is. Nothing is counted before
    // the player and the UI manager exist, because of the return above.
    waited_ += Time::unscaledDeltaTime();
    if (!ready_) {
        if (sleepSpot) {
            // Repeated in each frame of the settling time, so whatever moves the hero meanwhile is
            // overruled until the staging begins.
            p->transform()->SetPosition(WorldLayout::kSleepSpots[0] + Vector3(0.8f, 0.f, 0.6f));
            p->transform()->SetRotation(Quaternion::Euler(0.f, kFacingBed, 0.f));
            if (FxManager* fx = FxManager::Instance(); fx && fx->look) fx->look->SetPitchYaw(18.f, kFacingBed);
        }
        if (waited_ < HudScreensPreview::kSettle) return;
        ready_ = true;
        // Zeroed so that moment 0 gets its full hold; with the settling time left in, the count
        // would begin at 2 / 1.5, which is moment 1.
        waited_ = 0.f;
        Debug::LogF("HUD preview staged at frame ", Time::frameCount());
        ui->ShowTutorial(sleepSpot ? false : true);
        return;
    }
    if (sleepSpot) return;
    // For example 3.2 s / 1.5 s gives 2.13, so moment 2. moment_ starts at -1, which makes moment
    // 0 count as a change, and from 12 s on the number is 8 or more and nothing further is staged.
    const int moment = static_cast<int>(waited_ / HudScreensPreview::kHold);
    if (moment != moment_ && moment <= 7) {
        moment_ = moment;
        Stage(moment);
    }
}

// Update has already checked the UI manager in the same frame, so this must not be called from a
// place without that check.
void HudScreensStager::Stage(int moment) {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    Animator* a = ui->anim.get();
    switch (moment) {
        case 0:
            ShowPage(*ui, 2);
            break;
        case 1:
            ui->ShowTutorial(false);
            ui->PauseGame();
            break;
        case 2:
            ui->ResumeGame();
            ui->dialogues = {"Took you long enough! The boss wants his car back from the harbour before sunset.",
                             "Don't scratch it."};
            // Goes back to 0 together with the new list, since an index left from a longer talk
            // could lie past these two lines.
            ui->currDlg = 0;
            ui->ShowDialogue(true);
            if (Text* t = ui->missionText.get()) t->SetText("Bring the car back from the harbour");
            ui->UpdateMissionCounter("02:45");
            if (a) a->SetBool("MS", true);
            break;
        case 3:
            ui->ShowDialogue(false);
            if (a) a->SetBool("MS", false);
            ui->EnableRichieButton();
            ui->ChangeVrelUI(0);
            // HeroPickerBacking reads this flag in its LateUpdate and brings up the backing behind
            // the heroes.
            ui->showingChars = true;
            for (const Ref<Transform>& t : ui->otherChars) {
                if (Transform* b = t.get()) b->gameObject()->SetActive(true);
            }
            break;
        case 4:
            ui->showingChars = false;
            if (a) a->SetBool("ShowMob", true);
            break;
        case 5:
            if (a) a->SetBool("ShowMob", false);
            // Moment 6 has no case of its own, so what follows the damage plays on for two holds,
            // from 7.5 s to 10.5 s.
            if (PlayerController* p = gm ? gm->player.get() : nullptr) p->TakeDamage(1000);
            break;
        case 7:
            // The stunt mode's help card, over what is left of the scene.
            ui->GameOver(false);
            if (GameObject* help = ui->stuntHelp.get()) help->SetActive(true);
            break;
        default:
            break;
    }
}

namespace HudScreensPreview {
namespace {

void Build(bool sleepSpot) {
    GameObject* go = GameObject::Create("HUD Screens Stager");
    // The flag is set through the initialiser because Update branches on it from its first run.
    go->AddComponent<HudScreensStager>([sleepSpot](HudScreensStager& s) { s.sleepSpot = sleepSpot; });
    // Has to come before the load, which would otherwise destroy the stager along with the scene
    // it was made in.
    Object::DontDestroyOnLoad(go);
    SceneManager::LoadScene(WorldScene::kName);
}

}  // namespace

void Register() {
    SceneManager::RegisterScene(kScreensIndex, kScreensName, [] { Build(false); });
    SceneManager::RegisterScene(kSleepIndex, kSleepName, [] { Build(true); });
}

}  // namespace HudScreensPreview
