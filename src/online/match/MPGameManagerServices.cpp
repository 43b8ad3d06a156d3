// The match director's small services to the HUD, the networked gun and the networked
// player: distance to the player, the pause blur, grabbing, standing up after a ragdoll,
// scaring pedestrians with the running cue, and the world marker.

#include "online/match/MPGameManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/player/MPPlayerController.h"
#include "shared/VehicleSeat.h"

namespace {

constexpr float kStandUpRetry = 1.f;   // s between checks whether the ragdoll rests
constexpr float kRunMusicPause = 5.f;  // s after the running cue before it may play again

void PlayBankClip(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* bank = MPAudioManager::Instance()) bank->PlayGlobalAudio(bank->*clip);
}

void SetObjectActive(const Ref<Transform>& t, bool active) {
    if (Transform* tr = t.get()) tr->gameObject()->SetActive(active);
}

// The ragdoll's root body: the one the template names, else the first one below it.
Rigidbody* Hips(const MPPlayerController& p) {
    if (Rigidbody* root = p.PlayerRoot.get()) return root;
    return VehicleSeat::RagdollHips(p.PlayerRagdoll.get());
}

}  // namespace

float MPGameManager::DistanceFromPlayer(Vector3 pos) const {
    const MPPlayerController* p = playerAvatar.get();
    return p ? Vector3::Distance(p->transform()->position(), pos) : 0.f;
}

void MPGameManager::BlurCams(bool blur) {
    if (InTheCar) {
        // The seat's camera is the main one; the body's own camera is off with the body.
        if (Camera* cam = Camera::main()) {
            if (Animator* a = cam->gameObject()->GetComponent<Animator>()) a->SetBool("ShowFx", blur);
        }
        return;
    }
    if (MPPlayerController* p = playerAvatar.get()) p->BlurCam(blur);
}

void MPGameManager::GrabIt(bool grab) {
    MPPlayerController* p = playerAvatar.get();
    if (!p) return;
    if (grab) p->Grab();
    else p->Drop();
}

void MPGameManager::TryStandUp() {
    const MPPlayerController* p = playerAvatar.get();
    if (!p) return;
    if (VehicleSeat::Resting(Hips(*p))) StandUp();
    else Invoke(&MPGameManager::TryStandUp, kStandUpRetry);
}

void MPGameManager::StandUp() {
    MPPlayerController* p = playerAvatar.get();
    if (!p) return;
    Transform* ragdoll = p->PlayerRagdoll.get();
    // Where the ragdoll came to rest: its hips, which the bodies carry (the mesh object stays
    // where the ragdoll was laid out).
    if (const Rigidbody* hips = Hips(*p)) p->transform()->SetPosition(hips->transform()->position());
    p->ResetFov();
    p->gameObject()->SetActive(true);
    if (ragdoll) ragdoll->gameObject()->SetActive(false);
    if (const MPUIManager* hud = MPUIManager::Instance()) VehicleSeat::ShowCrosshairs(*hud, true);
}

void MPGameManager::LeaveRide() {
    if (InTheCar) {
        if (carToDrive) {
            ExitCar();
        } else if (heliToDrive) {
            ExitHeli();
        } else if (planeToDrive) {
            ExitPlane();
        } else {
            // The vehicle went while he sat in it: nothing to step out of, the body comes back.
            InTheCar = false;
        }
    }
    // A pending stand-up would switch a dead body on, or pull a respawned one back here.
    CancelInvoke(&MPGameManager::TryStandUp);
    MPPlayerController* p = playerAvatar.get();
    if (!p) return;
    if (Transform* ragdoll = p->PlayerRagdoll.get(); ragdoll && ragdoll->gameObject()->activeSelf()) {
        if (const Rigidbody* hips = Hips(*p)) p->transform()->SetPosition(hips->transform()->position());
        ragdoll->gameObject()->SetActive(false);
    }
    p->gameObject()->SetActive(true);
}

void MPGameManager::ScarePeople(Vector3 pos, bool runMusic) {
    // Everyone near runs; the cue needs at least one who was not running already.
    const int newlyRunning = VehicleSeat::ScareCrowd(pos, scareMask);
    if (!runMusic || newlyRunning < 1 || !CanPlayRunMusic) return;
    PlayBankClip(&MPAudioManager::runMusic);
    CanPlayRunMusic = false;
    Invoke(&MPGameManager::AllowRunMusic, kRunMusicPause);
}

void MPGameManager::AllowRunMusic() { CanPlayRunMusic = true; }

void MPGameManager::ActivateMarker(bool active) {
    SetObjectActive(worldArrow, active);
    SetObjectActive(worldMarker, active);
    PlayBankClip(active ? &MPAudioManager::blip : &MPAudioManager::Dun);
}
