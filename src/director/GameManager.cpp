/*
 * Sets up the world with one hero and then drives the camera work of each frame: the switch
 * flight, the cut scene and the guidance arrow. Both heroes share one PlayerController body, so a
 * switch stores the leaving hero's place, health and weapon and loads the other's. SwitchVrel
 * prepares the way points and hides the body, the StartSwitchCam coroutine changes the current
 * point on a clock, and StepSwitchFlight moves the rig there frame by frame until it arrives and
 * clears IsSwitching. Cut scenes borrow the same rig and camera, so they must leave the camera
 * centred on it.
 */
#include "director/GameManager.h"

#include <cmath>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/MyPlayerPrefs.h"
#include "director/MySceneManager.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "interface/Selfie.h"
#include "interface/UIManager.h"
#include "population/AIManager.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "vehicles/TimeMaster.h"

namespace {
constexpr float kSwitchHeight = 140.f;   // the flight's climb above each hero
constexpr float kArrivalDistance = 0.01f;
constexpr int kStoryGoalBeforeSwitch = 9;

GameObject* ObjectOf(Transform* t) { return t ? t->gameObject() : nullptr; }

UIManager* Hud() { return UIManager::Instance(); }

void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

// Plays one of the sound bank's clips, when the scene has a bank.
void PlayBankClip(std::shared_ptr<AudioClip> AudioManager::*clip) {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}
}  // namespace

void GameManager::Declare(Declarations<GameManager>& d) {
    d.Method("StartSwitchCam", &GameManager::StartSwitchCam);
    d.Method("TryStandUp", &GameManager::TryStandUp);
    d.Method("CheckMBaseEntry", &GameManager::CheckMBaseEntry);
    d.Method("SetWantedLevel_Max", &GameManager::SetWantedLevel_Max);
    d.Method("GotBusted", &GameManager::GotBusted);
    d.Method("WantedLevelUp", &GameManager::WantedLevelUp);
    d.Method("CancelEscape", &GameManager::CancelEscape);
    d.Method("WantedLevelDown", &GameManager::WantedLevelDown);
    d.Method("VanishedFromPolice", &GameManager::VanishedFromPolice);
    d.Method("ExplodeOldestGrenade", &GameManager::ExplodeOldestGrenade);
    d.Method("EnableLastFence", &GameManager::EnableLastFence);
    d.Method("DestroyLastRigidBody", &GameManager::DestroyLastRigidBody);
    d.Method("FreezeStuffAround", &GameManager::FreezeStuffAround);
    d.Method("UnFreezeRBs", &GameManager::UnFreezeRBs);
    d.Method("AllowRunMusic", &GameManager::AllowRunMusic);
    d.Method("SpawnOrderedCar", &GameManager::SpawnOrderedCar);
    d.Method("SpawnZombie", &GameManager::SpawnZombie);
    d.Method("UpdateZModeTimer", &GameManager::UpdateZModeTimer);
    d.Method("StopZombieMode", &GameManager::StopZombieMode);
    d.Method("StartSleepScene", &GameManager::StartSleepScene);
}

void GameManager::Start() {
    RegisterBlastReceivers();
    // What SwitchVrel hands to a hero not played yet, indexed by hero id: weapon 0, with 100
    // health for ids 0 and 1.
    vrelGunIds = {0, 0, 0};
    vrelHealths = {100, 100, 0};
    if (Transform* anchor = switchCamAnchor.get(); anchor && anchor->childCount() > 0) switchCam = anchor->GetChild(0);
    if (PlayerController* p = player.get()) policeTarget = p->transform();

    ProgressManager* pm = ProgressManager::Instance();
    // Without the preference, or with a value other than 1, the game starts as hero 0 and resets
    // the stored choice as well.
    if (PlayerPrefs::GetInt(MyPlayerPrefs::Heros, 0) == 1) {
        SpawnPlayer(pm ? pm->selectedCharacter : 0);
    } else {
        if (pm) pm->selectedCharacter = 0;
        selectedVrel = 0;
        SpawnPlayer(0);
    }
    if (pm) pm->InitScene();
    if (pm && pm->enableGyro && Input::supportsGyroscope()) {
        Input::gyro().SetEnabled(true);
        gyroEnabled = true;
    }
    Debug::Log("World scene started");
}

// Can be null when the body has no camera and there is no main one, so callers test the result.
Transform* GameManager::PlayerCamera() const {
    // The camera rides on the player's body (inactive while the body is hidden).
    if (const PlayerController* p = player.get()) {
        if (Camera* cam = p->gameObject()->GetComponentInChildren<Camera>(true)) return cam->transform();
    }
    Camera* cam = Camera::main();
    return cam ? cam->transform() : nullptr;
}

