/*
 * Keeps the registered animators and legacy animations and drives them through three engine
 * phases. FixedStep and PreLateUpdate share the animators out by updateMode, and Render catches up
 * on bones that a step left unposed. Each phase walks list_, a copy of animators_, while Add and
 * Remove change the original. An object that is gone reads as null in the copy, is skipped, and
 * leaves the lists at the end of PreLateUpdate.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // Compares addresses, so adding the same object twice leaves one entry, at its first place in
    // the order.
    const bool present =
        std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Raw() == &item; });
    if (!present) list.emplace_back(&item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Raw() == &item; });
}
}  // namespace

void AnimatorSystem::Add(Animator& a) {
    AddOnce(animators_, a);
}
void AnimatorSystem::Remove(Animator& a) {
    RemoveFrom(animators_, a);
}
void AnimatorSystem::Add(Animation& a) {
    AddOnce(animations_, a);
}
void AnimatorSystem::Remove(Animation& a) {
    RemoveFrom(animations_, a);
}

namespace {
bool AnyCameraOn() {
    for (const Camera* c : RenderSystem::Get().cameras()) {
        if (c->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

void AnimatorSystem::FixedStep(float dt) {
    // A copy: an event or IK handler may switch animators on or off.
    list_ = animators_;
    const bool cameraOn = AnyCameraOn();
    for (const Ref<Animator>& r : list_) {
        Animator* a = r.get();
        // Tested during the walk and not when copying, since a handler run by an earlier animator
        // may have switched this one off or destroyed it.
        if (!a || !a->isActiveAndEnabled()) continue;
        if (a->updateMode == AnimatorUpdateMode::AnimatePhysics) a->Step(dt, !a->RigHidden(cameraOn));
    }
}

void AnimatorSystem::PreLateUpdate() {
    list_ = animators_;
    const bool cameraOn = AnyCameraOn();
    for (const Ref<Animator>& r : list_) {
        Animator* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        switch (a->updateMode) {
            case AnimatorUpdateMode::Normal:
                a->Step(Time::deltaTime(), !a->RigHidden(cameraOn));
                break;
            case AnimatorUpdateMode::UnscaledTime:
                a->Step(Time::unscaledDeltaTime(), !a->RigHidden(cameraOn));
                break;
            // These step in FixedStep; a step here as well would advance them twice.
            case AnimatorUpdateMode::AnimatePhysics:
                break;
        }
    }
    const auto legacy = animations_;
    for (const Ref<Animation>& r : legacy) {
        Animation* a = r.get();
        if (a && a->isActiveAndEnabled()) a->Tick(Time::deltaTime());
    }
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

void AnimatorSystem::Render() {
    list_ = animators_;
    for (const Ref<Animator>& r : list_) {
        Animator* a = r.get();
        if (a && a->bonesCulled() && a->isActiveAndEnabled() && a->RigSeenNow()) a->PoseBones();
    }
}
