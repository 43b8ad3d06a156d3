#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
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

void AnimatorSystem::FixedStep(float dt) {
    // A copy: an event or IK handler may switch animators on or off.
    const auto list = animators_;
    for (const Ref<Animator>& r : list) {
        Animator* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        if (a->updateMode == AnimatorUpdateMode::AnimatePhysics) a->Tick(dt);
    }
}

void AnimatorSystem::PreLateUpdate() {
    const auto list = animators_;
    for (const Ref<Animator>& r : list) {
        Animator* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        switch (a->updateMode) {
            case AnimatorUpdateMode::Normal:
                a->Tick(Time::deltaTime());
                break;
            case AnimatorUpdateMode::UnscaledTime:
                a->Tick(Time::unscaledDeltaTime());
                break;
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
