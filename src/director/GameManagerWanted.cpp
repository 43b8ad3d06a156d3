#include "director/GameManager.h"

// The wanted level: strikes gathered against the table, one star and its wave of police at a
// time, the escape restarted by every crime, the climb to five stars at the military base,
// the arrest sequence and the game over. The police manager decides escape and arrest.
//
// Sections: the wave table; strikes and stars; the climb; the arrest; the game over.

#include <algorithm>
#include <array>
#include <cmath>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/Bank.h"
#include "director/FxManager.h"
#include "director/MySceneManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "population/AIManager.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"

namespace {

// ---- the wave table ---------------------------------------------------------------------------

// What a new star sends, in this order: officers on foot, police cars, chasing helicopters,
// big police cars, then the chase music.
struct Wave {
    int officers, popoLevel, cars, helis, bigCars;
    bool chaseMusic;
};
constexpr std::array<Wave, GameManager::kMaxWantedLevel> kWaves = {{
    {2, 1, 0, 0, 0, false},  // 1 star: two officers with batons
    {2, 2, 0, 0, 0, false},  // 2: two armed officers
    {2, 2, 2, 0, 0, false},  // 3: and two police cars
    {1, 2, 1, 1, 0, false},  // 4: a heavy officer, a car, the helicopter
    {1, 2, 0, 1, 3, true},   // 5: the big cars and the chase music
}};

constexpr const char* kSearching = "Police are searching the area";

UIManager* Hud() { return UIManager::Instance(); }

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void PlayBankClip(std::shared_ptr<AudioClip> AudioManager::*clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}

void SendWave(int level) {
    AIManager* police = AIManager::Instance();
    if (!police || level < 1 || level > GameManager::kMaxWantedLevel) return;
    const Wave& w = kWaves[static_cast<std::size_t>(level - 1)];
    police->SpawnPoPos(w.officers, w.popoLevel);
    if (w.cars > 0) police->SpawnPoliceCars(w.cars);
    if (w.helis > 0) police->SpawnPoPoHeli(w.helis);
    if (w.bigCars > 0) police->SpawnPoliceCars_Big(w.bigCars);
    if (w.chaseMusic) {
        AudioManager* bank = AudioManager::Instance();
        if (AudioSource* music = bank ? bank->gangMusic.get() : nullptr) {
            music->loop = true;
            music->Play();
        }
    }
}

// The camera a vehicle arrest keeps on for its first seconds, with its listener.
void SwitchCamera(const Ref<Camera>& cam, bool on) {
    Camera* c = cam.get();
    if (!c) return;
    c->SetEnabled(on);
    if (AudioListener* l = c->gameObject()->GetComponent<AudioListener>()) l->SetEnabled(on);
}

}  // namespace

// ---- strikes and stars ------------------------------------------------------------------------

void GameManager::WantedLevelUp(int strikeCount) {
    CancelEscape();
    if (wantedLevel >= kMaxWantedLevel) return;  // five stars count no strikes
    strikes += strikeCount;
    if (strikes < kStrikesForStar[static_cast<std::size_t>(std::max(wantedLevel, 0))]) return;
    // One star per crime, however many strikes it brings; the surplus is dropped.
    ++wantedLevel;
    strikes = 0;
    SendWave(wantedLevel);
    CancelEscape();
}

void GameManager::CancelEscape() {
    if (AIManager* police = AIManager::Instance()) {
        police->UpdateEscapeTimer(wantedLevel);
        police->CanCheckEscape = false;
        police->CancelInvoke("EnableEscapeCheck");
        police->Invoke("EnableEscapeCheck", kEscapeHold);
    }
    if (PlayerController* p = player.get()) policeTarget = p->transform();
    if (UIManager* hud = Hud()) {
        hud->UpdateWantedText(wantedLevel, 1.f);
        hud->Flash();
        if (Text* status = hud->policeStatusTxt.get()) status->SetText(kSearching);
    }
}

void GameManager::WantedLevelDown() {
    wantedLevel = std::max(0, wantedLevel - 1);
    if (UIManager* hud = Hud()) hud->UpdateWantedText(wantedLevel, 1.f);
    MissionControl* story = MissionControl::Control();
    if (story && story->currGoal == 10 && wantedLevel == 0) story->PoliceDefeated();
}

