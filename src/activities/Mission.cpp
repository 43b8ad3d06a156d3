/*
 * Moves the story with two numbers: currDlg, the step held here, and MissionControl's currGoal,
 * which a visit sets to one more than the step (step 2 arms goal 3). OnTriggerEnter arms the step
 * through CheckMission first and then opens the conversation currDlg points at. The completions
 * move currDlg on, so the following visit arms the next step. Update reads only the goal, to
 * decide whether the props move.
 */
#include "activities/Mission.h"

// The giver's side of the story: a visit (his trigger), arming each step by the saved step
// number, the completions he keeps (delivery, race, money, collectibles) and the props that
// bob while something is to be collected.

#include <cmath>
#include <string>

#include "activities/MissionControl.h"
#include "activities/RaceManager.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "interface/UIManager.h"

namespace {

// Goals each step arms (see MissionControl.h).
constexpr int kGoalDeliver = 1, kGoalRace = 2, kGoalCollect = 3, kGoalMoney = 4, kGoalBattery = 5,
              kGoalGang = 6, kGoalPhoto = 7, kGoalTaxi = 8, kGoalLastTalk = 9;
constexpr float kCheckForMoneyDelay = 1.f;  // s after step 3's first visit
constexpr float kRewardDelay = 3.f;         // s after the race is won
constexpr int kRaceReward = 500;
constexpr float kBobHeight = 0.3f;   // m either side of the start position
constexpr float kSpinRate = 30.f;    // degrees a second about world up

void SetActive(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.get()) o->SetActive(active);
}

void ShowMessage(const std::string& msg) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessage(msg);
}

void SetGoal(int goal) {
    if (MissionControl* story = MissionControl::Control()) story->currGoal = goal;
}

// Without a MissionControl the goal reads 0, which matches no step's goal, so the props stay
// still.
int Goal() {
    const MissionControl* story = MissionControl::Control();
    return story ? story->currGoal : 0;
}

}  // namespace

void Mission::Declare(Declarations<Mission>& d) {
    d.Method("CheckMission", &Mission::CheckMission);
    d.Method("CheckForMoney", &Mission::CheckForMoney);
    d.Method("SpawnCarDeliveryMission", &Mission::SpawnCarDeliveryMission);
    d.Method("CarDelivered", &Mission::CarDelivered);
    d.Method("StartRace", &Mission::StartRace);
    d.Method("EndRace", &Mission::EndRace);
    d.Method("GiveReward", &Mission::GiveReward);
    d.Method("ObjectsCollected", &Mission::ObjectsCollected);
}

void Mission::Awake() {
    dy.clear();
    for (const Ref<Transform>& d : devices) {
        const Transform* t = d.get();
        // An empty entry still gets a position, so that dy[i] keeps belonging to devices[i].
        dy.push_back(t ? t->position() : Vector3::zero);
    }
}

// ---- a visit ---------------------------------------------------------------------------------

void Mission::OnTriggerEnter(Collider& other) {
    // Other bodies entering the volume are ignored, and a wanted player is turned away before
    // CheckMission, so such a visit arms nothing.
    if (!other.gameObject()->CompareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->wantedLevel > 0) {
        std::string msg = kReduceWanted;
        for (int i = 0; i < gm->wantedLevel; ++i) msg += kStar;
        if (UIManager* ui = UIManager::Instance()) ui->ShowOtherMessage(msg);
        return;
    }
    CheckMission();
    // Read after arming: a payment in step 3 already shows step 4's talk.
    if (currDlg < 0 || currDlg >= static_cast<int>(AllDialogues.size())) {
        Debug::LogErrorF("Mission: no conversation for step ", currDlg, " of ", AllDialogues.size());
        return;
    }
    if (gm) gm->StartCutSceneCam(true, camtarget.get(), AllDialogues[static_cast<std::size_t>(currDlg)].dialogue);
}

