#include "interface/UIManager.h"

// What the story and the jobs show on the HUD: the dialogue box with its next button, the
// mission status with its goal and counter, the money paid for stunts and the taxi rider's
// countdown.

#include <string>

#include "activities/Mission.h"
#include "activities/MissionControl.h"
#include "activities/TaxiFx.h"
#include "interface/HudActions.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr int kStoryRaceGoal = 2;         // after this goal's talk the giver starts race 0
constexpr int kCutSceneGoal = 9;          // after this goal's talk the cut scene runs

// The first mission: the giver who talks in the dialogue box.
Mission* Giver() {
    const MissionControl* story = MissionControl::Control();
    if (!story || story->missions.empty()) return nullptr;
    return story->missions.front().get();
}

Animator* GiverAnimator() {
    const Mission* giver = Giver();
    return giver ? giver->TalkerAnim.get() : nullptr;
}

void SetText(const Ref<Text>& t, const std::string& s) {
    if (Text* text = t.get()) text->SetText(s);
}

std::string Seconds(int s) { return std::to_string(s) + "s"; }

// Stunt money in the taxi makes its passenger cheer.
void CheerInTheTaxi() {
    const GameManager* gm = GameManager::Instance();
    const MobileInputGet* car = gm ? gm->carToDrive.get() : nullptr;
    const VehicleParent* vp = car ? car->vp.get() : nullptr;
    const TaxiFx* fx = vp && vp->crazyTaxi ? vp->GetComponent<TaxiFx>() : nullptr;
    if (!fx) return;
    if (Animator* rider = fx->passenger.get()) rider->SetTrigger("Cheer");
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayRandomHappyCheer();
}

}  // namespace

// --- Dialogue and mission status ----------------------------------------------------------

void UIManager::ShowDialogue(bool show) {
    Animator* a = anim.get();
    if (a) a->SetBool("ShowDLG", show);
    ShowMissionStatus(false);
    if (show) {
        if (currDlg >= 0 && currDlg < static_cast<int>(dialogues.size())) {
            SetText(dlgText, dialogues[static_cast<std::size_t>(currDlg)]);
        } else {
            Debug::LogErrorF("UIManager: no dialogue line ", currDlg, " of ", dialogues.size());
        }
        if (Animator* talker = GiverAnimator()) talker->SetTrigger("Talk1");
    } else {
        currDlg = 0;
    }
    if (GameObject* b = driveButton.get(); b && b->activeInHierarchy()) b->SetActive(false);
}

void UIManager::NextDialouge() {
    ++currDlg;
    Animator* talker = GiverAnimator();
    if (currDlg < static_cast<int>(dialogues.size())) {
        SetText(dlgText, dialogues[static_cast<std::size_t>(currDlg)]);
        // A giver already in a gesture finishes it first.
        if (talker && talker->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
            talker->SetTrigger("Talk" + std::to_string(Random::Range(2, 5)));
        }
        return;
    }

    // The talk is over: back to the player's view with the goal on screen.
    ShowDialogue(false);
    GameManager* gm = GameManager::Instance();
    if (gm) gm->StartCutSceneCam(false, nullptr, {});
    MissionControl* story = MissionControl::Control();
    const int goal = story ? story->currGoal : -1;
    if (story && goal >= 0 && goal < static_cast<int>(story->missionGoals.size())) {
        SetText(missionText, story->missionGoals[static_cast<std::size_t>(goal)]);
    }
    ShowMissionStatus(true);
    if (talker) talker->SetTrigger("Idle");
    // The story's own steps, by name on the giver's and the story controller's objects.
    if (goal == kStoryRaceGoal) {
        if (Mission* giver = Giver()) giver->gameObject()->SendMessage("StartRace", 0);
    } else if (goal == kCutSceneGoal) {
        story->gameObject()->SendMessage("StartCutScene");
        ShowMissionStatus(false);
    }
}

void UIManager::ShowMissionStatus(bool show) {
    if (Animator* a = anim.get()) a->SetBool("MS", show);
}

void UIManager::UpdateMissionCounter(const std::string& s) {
    SetText(timerTxt, s);
    // The counter's chip (the text's backing) shows only with a count in it, so a goal with
    // nothing to count has no empty slot beside it.
    const Text* t = timerTxt.get();
    const Transform* chip = t ? t->transform()->parent() : nullptr;
    if (Image* back = chip ? chip->GetComponent<Image>() : nullptr) back->SetEnabled(!s.empty());
}

// --- Stunt money --------------------------------------------------------------------------

void UIManager::UpdateScore(const std::string& score, float currScore) {
    SetText(stuntScoreText, score);
    if (const int a = HudActions::StuntPay(currScore); a > 0) {
        if (AudioManager* sounds = AudioManager::Instance()) sounds->PlayGlobalAudio(sounds->cash);
        if (Bank* bank = Bank::Instance()) {
            bank->CollectMoney(a);
            ShowEarnedText(a);
            Flash();
        }
        CheerInTheTaxi();
    }
    lastScore = currScore;
}

// --- The taxi rider's countdown -----------------------------------------------------------

void UIManager::SetRiderTimerTxt(GameObject* txt, int time) {
    // One countdown at a time: a new rider's replaces the last one's.
    CancelInvoke("UpdateRiderTimer");
    riderTimerTxt = txt ? txt->GetComponent<Text>() : nullptr;
    riderTimer = time;
    SetText(riderTimerTxt, Seconds(riderTimer));
    InvokeRepeating("UpdateRiderTimer", 1.f, 1.f);
}

void UIManager::UpdateRiderTimer() {
    --riderTimer;
    SetText(riderTimerTxt, Seconds(riderTimer));
    if (riderTimer > 0) return;
    // The passenger gets out unhappy on the taxi holding the ride, even one the player has
    // left; a car with no ride (any other) is never called.
    if (TaxiFx* ride = TaxiFx::Riding()) ride->PlayGettingOutAnimation(false);
    if (GameManager* gm = GameManager::Instance()) gm->ActivateMarker(false);
    CancelInvoke("UpdateRiderTimer");
}
