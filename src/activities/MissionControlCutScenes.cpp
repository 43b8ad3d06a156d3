#include "activities/MissionControl.h"

// The story's cut scenes. Each hides the on-foot controls, the crosshairs and the player's
// body while it plays and gives them back at its end, 2 m along world -X from where the body
// stood. The intro (goal 0) flies over the city at 0.54 of the day for up to 120 s and ends on
// the giver with the waypoint on him; until the first visit its trigger replays it.

#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

constexpr float kIntroTimeOfDay = 0.54f;
constexpr float kIntroLength = 120.f;                  // s, unless skipped
constexpr Vector3 kStepAside = {-2.f, 0.f, 0.f};       // where the body comes back, world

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

}  // namespace

void MissionControl::StartCutScene() {
    if (currGoal > 0) {
        // The jail (goal 9) and finale (goal 11) cut scenes wait for their scenes and the final
        // mission; nothing is hidden, so the player keeps playing.
        Debug::LogF("MissionControl: no cut scene at goal ", currGoal, " yet");
        return;
    }
    SetActive(prisonMike, false);
    UIManager* ui = UIManager::Instance();
    if (ui) ui->ShowFpsUI(false);
    ShowCrosshairs(ui, false);
    if (GameObject* body = PlayerBody()) body->SetActive(false);
    playingCutScene_ = true;

    if (FxManager* fx = FxManager::Instance()) fx->SetTimeOfDay(kIntroTimeOfDay);
    SetActive(CutScene1, true);
    SetActive(cutSceneTrigger, false);
    Invoke(&MissionControl::EndCutScene, kIntroLength);
}

void MissionControl::EndCutScene() {
    CancelInvoke(&MissionControl::EndCutScene);
    // A second end (the skip tapped as the clock runs out) must not move the body again.
    if (!playingCutScene_) return;
    playingCutScene_ = false;
    UIManager* ui = UIManager::Instance();
    Mission* giver = missions.empty() ? nullptr : missions.front().get();

    if (ui && giver) ui->PlaceMarkerOnWorld(giver->transform()->position());
    SetActive(prisonMike, true);
    SetActive(jailDoor, true);
    if (giver) giver->gameObject()->SetActive(true);
    SetActive(cutSceneTrigger, true);
    SetActive(slavMusic, true);
    SetActive(CutScene1, false);
    if (ui) {
        if (Text* goal = ui->missionText.get(); goal && currGoal >= 0 && currGoal < static_cast<int>(missionGoals.size())) {
            goal->text = missionGoals[static_cast<std::size_t>(currGoal)];
        }
        ui->ShowMissionStatus(true);
    }

    if (ui) ui->ShowFpsUI(true);
    ShowCrosshairs(ui, true);
    if (GameObject* body = PlayerBody()) {
        body->transform()->SetPosition(body->transform()->position() + kStepAside);
        body->SetActive(true);
    }
}

// ---- the final mission -----------------------------------------------------------------------
// Switching to the second hero, shaking off the police and his house's cut scene come with
// the jail and finale cut scenes.

void MissionControl::StartFinalMission() {
    // The second hero's button and the hero selection open here with the final mission.
}

void MissionControl::EnablePoliceAlarms() { SetActive(policeDepLights, true); }

void MissionControl::PoliceDefeated() {
    // Goal 11 and the waypoint to the house come with the final mission.
}

void MissionControl::UnlockRichie() {
    // "HEROS" 1 and the second hero's door come with the finale cut scene.
}