// A step is armed again on each visit until a completion moves currDlg, so the cases must stand
// repeating. Only case 3 can move the step itself, by taking the payment.
void Mission::CheckMission() {
    MissionControl* story = MissionControl::Control();
    switch (currDlg) {
    case 0:
        if (story) SetActive(story->cutSceneTrigger, false);
        SetGoal(kGoalDeliver);
        SpawnCarDeliveryMission();
        break;
    case 1:
        SetGoal(kGoalRace);
        SetActive(carMission, false);
        break;
    case 2:
        SetGoal(kGoalCollect);
        SetActive(objectCollectMission, true);
        if (UIManager* ui = UIManager::Instance()) ui->UpdateMissionCounter(std::string("0") + MissionControl::kCollected);
        break;
    case 3:
        // Paying takes two visits: the first sets the goal and, a second later, CheckForMoney sets
        // checkMoney; a later visit then tries to pay. The flag stays set when the money falls
        // short, so the next visit tries again.
        if (!checkMoney) {
            // After a reload the goal still reads 0 here; the status then says what to bring.
            SetGoal(kGoalMoney);
            Invoke(&Mission::CheckForMoney, kCheckForMoneyDelay);
            break;
        }
        // From step 3 and goal 4, TakeMoney has already moved them to 4 and 5; the lines below set
        // the same values and switch the battery on in this visit, without waiting for case 4.
        if (TakeMoney(missionMoney)) {
            SetGoal(kGoalBattery);
            SetActive(batteryCollectMission, true);
            currDlg = 4;
        }
        break;
    case 4:
        SetGoal(kGoalBattery);
        SetActive(batteryCollectMission, true);
        break;
    case 5:
        SetGoal(kGoalGang);
        SetActive(gangMission1, true);
        break;
    case 6:
        SetGoal(kGoalPhoto);
        if (story) story->photoObj = jailNumber;
        break;
    case 7:
        SetGoal(kGoalTaxi);
        // Runs on every visit during this step; a taxi still near its spawn point and not wrecked
        // is left as it is.
        if (story) story->ReplaceTaxiIfLost();
        break;
    case 8:
        SetGoal(kGoalLastTalk);
        break;
    default:
        Debug::LogErrorF("Mission: no step ", currDlg, " to arm");
        break;
    }
}

void Mission::CheckForMoney() { checkMoney = true; }

void Mission::SpawnCarDeliveryMission() { SetActive(carMission, true); }

// ---- completions -----------------------------------------------------------------------------

bool Mission::TakeMoney(int money) {
    Bank* bank = Bank::Instance();
    // The exact price is enough: with a price of 3000, a balance of 3000 pays and leaves 0, while
    // 2999 returns false before anything has changed.
    if (!bank || bank->MyMoney < money) return false;
    bank->DeductMoney(money);
    ++currDlg;
    if (MissionControl* story = MissionControl::Control()) ++story->currGoal;
    ShowMessage(kMissionComplete);
    return true;
}

void Mission::CarDelivered() {
    currDlg = 1;
    // Only the first child goes off here; the rest of carMission stays until the next visit arms
    // step 1 and switches the whole object off. The child count is checked because GetChild(0)
    // needs a child to return.
    if (GameObject* car = carMission.get(); car && car->transform()->childCount() > 0) {
        car->transform()->GetChild(0)->gameObject()->SetActive(false);
    }
    ShowMessage(kMissionComplete);
}

void Mission::StartRace(int raceId) {
    // The range is tested before the entry is read, so a bad id never indexes the list; an empty
    // entry is refused as well.
    if (raceId < 0 || raceId >= static_cast<int>(races.size()) || !races[static_cast<std::size_t>(raceId)]) {
        Debug::LogErrorF("Mission: no race ", raceId, " of ", races.size(), " to start");
        return;
    }
    RaceManager* race = races[static_cast<std::size_t>(raceId)].get();
    race->gameObject()->SetActive(true);
    race->StartCountDown();
}

void Mission::EndRace() {
    // Only the step moves here. The goal stays at the race until the next visit arms step 2 and
    // sets it to 3.
    ++currDlg;
    ShowMessage(kMissionComplete);
    Invoke(&Mission::GiveReward, kRewardDelay);
}

void Mission::GiveReward() {
    if (Bank* bank = Bank::Instance()) bank->CollectMoney(kRaceReward);
}

void Mission::ObjectsCollected() {
    SetActive(objectCollectMission, false);
    // Sets step and goal together without waiting for a visit. With the goal at 4, Update stops
    // moving the props at once.
    currDlg = 3;
    SetGoal(kGoalMoney);
    ShowMessage(kMissionComplete);
}

// ---- the bobbing props -----------------------------------------------------------------------

void Mission::Update() {
    const int goal = Goal();
    if (goal != kGoalCollect && goal != kGoalBattery) return;
    const float dt = Time::deltaTime();
    // The phase is in seconds but sin takes it as radians, so one bob lasts about 6.28 s; at fy
    // 1.57 the lift is the full 0.3 m.
    const float lift = std::sin(fy) * kBobHeight;
    for (std::size_t i = 0; i < devices.size() && i < dy.size(); ++i) {
        Transform* t = devices[i].get();
        if (!t) continue;
        // Placed from the stored start height and not from the current position, so the lifts do
        // not add up and the prop cannot drift.
        t->SetPosition(dy[i] + Vector3::up * lift);
        t->Rotate(Vector3::up, kSpinRate * dt, Space::World);
    }
    // Advances only while the props move, so the bob resumes at the phase where it stopped.
    fy += dt;
}
