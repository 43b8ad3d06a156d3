/*
 * Holds a model's hands on their targets in two ways: Update and the IK pass copy the right
 * target's position straight onto the hand transform, and the IK pass also gives the animator
 * goals for both hands.
 */
#include "online/player/CarHandIK.h"

#include "engine/anim/Animator.h"

void CarHandIK::Start() { manAnim = GetComponent<Animator>(); }

void CarHandIK::PlaceHand() {
    Transform* hand = rHand.get();
    const Transform* target = rHandPos.get();
    // The hand keeps its own rotation; without a hand or a target nothing moves.
    if (hand && target) hand->SetPosition(target->position());
}

void CarHandIK::Update() { PlaceHand(); }

void CarHandIK::OnAnimatorIK(int /*layer*/) {
    Animator* a = manAnim.get();
    if (!a) return;
    const Transform* right = rHandPos.get();
    if (right) a->SetLookAtPosition(right->position());
    a->SetLookAtWeight(1.f);
    // The left hand is bent only while a right-hand target exists too.
    if (right) {
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
        a->SetIKPosition(AvatarIKGoal::RightHand, right->position());
        // Without a left-hand target the left hand is left to the clip.
        if (const Transform* left = lHandPos.get()) {
            a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.f);
            a->SetIKPosition(AvatarIKGoal::LeftHand, left->position());
        }
    }
    PlaceHand();
}

void CarHandIK::Declare(Declarations<CarHandIK>& d) { d.Method("OnAnimatorIK", &CarHandIK::OnAnimatorIK); }
