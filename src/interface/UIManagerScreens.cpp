#include "interface/UIManager.h"

// The screens that frame play: pause, game over, the tutorial, the mini-game and sleep
// prompts, the hero buttons and stunt mode.

#include <algorithm>
#include <array>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "director/ProgressManager.h"
#include "interface/HudActions.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "services/AdManager.h"

namespace {

constexpr float kMiniGameReach = 15.f;  // metres from the player to a mini-game object
constexpr float kSleepReach = 3.f;
constexpr float kRestartDelay = 0.1f;       // s of running world before the reload
constexpr float kHeroButtonsBack = 0.16f;   // s for the other heroes' buttons to slide home
constexpr int kGoToRichiesGoal = 11;        // the story goal that holds the heroes as they are
constexpr std::array<Vector3, 2> kSleepSpots = {{{228.f, 2.f, 167.f}, {-241.25f, 2.f, -524.5f}}};

// The two heroes not being played, in the order their buttons slide out.
constexpr std::array<std::array<int, 2>, 3> kOtherHeroes = {{{1, 2}, {2, 0}, {0, 1}}};

void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.get()) g->SetActive(show);
}

}  // namespace

// --- Pause and game over ------------------------------------------------------------------

void UIManager::PauseGame() {
    if (Animator* a = anim.get()) a->SetBool("Pause", true);
    Time::SetTimeScale(0.f);
    if (GameManager* gm = GameManager::Instance()) gm->BlurCams(true);
    if (AdManager* ads = AdManager::Instance()) ads->ShowBannerBottom();
}

void UIManager::ResumeGame() {
    if (Animator* a = anim.get()) a->SetBool("Pause", false);
    Time::SetTimeScale(1.f);
    // A running slow-motion power takes its own time scale back.
    if (FxManager* fx = FxManager::Instance(); fx && fx->IsSlowMo) fx->SLowMo(fx->slowMoScale);
    if (GameManager* gm = GameManager::Instance()) gm->BlurCams(false);
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerBottom();
}

void UIManager::GoToMenu() {
    Time::SetTimeScale(1.f);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->LoadMenuScene();
    // The menu shows the first hero's look.
    GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->player.get() : nullptr) p->BecomeJack();
    if (AdManager* ads = AdManager::Instance()) ads->HideBannerBottom();
}

void UIManager::Restart() {
    // The reload is scheduled in scaled time: from the pause screen (time scale 0) it would
    // never come, so the world runs again first.
    Time::SetTimeScale(1.f);
    if (ProgressManager* pm = ProgressManager::Instance()) pm->Invoke("Restart", kRestartDelay);
}

void UIManager::GameOver(bool show) {
    if (Animator* a = anim.get()) a->SetBool("GameOver", show);
    if (show && !gameOverMsgs.empty()) {
        if (Text* t = gameOverTxt.get()) {
            t->SetText(gameOverMsgs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(gameOverMsgs.size())))]);
        }
    }
}

void UIManager::TryRevive() {
    // Gift 4: when the video has run to its end the wrapper stands the player up and hides
    // this screen.
    if (AdManager* ads = AdManager::Instance()) ads->ShowRewardedVideo(4);
}

// --- Tutorial -----------------------------------------------------------------------------

void UIManager::ShowTutorial(bool show) { Show(Tutorial, show); }

void UIManager::NavTutorial(int next) {
    const int pages = static_cast<int>(tutPages.size());
    if (pages == 0) return;
    if (pgid >= 0 && pgid < pages) Show(tutPages[static_cast<std::size_t>(pgid)], false);
    pgid = std::clamp(pgid + next, 0, pages - 1);
    Show(tutPages[static_cast<std::size_t>(pgid)], true);
}

// --- Mini-game and sleep prompts ----------------------------------------------------------

void UIManager::CheckNearMiniGame() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->player || gm->InTheCar) return;

    GameObject* near =
        HudActions::FirstWithin(MiniGames, kMiniGameReach, [gm](Vector3 p) { return gm->DistanceFromPlayer(p); });
    if (near) {
        currentMiniGame = near;
        const bool wanted = gm->wantedLevel > 0;
        Show(wanted_msg, wanted);
        Show(PlayMG_Btn, !wanted);
    } else {
        Show(wanted_msg, false);
        Show(PlayMG_Btn, false);
    }

    if (gm->IsSwitching) return;
    bool bed = false;
    for (Vector3 spot : kSleepSpots) bed = bed || gm->DistanceFromPlayer(spot) < kSleepReach;
    Show(sleepBtn, bed);
}

