#include "activities/MissionControl.h"

// The story's cut scenes and the final mission. Each cut scene hides the on-foot controls,
// the crosshairs and the player's body while it plays and gives them back at its end, 2 m
// along world -X from where the body stood. The intro (goal 0) flies over the city at 0.54 of
// the day for up to 120 s and ends on the giver with the waypoint on him; until the first
// visit its trigger replays it. The jail (after goal 9's talk) and the finale at the second
// hero's house (goal 11) run 37 s with the police station's alarms at 24.3 s; the jail's end
// opens the final mission, the finale's end unlocks the second hero.

#include "director/FxManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

constexpr float kIntroTimeOfDay = 0.54f;
constexpr float kIntroLength = 120.f;                  // s, unless skipped
constexpr Vector3 kStepAside = {-2.f, 0.f, 0.f};       // where the body comes back, world
constexpr float kSceneLength = 37.f;                   // s: the jail and the finale, unless skipped
constexpr float kAlarmsAt = 24.3f;                     // s into either
constexpr int kGoalGoHome = 11;                        // go to the second hero's house
// The second hero's home: his roof terrace, looking over the street.
constexpr Vector3 kSecondHeroHome = {-242.0449f, 4.867633f, -352.5861f};
constexpr float kSecondHeroHomeYaw = 138.869f;

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.get()) o->SetActive(active);
}

// The HUD's crosshairs hang under one group, the dot's parent.
void ShowCrosshairs(UIManager* ui, bool show) {
    const GameObject* dot = ui ? ui->ch_dot.get() : nullptr;
    if (Transform* group = dot ? dot->transform()->parent() : nullptr) group->gameObject()->SetActive(show);
}

GameObject* PlayerBody() {
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// The giver's animated body (its own object under him), hidden for the jail scene.
GameObject* GiverBody(const std::vector<Ref<Mission>>& missions) {
    const Mission* giver = missions.empty() ? nullptr : missions.front().get();
    const Animator* talker = giver ? giver->TalkerAnim.get() : nullptr;
    return talker ? talker->gameObject() : nullptr;
}

}  // namespace

void MissionControl::StartCutScene() {
    // One at a time: a second start would hide what the first one's end gives back and
    // schedule a second end.
    if (playingCutScene_) return;
    SetActive(prisonMike, false);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowFpsUI(false);
    ShowCrosshairs(ui, false);
    if (GameObject* body = PlayerBody()) body->SetActive(false);
    playingCutScene_ = true;

    if (currGoal <= 0) {
        if (FxManager* fx = FxManager::Instance()) fx->SetTimeOfDay(kIntroTimeOfDay);
        SetActive(CutScene1, true);
        SetActive(cutSceneTrigger, false);
        Invoke(&MissionControl::EndCutScene, kIntroLength);
        return;
    }
    if (currGoal == kGoalGoHome) {
        // The finale at the second hero's house.
        SetActive(CutScene3, true);
        if (Transform* house = richieHouseTrigger.get()) house->gameObject()->SetActive(false);
        if (ui) ui->ShowMissionStatus(false);
    } else {
        // The jail: Mike broken out of his cell while Kiril's yard falls quiet.
        SetActive(CutScene2, true);
        SetActive(jailDoor, false);
        SetActive(slavMusic, false);
        SetActive(kirilPs, false);
        if (GameObject* talker = GiverBody(missions)) talker->SetActive(false);
    }
    Invoke(&MissionControl::EnablePoliceAlarms, kAlarmsAt);
    Invoke(&MissionControl::EndCutScene, kSceneLength);
}

void MissionControl::EndCutScene() {
    CancelInvoke(&MissionControl::EndCutScene);
    // A second end (the skip tapped as the clock runs out) must not move the body again.
    if (!playingCutScene_) return;
    playingCutScene_ = false;
    UIManager* ui = UIManager::Instance();
    Mission* giver = missions.empty() ? nullptr : missions.front().get();

    if (currGoal <= 0) {
        if (ui && giver) ui->PlaceMarkerOnWorld(giver->transform()->position());
        SetActive(prisonMike, true);
        SetActive(jailDoor, true);
        if (giver) giver->gameObject()->SetActive(true);
        SetActive(cutSceneTrigger, true);
        SetActive(slavMusic, true);
        SetActive(CutScene1, false);
        if (ui) {
            if (Text* goal = ui->missionText.get(); goal && currGoal >= 0 && currGoal < static_cast<int>(missionGoals.size())) {
                goal->SetText(missionGoals[static_cast<std::size_t>(currGoal)]);
            }
            ui->ShowMissionStatus(true);
        }
    } else if (currGoal == kGoalGoHome) {
        SetActive(CutScene3, false);
        if (ui) ui->ShowMessage(Mission::kMissionComplete);
        UnlockRichie();
    } else {
        SetActive(CutScene2, false);
        SetActive(prisonMike, false);
        SetActive(jailDoor, false);
        // Kiril has had his last word: the body comes back inside his reach, which would open
        // the goal-9 talk (and the jail after it) all over again.
        if (Collider* reach = giver ? giver->GetComponent<Collider>() : nullptr) reach->SetEnabled(false);
        StartFinalMission();
        SetActive(kirilPs, true);
        if (GameObject* talker = GiverBody(missions)) talker->SetActive(true);
        if (ui) ui->ShowMissionStatus(true);
    }

    if (ui) ui->ShowFpsUI(true);
    ShowCrosshairs(ui, true);
    if (GameObject* body = PlayerBody()) {
        body->transform()->SetPosition(body->transform()->position() + kStepAside);
        body->SetActive(true);
    }
}

// ---- the final mission -----------------------------------------------------------------------
// Mike is out: the player switches to the second hero, who stands on his roof terrace with
// every police car in town after him; once they are shaken off he walks in at his own door.

void MissionControl::StartFinalMission() {
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableRichieButton();
        ui->ShowVrelSelection();
    }
    GameManager* gm = GameManager::Instance();
    Transform* point = gm && gm->vrelPositions.size() > 1 ? gm->vrelPositions[1].get() : nullptr;
    if (!point) {
        Debug::LogError("MissionControl: no standing point for the second hero; it stays where it was");
        return;
    }
    point->SetPosition(kSecondHeroHome);
    point->SetEulerAngles({0.f, kSecondHeroHomeYaw, 0.f});
}

void MissionControl::EnablePoliceAlarms() { SetActive(policeDepLights, true); }

void MissionControl::PoliceDefeated() {
    currGoal = kGoalGoHome;
    UIManager* ui = UIManager::Instance();
    if (ui) {
        if (Text* goal = ui->missionText.get(); goal && currGoal < static_cast<int>(missionGoals.size())) {
            goal->SetText(missionGoals[static_cast<std::size_t>(currGoal)]);
        }
        ui->ShowMissionStatus(true);
    }
    Transform* house = richieHouseTrigger.get();
    if (!house) {
        Debug::LogError("MissionControl: no house trigger; the finale cannot start");
        return;
    }
    if (ui) ui->PlaceMarkerOnWorld(house->position());
    house->gameObject()->SetActive(true);
}

void MissionControl::UnlockRichie() {
    // Written at once, not with the next save: the second hero is won for good.
    PlayerPrefs::SetInt(MyPlayerPrefs::Heros, 1);
    if (!PlayerPrefs::Save()) Debug::LogError("MissionControl: the second hero's unlock could not be written yet");
    if (Transform* house = richieHouseTrigger.get()) house->gameObject()->SetActive(false);
    if (GameObject* door = RichieDoor.get()) door->SetTag("HDoor");
    ++currGoal;
}