// Returns 0 without a player, which a caller's test for nearness takes as close by.
float GameManager::DistanceFromPlayer(Vector3 pos) const {
    const PlayerController* p = player.get();
    return p ? Vector3::Distance(p->transform()->position(), pos) : 0.f;
}

void GameManager::SpawnPlayer(int id) {
    // Set first, because SwitchCharacter and ShowPowerButtons read it. An id without a standing
    // point is still selected; the body just stays where it is.
    selectedVrel = id;
    PlayerController* p = player.get();
    Transform* point = id >= 0 && id < static_cast<int>(vrelPositions.size()) ? vrelPositions[id].get() : nullptr;
    if (p && point) {
        p->transform()->SetPosition(point->position());
        p->transform()->SetRotation(point->rotation());
    }
    SwitchCharacter();
    if (UIManager* hud = Hud()) {
        hud->ChangeVrelUI(id);
        hud->DisableOtherChars();
    }
    ShowPowerButtons();
    if (selectedVrel == 1) {
        if (UIManager* hud = Hud()) hud->EnableRichieButton();
    }
}

void GameManager::ShowPowerButtons() {
    UIManager* hud = Hud();
    if (!hud) return;
    const auto& buttons = hud->powBtns;
    const int other = selectedVrel == 0 ? 1 : 0;
    if (selectedVrel >= 0 && selectedVrel < static_cast<int>(buttons.size())) SetActive(buttons[selectedVrel], true);
    if (other < static_cast<int>(buttons.size())) SetActive(buttons[other], false);
}

// Ids other than 0 and 1 call neither hero's method, but the name and the selfie body are still
// refreshed.
void GameManager::SwitchCharacter() {
    if (selectedVrel == 0) SwitchToJack();
    else if (selectedVrel == 1) SwitchToMike();
    if (UIManager* hud = Hud()) hud->ShowVrelName();
    // The selfie body dresses as the new hero.
    if (GameObject* body = player ? player->selfieVrel.get() : nullptr)
        if (Selfie* selfie = body->GetComponent<Selfie>()) selfie->RondomiseLook();
}

void GameManager::SwitchToJack() {
    if (PlayerController* p = player.get()) p->BecomeJack();
}

void GameManager::SwitchToMike() {
    if (PlayerController* p = player.get()) p->BecomeMike();
}

void GameManager::SwitchVrel(int vrelId) {
    if (vrelId == selectedVrel || IsSwitching) return;
    // Checked before anything changes, so a refused switch leaves the current hero untouched and
    // the steps below can index the point directly.
    if (vrelId < 0 || vrelId >= static_cast<int>(vrelPositions.size()) || !vrelPositions[vrelId]) {
        Debug::LogErrorF("GameManager: no standing point for hero ", vrelId);
        return;
    }
    PlayerController* p = player.get();
    if (ProgressManager* pm = ProgressManager::Instance()) pm->selectedCharacter = vrelId;

    // Leave the old hero where he stands.
    if (p) {
        if (Transform* old = selectedVrel >= 0 && selectedVrel < static_cast<int>(vrelPositions.size())
                                 ? vrelPositions[selectedVrel].get()
                                 : nullptr) {
            // The standing point doubles as the hero's memory: switching back puts him where he
            // was left.
            old->SetPosition(p->transform()->position());
            old->SetRotation(p->transform()->rotation());
        }
        // The first way point lies straight above the old hero: from a height of 5 m the rig
        // climbs towards 145 m.
        sCamPositions[0] = p->transform()->position() + Vector3(0.f, kSwitchHeight, 0.f);
        if (selectedVrel >= 0 && selectedVrel < static_cast<int>(vrelHealths.size())) vrelHealths[selectedVrel] = p->health;
    }
    if (const Shooter* s = shooter.get(); s && selectedVrel >= 0 && selectedVrel < static_cast<int>(vrelGunIds.size())) {
        vrelGunIds[selectedVrel] = s->currGunId;
    }

    // The rig takes over from the player's camera.
    Transform* cam = PlayerCamera();
    if (Transform* rig = switchCamAnchor.get()) {
        if (cam) {
            // The rig starts exactly at the player's view, so the picture does not jump when the
            // body and its camera are hidden.
            rig->SetPosition(cam->position());
            rig->SetRotation(cam->rotation());
        }
        rig->gameObject()->SetActive(true);
    }
    IsSwitching = true;
    if (p) p->gameObject()->SetActive(false);

    // From here on the index means the arriving hero, so the saving of the leaving one has to stay
    // above this line.
    selectedVrel = vrelId;
    Transform* point = vrelPositions[vrelId].get();
    sCamPositions[1] = point->position() + Vector3(0.f, kSwitchHeight, 0.f);
    if (p && p->look) p->look->SetPitchYaw(0.f, point->eulerAngles().y);
    if (p) p->transform()->SetRotation(point->rotation());
    // Levels the body's own camera so that it faces the way the body does; a main camera outside
    // the body is left alone.
    if (cam && p && cam->IsChildOf(p->transform())) cam->SetLocalEulerAngles(Vector3::zero);

    if (Shooter* s = shooter.get(); s && vrelId < static_cast<int>(vrelGunIds.size())) s->SwitchWeaponDirectly(vrelGunIds[vrelId]);
    if (p && vrelId < static_cast<int>(vrelHealths.size())) {
        p->health = vrelHealths[vrelId];
        if (UIManager* hud = Hud()) hud->UpdateHealthBar(p->health, 0);
    }
    SwitchCharacter();
    if (AIManager* crowd = AIManager::Instance()) crowd->ResetDist();
    StartCoroutine(&GameManager::StartSwitchCam);
}