void UIManager::StartMiniGame(bool start) {
    Show(currentMiniGame, start);
    const GameManager* gm = GameManager::Instance();
    if (PlayerController* p = gm ? gm->player.get() : nullptr) p->gameObject()->SetActive(!start);
    HideUI(start ? 0.f : 1.f);
    const AudioManager* sounds = AudioManager::Instance();
    if (AudioSource* day = sounds ? sounds->dayAmb.get() : nullptr) day->gameObject()->SetActive(!start);
}

void UIManager::GoToSleep() {
    if (GameManager* gm = GameManager::Instance()) gm->StartCoroutine("StartSleepScene");
}

// --- Heroes -------------------------------------------------------------------------------

void UIManager::SwitchVrel(int vrelID) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->wantedLevel != 0) {
        ShowOtherMessage("Reduce Wanted Level First!");
        return;
    }
    const PlayerController* p = gm->player.get();
    if (!p || !p->isActiveAndEnabled()) {
        ShowOtherMessage("Can't Switch Right Now!");
        return;
    }
    if (const MissionControl* story = MissionControl::Control(); story && story->currGoal == kGoToRichiesGoal) {
        ShowOtherMessage("Go To Richie's House!");
        return;
    }
    if (!showingChars || gm->IsSwitching) {
        ShowVrelSelection();
        return;
    }
    ChangeVrelUI(vrelID);
    showingChars = false;
    Show(driveButton, false);
    Show(sleepBtn, false);
    gm->SwitchVrel(vrelID);
    Invoke("DisableOtherChars", kHeroButtonsBack);
}

void UIManager::ShowVrelSelection() {
    showingChars = true;
    for (const Ref<Transform>& b : otherChars) {
        if (Transform* t = b.get()) t->gameObject()->SetActive(true);
    }
}

std::string UIManager::HeroName() const {
    const ProgressManager* pm = ProgressManager::Instance();
    return pm && pm->selectedCharacter != 0 ? "Richie" : "Jack";
}

void UIManager::ChangeVrelUI(int vrelID) {
    if (vrelID >= 0 && vrelID < static_cast<int>(charButtons.size())) {
        if (Transform* b = charButtons[static_cast<std::size_t>(vrelID)].get()) b->SetAsLastSibling();
    }
    if (vrelID >= 0 && vrelID < static_cast<int>(kOtherHeroes.size()) && charButtons.size() >= 3) {
        otherChars.resize(2);
        for (int i = 0; i < 2; ++i) otherChars[i] = charButtons[kOtherHeroes[vrelID][i]];
    }
    if (Text* t = policeStatusTxt.get()) t->SetText(HeroName());
}

void UIManager::DisableOtherChars() {
    for (const Ref<Transform>& b : otherChars) {
        if (Transform* t = b.get()) t->gameObject()->SetActive(false);
    }
}

void UIManager::ShowVrelName() {
    if (!ProgressManager::Instance()) return;
    if (Text* t = policeStatusTxt.get()) t->SetText(HeroName());
}

void UIManager::EnableRichieButton() {
    Image* img = RichieBtn.get();
    if (!img) return;
    if (Button* b = img->GetComponent<Button>()) b->SetEnabled(true);
    img->SetColor(Color::white);
}

// --- Stunt mode ---------------------------------------------------------------------------

void UIManager::HideStuntHelp() {
    Show(stuntHelp, false);
    Time::SetTimeScale(1.f);
}

void UIManager::ActivateStuntMode() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    Image* button = stuntImg.get();
    Text* score = stuntScoreText.get();
    if (gm->ActivateStunts()) {
        if (button) button->SetSprite(stuntOn);
        if (score) score->SetText("Score: 0");
        // The first time ever, the stunt help explains the mode with the game held still.
        if (PlayerPrefs::GetInt(MyPlayerPrefs::FirstStunt, 1) == 1) {
            Show(stuntHelp, true);
            PlayerPrefs::SetInt(MyPlayerPrefs::FirstStunt, 0);
            Time::SetTimeScale(0.f);
        }
    } else {
        if (button) button->SetSprite(stuntOff);
        if (score) score->SetText("");
    }
}
