/*
 * Moves one figure between two parents: the night scares object, where Reset gives it a random
 * spot, and the player, where Scare pins it at a fixed offset. After a scare it stays on the
 * player until Reset runs again.
 */
#include "director/JumpScare.h"

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "player/PlayerController.h"

void JumpScare::Declare(Declarations<JumpScare>& d) {
    d.Method("Reset", &JumpScare::Reset);
    d.Method("Scare", &JumpScare::Scare);
}

void JumpScare::Start() {
    anim = GetComponent<Animator>();
    Reset();
}

void JumpScare::Reset() {
    if (FxManager* fx = FxManager::Instance(); fx && fx->spookyStuff) {
        transform()->SetParent(fx->spookyStuff->transform(), true);
    }
    // Set after the reparenting and in world space, so the bounds hold whatever the parent's own
    // position is.
    transform()->SetPosition({Random::Range(boundXZ.x, boundXZ.y), yPos, Random::Range(boundXZ.z, boundXZ.w)});
}

void JumpScare::Scare() {
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGlobalAudio(bank->jumpScare);
    if (Animator* a = anim.get()) a->SetTrigger("Scare");
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    // Without a player the scream and trigger have still fired; only the move is skipped.
    if (!p) return;
    transform()->SetParent(p->transform(), true);
    transform()->SetLocalPosition(kScareOffset);
    transform()->SetLocalRotation(Quaternion::identity);
}
