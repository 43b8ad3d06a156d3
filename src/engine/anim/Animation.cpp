/*
 * Plays named clips by keeping one State per clip and blending the enabled ones through binder_.
 * Play, CrossFade and Stop only set times, weights and flags on the states; Tick then advances
 * them, samples each into one blended layer and commits it. Events passed on the way are gathered
 * during the loop and dispatched once the blend is written. The component is registered with
 * AnimatorSystem while enabled.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

// The result is not wrapped, so a looping clip counts its rounds: 5 s into a 2 s clip gives 2.5.
// No clip, or a length of zero, gives 0 rather than a division by zero.
float Animation::State::normalizedTime() const {
    return clip && clip->length > 0.f ? time / clip->length : 0.f;
}

Animation::Animation() : binder_(*this) {}

// The states are copied with their times and weights and share the clips, but binder_ is built
// anew because it works on the component it was given.
Animation::Animation(const Animation& other)
    : Behaviour(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      states_(other.states_),
      binder_(*this) {}

void Animation::Start() {
    // A state already added under the default clip's name is kept, not replaced.
    if (clip && !Find(clip->name)) AddClip(clip);
    if (playAutomatically && clip) Play(clip->name);
}

void Animation::OnEnable() {
    Engine::Get().Service<AnimatorSystem>().Add(*this);
}

void Animation::OnDisable() {
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

void Animation::OnDestroy() {
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

Animation::State* Animation::Find(std::string_view name) {
    for (State& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const {
    return const_cast<Animation*>(this)->Find(name);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) {
        Debug::LogErrorF("animation on ", this->name(), ": AddClip of no clip");
        return;
    }
    if (name.empty()) name = c->name;
    binder_.Reset();
    if (State* s = Find(name)) {
        // Only the clip is swapped: the state keeps its time, speed, weight and enabled flag, so a
        // playing name goes on with the new clip.
        s->clip = std::move(c);
        return;
    }
    State s;
    s.name = std::move(name);
    s.clip = std::move(c);
    // Growing the vector can move the states, which leaves an earlier pointer from GetState
    // dangling.
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    binder_.Reset();
    std::erase_if(states_, [&](const State& s) { return s.name == name; });
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    const State* s = Find(name);
    return s ? s->clip.get() : nullptr;
}

Animation::State* Animation::GetState(std::string_view name) {
    return Find(name);
}

bool Animation::Play() {
    if (!clip) {
        Debug::LogErrorF("animation on ", name(), ": Play with no default clip");
        return false;
    }
    if (!Find(clip->name)) AddClip(clip);
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    State* target = Find(name);
    if (!target) {
        Debug::LogErrorF("animation on ", this->name(), ": no clip \"", name, "\" to play");
        return false;
    }
    for (State& s : states_) {
        if (&s == target) continue;
        s.enabled = false;
        s.weight = 0;
        s.time = 0;
    }
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        // Tick does not advance a fresh state, so the first frame shown is the clip's start and
        // not one frame in.
        target->fresh = true;
    }
    target->weight = 1;
    target->targetWeight = 1;
    target->fadeSpeed = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    State* target = Find(name);
    if (!target) {
        Debug::LogErrorF("animation on ", this->name(), ": no clip \"", name,
                         "\" to cross-fade to");
        return;
    }
    // Written as a negation so that NaN is caught along with zero and negative lengths, before the
    // division below.
    if (!(fadeLength > 0.f)) {
        Play(name);
        return;
    }
    for (State& s : states_) {
        s.targetWeight = &s == target ? 1.f : 0.f;
        // Weight per second: a 0.25 s fade gives 4, so after 0.1 s a clip fading out from 1 stands
        // at 0.6.
        s.fadeSpeed = 1.f / fadeLength;
    }
    // A clip still fading out skips this block and fades back in from its present time and weight.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
        target->fresh = true;
    }
}

void Animation::Stop() {
    for (State& s : states_) {
        s.enabled = false;
        s.time = 0;
        s.weight = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (State* s = Find(name)) {
        s->enabled = false;
        s->time = 0;
        s->weight = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* s = Find(name);
    return s && s->enabled;
}

void Animation::Tick(float deltaTime) {
    std::vector<ClipBinder::DueEvent> due;
    binder_.BeginFrame();
    binder_.BeginLayer();
    for (State& s : states_) {
        if (!s.enabled || !s.clip) continue;
        const float before = s.normalizedTime();
        if (!s.fresh) s.time += deltaTime * s.speed;
        if (s.fadeSpeed > 0.f)
            s.weight = Mathf::MoveTowards(s.weight, s.targetWeight, s.fadeSpeed * deltaTime);
        // Played backwards, a clip ends at 0 instead of at its length.
        const bool ended =
            !s.clip->loop && (s.speed >= 0.f ? s.time >= s.clip->length : s.time <= 0.f);
        if (ended) s.time = Mathf::Clamp(s.time, 0.f, s.clip->length);
        ClipBinder::CollectEvents(*s.clip, before, s.normalizedTime(), s.fresh, due);
        s.fresh = false;
        // Sampling comes before the reset below, so a clip that ends in this step still gives its
        // last frame to the blend.
        binder_.Sample(*s.clip, s.clip->ClipTime(s.normalizedTime()), s.weight);
        // A finished clip holds its last frame; a faded-out one is done.
        if (ended || (s.fadeSpeed > 0.f && s.targetWeight == 0.f && s.weight <= 0.f)) {
            s.enabled = false;
            s.weight = 0;
            s.time = 0;
        }
    }
    binder_.EndLayer(1.f);
    binder_.Commit();
    // Handlers run last because one that adds or removes a clip would otherwise change states_
    // under the loop above.
    if (!due.empty()) binder_.Dispatch(due);
}
