/*
 * Each IK pass fetches the aim point afresh, so a moving target is followed, and hands it with the
 * weights to the Animator.
 */
#include "content/characters/HeadLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void HeadLook::OnAnimatorIK(int /*layer*/) {
    Animator* anim = GetComponent<Animator>();
    if (!anim) return;
    Vector3 at;
    // With neither a target nor a main camera, the method returns before changing any look-at
    // setting.
    if (Transform* t = target.get()) at = t->position();
    else if (Camera* cam = Camera::main()) at = cam->transform()->position();
    else return;
    anim->SetLookAtPosition(at);
    anim->SetLookAtWeight(weight, bodyWeight, headWeight, eyesWeight, clampWeight);
}

void HeadLook::Declare(Declarations<HeadLook>& d) {
    d.Method("OnAnimatorIK", &HeadLook::OnAnimatorIK);
}
