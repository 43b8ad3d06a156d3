// The networked player's social side: the voice line spoken on every client, the dance seen
// by everyone (also forced by a boogie bomb), and the emoji over a dancing player.
//
// Sections: the frame (the emoji); speech; dances on the owner's copy; dances on the others.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPAudioManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"

namespace {
constexpr float kEmojiScale = 0.5f;
constexpr float kEmojiGrowth = 10.f;      // lerp factor per second toward full size
constexpr float kEmojiWobbleSpeed = 8.f;  // radians of the wobble per second
constexpr float kEmojiWobbleDegrees = 15.f;
constexpr int kUpperLayer = 1;            // the body's layer silenced while dancing

void Show(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void Show(Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}
std::shared_ptr<AudioClip> DanceClip() {
    const MPAudioManager* bank = MPAudioManager::Instance();
    return bank ? bank->danceClip : nullptr;
}
}  // namespace

// ---- the frame ---------------------------------------------------------------------------------

void MPPlayerController::Update() {
    // The emoji on every copy first, then the movement and look of this copy.
    const float dt = Time::deltaTime();
    GrowEmoji(dt);
    if (ownCopy_) {
        StepOwnCopy(dt);
    } else {
        StepRemoteCopy(dt);
    }
}

void MPPlayerController::GrowEmoji(float dt) {
    GameObject* e = emoji.get();
    if (!e || !e->activeSelf()) return;
    Transform* t = e->transform();
    t->SetLocalScale(Vector3::Lerp(t->localScale(), Vector3(kEmojiScale, kEmojiScale, kEmojiScale), dt * kEmojiGrowth));
    emojiTimer += dt * kEmojiWobbleSpeed;
    t->SetLocalRotation(Quaternion::Euler(0.f, 0.f, std::sin(emojiTimer) * kEmojiWobbleDegrees));
}

// ---- speech ------------------------------------------------------------------------------------

void MPPlayerController::Speak() {
    // A line still being spoken is not sent again (and PlayQuote below ignores the press).
    AvatarIk* rig = avik.get();
    if (!rig || !rig->IsSpeaking()) {
        if (NetworkView* v = networkView()) {
            v->RPC("SpeakOnOthers", RpcTarget::Others);
        } else {
            Debug::LogError("player: speech not sent, the player is not networked");
        }
    }
    if (rig) rig->PlayQuote();
}

void MPPlayerController::SpeakOnOthers() {
    Debug::LogF("speech of ", gameObject()->name());
    if (AvatarIk* rig = avik.get()) rig->PlayQuote();
}

// ---- dances on the owner's copy ----------------------------------------------------------------

void MPPlayerController::SetBodyUpperLayer(float weight) {
    // Bodies built without the upper layer have nothing to silence.
    Animator* body = avatarAnim.get();
    if (body && body->layerCount() > kUpperLayer) body->SetLayerWeight(kUpperLayer, weight);
}

bool MPPlayerController::IsDancing() const {
    const GameObject* cam = danceCam.get();
    return cam && cam->activeSelf();
}

void MPPlayerController::Dance(int dance_id) {
    Show(avatar.get(), true);
    Show(armRig.get(), false);
    if (Animator* body = avatarAnim.get()) {
        body->SetTrigger("Dance");
        body->SetInteger("DanceId", dance_id);
    }
    SetBodyUpperLayer(0.f);
    if (Camera* cam = fpsCam.get()) {
        cam->SetEnabled(false);
        if (AudioListener* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(false);
    }
    Show(danceCam.get(), true);
    if (GameObject* e = emoji.get()) {
        e->SetActive(true);
        e->transform()->SetLocalScale(Vector3::zero);
    }
    if (NetworkView* v = networkView()) {
        v->RPC("DanceOnOthers", RpcTarget::Others, {static_cast<std::int32_t>(dance_id)});
    } else {
        Debug::LogError("player: dance not sent, the player is not networked");
    }
    if (MPUIManager* ui = MPUIManager::Instance()) ui->ShowFpsUI(false);
    Invoke(&MPPlayerController::StopDancing, kDanceSeconds);
    if (AvatarIk* rig = avik.get()) rig->PlayAudio(DanceClip());
}

void MPPlayerController::StopDancing() {
    Show(avatar.get(), false);
    Show(armRig.get(), true);
    if (Camera* cam = fpsCam.get()) {
        cam->SetEnabled(true);
        if (AudioListener* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(true);
    }
    Show(danceCam.get(), false);
    Show(emoji.get(), false);
    if (MPUIManager* ui = MPUIManager::Instance()) ui->ShowFpsUI(true);
    CancelInvoke(&MPPlayerController::StopDancing);
}

void MPPlayerController::QuitDancing() {
    if (!IsInvoking(&MPPlayerController::StopDancing)) return;
    CancelInvoke(&MPPlayerController::StopDancing);
    Show(danceCam.get(), false);
    // The owner never sees his own body outside a dance: left on, it would stand around the
    // first-person camera once he is back.
    Show(avatar.get(), false);
    Show(armRig.get(), true);
    Show(emoji.get(), false);
    if (Camera* cam = fpsCam.get()) {
        cam->SetEnabled(true);
        if (AudioListener* ear = cam->gameObject()->GetComponent<AudioListener>()) ear->SetEnabled(true);
    }
}

void MPPlayerController::DanceToBoogieNade() {
    // Sent to the owner of a player caught by someone's boogie bomb; a dancer keeps his dance.
    if (!IsMine() || IsDancing()) return;
    Dance(2);
}

// ---- dances on the others ----------------------------------------------------------------------

void MPPlayerController::DanceOnOthers(std::int32_t danceId) {
    Debug::LogF("dance ", danceId, " of ", gameObject()->name());
    SetBodyUpperLayer(0.f);
    if (Animator* body = avatarAnim.get()) {
        body->SetTrigger("Dance");
        body->SetInteger("DanceId", danceId);
    }
    Invoke(&MPPlayerController::ResetLayerWeight, kDanceSeconds);
    if (GameObject* e = emoji.get()) {
        e->SetActive(true);
        e->transform()->SetLocalScale(Vector3::zero);
    }
    if (AvatarIk* rig = avik.get()) rig->PlayAudio(DanceClip());
}

void MPPlayerController::ResetLayerWeight() {
    SetBodyUpperLayer(1.f);
    Show(emoji.get(), false);
}
