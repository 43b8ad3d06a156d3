#include "activities/MissionControl.h"

// The story director's bookkeeping: what the saves leave of the story when the world loads,
// the collectibles, the story gang's count, the delivery car's replacement and step 7's taxi.
// The cut scenes and the final mission are in MissionControlCutScenes.cpp.

#include <algorithm>
#include <string>

#include "activities/CrazyTaxi.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "director/MyPlayerPrefs.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "interface/UIManager.h"
#include "population/AIManager.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr int kLastStep = 8;            // "STRY" runs 0..8
constexpr int kGoalCollect = 3, kGoalBattery = 5;
constexpr std::size_t kDeliveryCar = 56;  // garage entries
constexpr std::size_t kTaxi = 62;
constexpr float kTaxiStrayDistance = 25.f;  // m from the taxi spawn point
constexpr int kTaxiWreckHealth = 30;        // below this the taxi is a wreck

void DestroyObject(const Ref<GameObject>& obj) {
    if (GameObject* o = obj.get()) Object::Destroy(o);
}

void SetInactive(const Ref<GameObject>& obj) {
    if (GameObject* o = obj.get()) o->SetActive(false);
}

void ShowMessage(const std::string& msg) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessage(msg);
}

const Prefab* GarageCar(std::size_t id) {
    const GameManager* gm = GameManager::Instance();
    if (!gm || id >= gm->garageCars.size()) return nullptr;
    return gm->garageCars[id];
}

}  // namespace

void MissionControl::Declare(Declarations<MissionControl>& d) {
    d.Method("CarMissionComplete", &MissionControl::CarMissionComplete);
    d.Method("PickUP", &MissionControl::PickUP);
    d.Method("GangstaKilled", &MissionControl::GangstaKilled);
    d.Method("StartCutScene", &MissionControl::StartCutScene);
    d.Method("EndCutScene", &MissionControl::EndCutScene);
    d.Method("StartFinalMission", &MissionControl::StartFinalMission);
    d.Method("EnablePoliceAlarms", &MissionControl::EnablePoliceAlarms);
    d.Method("PoliceDefeated", &MissionControl::PoliceDefeated);
    d.Method("UnlockRichie", &MissionControl::UnlockRichie);
}

// ---- loading ---------------------------------------------------------------------------------

void MissionControl::Awake() {
    Mission* giver = missions.empty() ? nullptr : missions.front().get();
    int step = PlayerPrefs::GetInt(MyPlayerPrefs::Story, 0);
    if (step < 0 || step > kLastStep) {
        Debug::LogErrorF("MissionControl: stored story step ", step, " is not 0..", kLastStep, "; kept within");
        step = std::clamp(step, 0, kLastStep);
    }
    if (giver) giver->currDlg = step;
    const bool storyOver = PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0) == 1;
    if (step > 0) {
        // Destroy takes effect at frame end: switch the intro's trigger off first, so a body
        // standing in it on the first frame does not start the intro.
        SetInactive(cutSceneTrigger);
        DestroyObject(CutScene1);
        DestroyObject(cutSceneTrigger);
        // The scene holds the giver hidden until the intro has run.
        if (giver && !storyOver) giver->gameObject()->SetActive(true);
    }
    if (!storyOver) return;
    // The story is over and never runs again: the second hero's door just opens.
    if (GameObject* door = RichieDoor.get()) door->SetTag("HDoor");
    for (const Ref<GameObject>* obj : {&CutScene1, &CutScene2, &CutScene3, &cutSceneTrigger, &prisonMike, &jailDoor}) {
        DestroyObject(*obj);
    }
    if (giver) Object::Destroy(giver->gameObject());
}

// ---- pickups, the gang and the delivery car --------------------------------------------------

void MissionControl::CarMissionComplete() {
    if (Mission* giver = missions.empty() ? nullptr : missions.front().get()) giver->CarDelivered();
}

void MissionControl::PickUP() {
    Mission* giver = missions.empty() ? nullptr : missions.front().get();
    UIManager* ui = UIManager::Instance();
    if (currGoal == kGoalBattery) {
        ShowMessage(Mission::kMissionComplete);
        if (giver) ++giver->currDlg;
    }
    if (currGoal == kGoalCollect) {
        ++pickedUpCount;
        if (pickedUpCount >= kCollectibles) {
            if (giver) giver->ObjectsCollected();
            pickedUpCount = 0;
            if (ui) ui->UpdateMissionCounter("");
        } else if (ui) {
            ui->UpdateMissionCounter(std::to_string(pickedUpCount) + kCollected);
        }
    }
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->golfHit);
}

void MissionControl::GangstaKilled() {
    // A death with nobody counted (the gang was never alerted) leaves the count at 0.
    const int before = aliveGangstas;
    aliveGangstas = std::max(0, before - 1);
    if (before != 1) return;
    if (Mission* giver = missions.empty() ? nullptr : missions.front().get()) ++giver->currDlg;
    AudioManager* bank = AudioManager::Instance();
    if (AudioSource* music = bank ? bank->gangMusic.get() : nullptr) music->loop = false;
    ShowMessage(Mission::kMissionComplete);
    Debug::Log("All Killed");
}

GameObject* MissionControl::ReplaceDeliveryCar() {
    const Prefab* tpl = GarageCar(kDeliveryCar);
    const Transform* at = kirilCarLocation.get();
    if (!tpl || !at) {
        Debug::LogError("MissionControl: no delivery car or no place for it; the car is not replaced");
        return nullptr;
    }
    GameObject* car = Instantiate(*tpl, at->position(), at->rotation());
    VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
    if (!vp) {
        Debug::LogError("MissionControl: the delivery car template has no VehicleParent");
        return car;
    }
    vp->carToDeliver = true;
    return car;
}

void MissionControl::ReplaceTaxiIfLost() {
    const AIManager* crowd = AIManager::Instance();
    const Transform* spawn = crowd ? crowd->taxiSpawnPoint.get() : nullptr;
    if (!spawn) {
        Debug::LogError("MissionControl: no taxi spawn point; the taxi is not checked");
        return;
    }
    CrazyTaxi* job = GameManager::Instance() ? GameManager::Instance()->crazyTaxi.get() : nullptr;
    if (!job) {
        Debug::LogError("MissionControl: no taxi job in the scene; the taxi is not checked");
        return;
    }
    if (const Rigidbody* taxi = job->taxiRB.get()) {
        const VehicleParent* vp = taxi->gameObject()->GetComponentInParent<VehicleParent>();
        const bool strayed = Vector3::Distance(taxi->position(), spawn->position()) > kTaxiStrayDistance;
        const bool wrecked = vp && vp->carHealth < kTaxiWreckHealth;
        if (!strayed && !wrecked) return;
    }
    const Prefab* tpl = GarageCar(kTaxi);
    if (!tpl) {
        Debug::LogError("MissionControl: no taxi template; the taxi is not replaced");
        return;
    }
    GameObject* car = Instantiate(*tpl, spawn->position(), spawn->rotation());
    // The new taxi is the job's from now on, so the next visit finds it at the spawn point
    // and makes no other.
    job->taxiRB = car ? car->GetComponent<Rigidbody>() : nullptr;
}