void GameManager::SetMasterVolume(float db) {
    // In decibels: the switch passes -80 to mute the world and 0 to restore it. Without a mixer
    // nothing happens.
    if (TimeMaster* tm = RVTimeMaster.get(); tm && tm->masterMixer) tm->masterMixer->SetFloat("Vol", db);
}

// The flight's clock. It sets the targets that StepSwitchFlight chases each frame: leg 0 up for 3
// s, leg 1 across for 3.5 s, then leg 2 down, beginning 6.5 s after the start.
Sequence GameManager::StartSwitchCam() {
    currCamPoint = 0;
    sCamTarRot = Vector3(90.f, 0.f, 0.f);
    PlayBankClip(&AudioManager::wind);
    PlayBankClip(&AudioManager::wooshLong);
    SetMasterVolume(-80.f);
    if (UIManager* hud = Hud()) {
        hud->Flash();
        hud->ShowFpsUI(false);
    }
    if (Transform* sc = switchCam.get()) {
        if (AudioListener* l = sc->gameObject()->GetComponent<AudioListener>()) l->SetEnabled(true);
    }
    if (MySceneManager* sm = sceneManager.get()) {
        if (Transform* point = vrelPositions[selectedVrel].get()) sm->LoadClosestScene(point->position());
    }
    // A high bias keeps detailed models at the distance of a view from 140 m up; the end of this
    // coroutine puts the normal value back.
    QualitySettings::SetLodBias(10.f);
    co_await WaitForSeconds(3.f);

    PlayerController* p = player.get();
    Transform* point = selectedVrel < static_cast<int>(vrelPositions.size()) ? vrelPositions[selectedVrel].get() : nullptr;
    if (p && point) p->transform()->SetPosition(point->position());
    // Read after the body has moved, since its camera moves with it; read earlier, the last way
    // point would lie at the old place.
    if (Transform* cam = PlayerCamera()) sCamPositions[2] = cam->position();
    else if (point) sCamPositions[2] = point->position();
    currCamPoint = 1;
    ShowPowerButtons();
    co_await WaitForSeconds(3.5f);

    currCamPoint = 2;
    // Ending on the player's own view angle lets the rig hand over without a visible turn.
    if (Transform* cam = PlayerCamera()) sCamTarRot = cam->eulerAngles();
    PlayBankClip(&AudioManager::wooshLong);
    SetMasterVolume(0.f);
    if (p = player.get(); p) {
        p->ResetFov();
        p->gameObject()->SetActive(true);
    }
    if (Transform* sc = switchCam.get()) {
        if (AudioListener* l = sc->gameObject()->GetComponent<AudioListener>()) l->SetEnabled(false);
    }
    const ProgressManager* pm = ProgressManager::Instance();
    QualitySettings::SetLodBias(pm ? pm->lodBias : 1.f);
}