// ---- the climb --------------------------------------------------------------------------------

Sequence GameManager::SetWantedLevel_Max() {
    Debug::Log("MAX WANTED LVL");
    while (wantedLevel < kMaxWantedLevel) {
        WantedLevelUp(kStrikesForStar[static_cast<std::size_t>(std::max(wantedLevel, 0))]);
        co_await WaitForSeconds(kMaxWantedStep);
    }
}

void GameManager::CheckMBaseEntry() {
    if (!player || DistanceFromPlayer(kMilitaryBasePoint) >= kMilitaryBaseRadius) return;
    StartCoroutine("SetWantedLevel_Max");
    CancelInvoke("CheckMBaseEntry");
}

// ---- the arrest -------------------------------------------------------------------------------

int GameManager::BustedFine(int money) {
    // A balance in debt pays no fine (3 % of it would pay the player).
    // Whole money times 3 / 100 (a float product drops or adds a unit once the balance passes
    // about 16.7 million).
    return static_cast<int>(std::max<long long>(0, static_cast<long long>(money) * kFinePercent / 100));
}

void GameManager::PutAtStation() {
    PlayerController* p = player.get();
    const Transform* station = playerBustedPos.get();
    if (p && station) p->transform()->SetPosition(station->position());
}

Sequence GameManager::GotBusted() {
    busted = true;
    CanPauseGame = false;
    PlayBankClip(&AudioManager::wasted);
    if (UIManager* hud = Hud()) hud->HideUI(0.f);

    // In a vehicle its camera stays on for the first seconds; it is switched off for the
    // station and on again when the player wakes.
    Ref<Camera> vehicleCam;
    float t = kBustedOnFootTime;
    PlayerController* p = player.get();
    if (InTheCar) {
        if (FxManager* fx = FxManager::Instance()) fx->SLowMo(kBustedSlowMo);
        vehicleCam = Camera::main();
        SetActive(InCarBCanvas, true);
        t = kBustedInCarTime;
    } else if (GameObject* scene = bustedScene1.get(); scene && p) {
        scene->transform()->SetPositionAndRotation(p->transform()->position() - Vector3::up * kBustedSceneDrop,
                                                   p->transform()->rotation());
        scene->SetActive(true);
    }
    if (p) {
        p->ResetFov();
        p->gameObject()->SetActive(false);
    }
    if (MySceneManager* sm = sceneManager.get()) sm->LoadSmallTown(t);
    co_await WaitForSeconds(t);

    SetActive(InCarBCanvas, false);
    if (AIManager* police = AIManager::Instance()) police->WantedLevelZero(false);
    SetActive(bustedScene1, false);
    SetActive(bustedScene2, true);
    PutAtStation();
    // NormalMo, not a slow motion of factor 1: that multiplies the time scale by 1 and would
    // leave a vehicle arrest's 0.3 slow motion running (and flag the power as on).
    if (FxManager* fx = FxManager::Instance()) fx->NormalMo();
    SwitchCamera(vehicleCam, false);
    co_await WaitForSeconds(kStationTime);

    busted = false;
    SetActive(bustedScene2, false);
    p = player.get();
    if (p) p->gameObject()->SetActive(true);
    if (InTheCar) {
        if (heliToDrive) {
            ExitHeli();
        } else if (planeToDrive) {
            ExitPlane();
        } else {
            ExitCar();
        }
    }
    PutAtStation();
    if (p) p->ResetFov();
    if (Shooter* s = shooter.get()) s->SwitchWeaponDirectly(0);
    if (UIManager* hud = Hud()) hud->HideUI(1.f);
    SwitchCamera(vehicleCam, true);
    co_await WaitForSeconds(kFineDelay);

    if (Bank* bank = Bank::Instance()) {
        if (const int fine = BustedFine(bank->MyMoney); fine > 0) bank->DeductMoney(fine);
    }
    CanPauseGame = true;
}

// ---- the game over ----------------------------------------------------------------------------

void GameManager::GameOver() {
    if (FxManager* fx = FxManager::Instance()) fx->SLowMo(kGameOverSlowMo);
    PlayBankClip(&AudioManager::wasted);
    if (UIManager* hud = Hud()) hud->GameOver(true);
}
