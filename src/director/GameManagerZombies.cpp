#include "director/GameManager.h"

// The zombie survival mode, started by the lever in the world: 100 s of zombies coming from
// the spawn points at the player, a new one every 1 to 3 s while fewer than 20 are alive,
// with the count-down on the HUD. And the sleep scene, which skips six hours of the day.
//
// Sections: zombie mode; the sleep scene.

#include <string>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/ManAI.h"

namespace {

constexpr float kFirstCall = 1.f;  // the first spawn and the first tick, seconds after the lever
constexpr float kTick = 1.f;
constexpr float kMinSpawnGap = 1.f, kMaxSpawnGap = 3.f;
constexpr float kMinShooterScale = 0.9f, kMaxShooterScale = 1.3f;

Text* TimerText() {
    UIManager* hud = UIManager::Instance();
    return hud ? hud->zombieTimerTxt.get() : nullptr;
}

void ShowTimer(bool show) {
    if (Text* t = TimerText()) t->gameObject()->SetActive(show);
}

void SetTimer(int seconds) {
    if (Text* t = TimerText()) t->SetText(std::to_string(seconds));
}

void PlayBankClip(std::shared_ptr<AudioClip> AudioManager::*clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}

}  // namespace

// ---- zombie mode --------------------------------------------------------------------------------

void GameManager::StartZombieMode(Transform* btn) {
    if (zombieMode) return;
    zombieMode = true;
    zTimer = kZombieModeSeconds;
    zomBtn = btn;
    Invoke("SpawnZombie", kFirstCall);
    InvokeRepeating("UpdateZModeTimer", kFirstCall, kTick);
    PlayBankClip(&AudioManager::zombieModeStart);
    ShowTimer(true);
}

void GameManager::UpdateZModeTimer() {
    // Shows 100 at the first tick and 1 at the hundredth, which ends the mode.
    SetTimer(zTimer);
    --zTimer;
    if (zTimer <= 0) {
        CancelInvoke("UpdateZModeTimer");
        StopZombieMode();
    }
}

void GameManager::StopZombieMode() {
    zombieMode = false;
    SetTimer(kZombieModeSeconds);
    if (Transform* lever = zomBtn.get()) lever->SetLocalPosition(kLeverRest);
    PlayBankClip(&AudioManager::jingle);
    ShowTimer(false);
}

void GameManager::SpawnZombie() {
    AIManager* crowd = AIManager::Instance();
    if (aliveZombies < kMaxZombies && crowd && crowd->zombie && !zombiePoints.empty()) {
        const int at = Random::Range(0, static_cast<int>(zombiePoints.size()));
        const Transform* point = zombiePoints[static_cast<std::size_t>(at)].get();
        GameObject* z = point ? Object::Instantiate(*crowd->zombie, point->position(), Quaternion::identity) : nullptr;
        if (ManAI* m = z ? z->GetComponent<ManAI>() : nullptr) {
            m->BecomePolice();
            m->gangID = ManAI::kZombieMode;
            m->IsShooter = Random::Range(0, 100) <= kZombieShooterRoll;
            if (m->IsShooter) {
                // The zombie's own start gives it its usual size again before its first frame.
                const float s = Random::Range(kMinShooterScale, kMaxShooterScale);
                z->transform()->SetLocalScale({s, s, s});
            }
            ++aliveZombies;
        }
    }
    // A spawn already due when the mode ends still runs, and schedules no other.
    if (zombieMode) Invoke("SpawnZombie", Random::Range(kMinSpawnGap, kMaxSpawnGap));
}

// ---- the sleep scene ----------------------------------------------------------------------------

Sequence GameManager::StartSleepScene() {
    GameObject* scenery = sleepScene.get();
    PlayerController* p = player.get();
    if (scenery) scenery->SetActive(true);
    const bool nearFirstBed = p && Vector3::Distance(p->transform()->position(), kFirstBed) < kFirstBedReach;
    if (p) p->gameObject()->SetActive(false);
    if (UIManager* hud = UIManager::Instance()) hud->HideUI(0.f);
    if (scenery) {
        scenery->transform()->SetPositionAndRotation(nearFirstBed ? kSleepSpotNear : kSleepSpotFar,
                                                     Quaternion::Euler(0.f, nearFirstBed ? 0.f : kSleepFarYaw, 0.f));
    }
    co_await WaitForSeconds(kFallAsleep);

    if (FxManager* fx = FxManager::Instance()) fx->SkipTime(kSleepHours);
    co_await WaitForSeconds(kSleepRest);

    if ((p = player.get())) p->gameObject()->SetActive(true);
    if (GameObject* s = sleepScene.get()) s->SetActive(false);
    if (UIManager* hud = UIManager::Instance()) hud->HideUI(1.f);
}