void GameManager::StepSwitchFlight(float dt) {
    Transform* rig = switchCamAnchor.get();
    // Without a rig no arrival could clear the flag, and SwitchVrel would refuse every later
    // switch.
    if (!rig) {
        IsSwitching = false;
        return;
    }
    const Vector3 target = sCamPositions[static_cast<std::size_t>(Mathf::Clamp(currCamPoint, 0, 2))];
    // Covers a share of the remaining way each frame, 6 % at camSpeed 3 and 0.02 s, so the rig
    // starts fast and slows down near the point.
    rig->SetPosition(Vector3::Lerp(rig->position(), target, dt * camSpeed));
    // The turning rate falls with the legs: 6, 4 and then 2 per second.
    rig->SetRotation(Quaternion::Lerp(rig->rotation(), Quaternion::Euler(sCamTarRot),
                                      dt * (6.f - 2.f * static_cast<float>(currCamPoint))));
    if (Transform* sc = switchCam.get()) {
        const float roll = currCamPoint == 0 ? 40.f : currCamPoint == 1 ? -40.f : 0.f;
        // At 0.15 the roll gets only about a third of the way to 40 degrees in the 3 s of the
        // climb; 4 levels it quickly for the descent.
        const float rate = currCamPoint == 2 ? 4.f : 0.15f;
        sc->SetLocalRotation(Quaternion::Lerp(sc->localRotation(), Quaternion::Euler(0.f, 0.f, roll), dt * rate));
    }
    // Blending nears the point without quite meeting it, so 1 cm counts as arrival; from 140 m
    // away at camSpeed 3 that takes about 3.2 s.
    if (Vector3::Distance(rig->position(), sCamPositions[2]) < kArrivalDistance) {
        IsSwitching = false;
        rig->gameObject()->SetActive(false);
        if (UIManager* hud = Hud()) hud->ShowFpsUI(true);
        MissionControl* story = MissionControl::Control();
        // Arriving while the story stands at goal 9 moves it to 10, switches the first mission off
        // and starts the climb to five stars.
        if (story && story->currGoal == kStoryGoalBeforeSwitch) {
            story->currGoal = 10;
            UIManager* hud = Hud();
            if (hud && hud->missionText && story->missionGoals.size() > 10)
                hud->missionText->SetText(story->missionGoals[10]);
            if (!story->missions.empty() && story->missions[0]) story->missions[0]->gameObject()->SetActive(false);
            StartCoroutine(&GameManager::SetWantedLevel_Max);
            Debug::Log("YESSS ");
        }
    }
}

void GameManager::Update() {
    const float dt = Time::deltaTime();
    if (Input::GetKeyDown(KeyCode::T)) {
        Cursor::SetLockState(Cursor::lockState() == CursorLockMode::Locked ? CursorLockMode::None
                                                                          : CursorLockMode::Locked);
    }
    if (Transform* arrow = worldArrow.get(); arrow && arrow->gameObject()->activeInHierarchy()) PositionMarker();
    // Either list is enough, as a body may be listed without a clock yet, or a clock may outlast
    // its body's entry.
    if (!grabRbs.empty() || !grabRbClocks.empty()) SyncGrabRbs();
    // The flight goes first because both branches move switchCam.
    if (IsSwitching) {
        StepSwitchFlight(dt);
    } else if (PlayingCutScene) {
        Transform* sc = switchCam.get();
        Transform* target = cutSceneTarget.get();
        if (sc && target) {
            sc->SetPosition(Vector3::Lerp(sc->position(), target->position(), 2.f * dt * camSpeed));
            sc->SetRotation(Quaternion::Lerp(sc->rotation(), target->rotation(), dt * camSpeed));
        }
    }
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKeyDown(KeyCode::E)) JumpFromVehicle();
}

void GameManager::PositionMarker() {
    Transform* arrow = worldArrow.get();
    // In a vehicle the body's camera is hidden with the body; the vehicle's camera is the main one.
    Camera* mainCam = InTheCar ? Camera::main() : nullptr;
    Transform* cam = InTheCar ? (mainCam ? mainCam->transform() : nullptr) : PlayerCamera();
    if (!arrow || !cam) return;
    if (InTheCar) {
        // The y offset goes up in the world and z along the view; x is not used.
        const Vector3 base = cam->position() + Vector3(0.f, carArrowOffset.y, 0.f);
        arrow->SetPosition(base + cam->forward() * carArrowOffset.z);
    } else {
        const PlayerController* p = player.get();
        if (!p) return;
        float pitch = cam->localEulerAngles().x;
        if (pitch > 180.f) pitch -= 360.f;
        // Raises the arrow as the view tilts up: 1.75 m at pitch 0, -0.75 m at 70 and 4.25 m at
        // -70. The fold above makes 350 count as -10 here.
        const Vector3 base = p->transform()->position() + Vector3(0.f, std::fabs(pitch - 70.f) / 140.f * 5.f - 0.75f, 0.f);
        arrow->SetPosition(base + p->transform()->forward() * playerArrowOffset.z);
    }
    if (Transform* marker = worldMarker.get()) arrow->LookAt(marker->position());
}

void GameManager::ActivateMarker(bool active) {
    if (GameObject* a = ObjectOf(worldArrow.get())) a->SetActive(active);
    if (GameObject* m = ObjectOf(worldMarker.get())) m->SetActive(active);
    ShowMarker = active;
    PlayBankClip(active ? &AudioManager::blip : &AudioManager::Dun);
}

void GameManager::StartCutSceneCam(bool start, Transform* target, const std::vector<std::string>& dlgs) {
    UIManager* hud = Hud();
    Transform* sc = switchCam.get();
    Transform* cam = PlayerCamera();
    GameObject* rig = ObjectOf(switchCamAnchor.get());
    if (start) {
        if (sc && cam) {
            // Starts at the player's view; Update then glides it to the target.
            sc->SetPosition(cam->position());
            sc->SetEulerAngles(cam->eulerAngles());
        }
        cutSceneTarget = target;
        PlayingCutScene = true;
        if (cam) cam->gameObject()->SetActive(false);
        if (rig) rig->SetActive(true);
        if (hud) {
            hud->ShowFpsUI(false);
            hud->dialogues = dlgs;
        }
    } else {
        if (sc) {
            // Undoes what the glide did to the child. A leftover offset would carry over into the
            // next switch flight, which moves the anchor and only rolls the child.
            sc->SetLocalPosition(Vector3::zero);
            sc->SetLocalEulerAngles(Vector3::zero);
        }
        PlayingCutScene = false;
        // PlayerCamera also finds an inactive camera, so the one hidden at the start can be
        // switched on again.
        if (cam) cam->gameObject()->SetActive(true);
        if (rig) rig->SetActive(false);
        if (hud) hud->ShowFpsUI(true);
    }
    if (hud) hud->ShowDialogue(start);
}

void GameManager::TryStandUp() {
    PlayerController* p = player.get();
    Transform* ragdoll = p ? p->PlayerRagdoll.get() : nullptr;
    Rigidbody* body = ragdoll && ragdoll->childCount() > 0 ? ragdoll->GetChild(0)->gameObject()->GetComponent<Rigidbody>() : nullptr;
    // Polls once a second until the ragdoll's first child moves slower than 0.1 m/s. Without such
    // a body there is nothing to wait for and the player stands up at once.
    if (!body || body->velocity().magnitude() < 0.1f) StandUp();
    else Invoke(&GameManager::TryStandUp, 1.f);
    if (p) p->StopZapping();
}

void GameManager::StandUp() {
    // A forced stand-up (or the revive reward) must not be followed by a pending retry.
    CancelInvoke(&GameManager::TryStandUp);
    PlayerController* p = player.get();
    if (!p) return;
    Transform* ragdoll = p->PlayerRagdoll.get();
    // The player rises where the ragdoll came to lie, not where he fell.
    if (ragdoll && ragdoll->childCount() > 0) p->transform()->SetPosition(ragdoll->GetChild(0)->position());
    p->ResetFov();
    p->gameObject()->SetActive(true);
    if (ragdoll) ragdoll->gameObject()->SetActive(false);
    // The crosshair group is the dot's parent.
    if (UIManager* hud = Hud(); hud && hud->ch_dot) {
        if (Transform* group = hud->ch_dot->transform()->parent()) group->gameObject()->SetActive(true);
    }
}

void GameManager::BlurCams(bool blur) {
    // In a vehicle the main camera's animator shows the effect; on foot PlayerController handles
    // it.
    if (InTheCar) {
        if (Camera* cam = Camera::main()) {
            if (Animator* a = cam->gameObject()->GetComponent<Animator>()) a->SetBool("ShowFx", blur);
        }
    } else if (PlayerController* p = player.get()) {
        p->BlurCam(blur);
    }
}

// One flag drives both directions: the body and the on-foot controls take the opposite state of
// the wheel's camera.
void GameManager::RideFerrisWheel(bool ride) {
    if (PlayerController* p = player.get()) p->gameObject()->SetActive(!ride);
    if (UIManager* hud = Hud()) SetActive(hud->FPSControls, !ride);
    if (GameObject* cam = ferrisWheelCam.get()) cam->SetActive(ride);
    if (PlayerController* p = player.get()) p->ResetFov();
}

void GameManager::GrabIt(bool grab) {
    PlayerController* p = player.get();
    if (!p) return;
    if (grab) p->Grab();
    else p->Drop();
}
