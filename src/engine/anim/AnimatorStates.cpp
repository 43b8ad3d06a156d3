// Animator: layers, states and transitions, and the per-layer frame step.
//
// A layer step: advance the playing state(s); collect the events passed; finish a blend
// whose time is up; if no blend runs, start the first transition whose conditions hold
// (any-state transitions first, then the state's own, in order). A state entered by Play,
// CrossFade or a transition is evaluated first exactly at its start time, events there
// included, and only then advances.

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/math/Mathf.h"

namespace {
// Negative infinity stands for "no time given". Positive infinity and NaN do not match here, so
// callers still test std::isfinite before they use the value.
bool IsNoTime(float t) {
    return std::isinf(t) && t < 0;
}
}  // namespace

// ---- Building the runtime graph ----

bool Animator::CompileTransition(const AnimatorStateTransition& def, const Layer& layer,
                                 std::string_view from, Transition& out) const {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    // The runtime transition points into the controller's own definition instead of copying it, so
    // that definition must stay in place for as long as the compiled layers are used.
    out.def = &def;
    // An exit resolves to the layer's default state, so CompileLayers settles defaultState before
    // it compiles any transition. A named destination may be written as "State" or "Layer.State",
    // since FindState accepts either hash.
    out.destination =
        def.isExit ? layer.defaultState : FindState(layer, StringToHash(def.destinationState));
    auto fail = [&](const std::string& why) {
        Debug::LogErrorF("animator controller \"", controller_->name, "\": transition ", from,
                         " -> ", def.isExit ? "exit" : def.destinationState, " ", why,
                         "; it is left out");
        return false;
    };
    if (out.destination < 0) return fail("goes to no such state");
    // Passes would accept such a transition on every step, and the state would be left as soon as
    // it was entered.
    if (def.conditions.empty() && !def.hasExitTime)
        return fail("has neither conditions nor exit time");
    for (const AnimatorCondition& c : def.conditions) {
        const int hash = StringToHash(c.parameter);
        int index = -1;
        // The search does not stop at a match, so if two parameters share a hash the later one is
        // used.
        for (std::size_t i = 0; i < params_.size(); ++i) {
            if (params_[i].hash == hash) index = static_cast<int>(i);
        }
        if (index < 0) return fail("tests unknown parameter \"" + c.parameter + "\"");
        const T type = params_[static_cast<std::size_t>(index)].type;
        const bool boolean = type == T::Bool || type == T::Trigger;
        // If and IfNot read the bool that triggers share; Equals and NotEqual compare ints, so a
        // float is refused there. Greater and Less take a float or an int, which Holds converts to
        // float first.
        const bool fits = (c.mode == M::If || c.mode == M::IfNot)          ? boolean
                          : (c.mode == M::Equals || c.mode == M::NotEqual) ? type == T::Int
                                                                           : !boolean;
        if (!fits) return fail("tests \"" + c.parameter + "\" in a way its kind does not allow");
        // The condition keeps an index into params_, not a name, so reordering or rebuilding
        // params_ calls for compiling the layers again.
        out.conditions.push_back({index, c.mode, c.threshold});
    }
    return true;
}

// Returns the index of the first state whose short name or full path has this hash, or -1. With
// duplicate names in a layer, the later state cannot be reached by name.
int Animator::FindState(const Layer& layer, int hash) const {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const State& s = layer.states[i];
        if (s.shortNameHash == hash || s.fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

// Rebuilds the runtime graph from the controller and puts each layer back at the start of its
// default state, dropping whatever was playing. params_ must be filled first, because speed
// parameters and conditions are resolved to indices in it.
void Animator::CompileLayers() {
    layers_.clear();
    if (!controller_) return;
    for (const AnimatorControllerLayer& def : controller_->layers) {
        Layer& layer = layers_.emplace_back();
        layer.def = &def;
        // The new layer is already in the list, so a size of 1 means this is the first one, which
        // gets full weight whatever its definition says.
        layer.weight = layers_.size() == 1 ? 1.f : Mathf::Clamp01(def.defaultWeight);
        for (const AnimatorState& s : def.states) {
            State& state = layer.states.emplace_back();
            state.def = &s;
            state.shortNameHash = StringToHash(s.name);
            state.fullPathHash = StringToHash(def.name + "." + s.name);
            state.tagHash = StringToHash(s.tag);
            if (!s.speedParameter.empty()) {
                const int hash = StringToHash(s.speedParameter);
                for (std::size_t i = 0; i < params_.size(); ++i) {
                    if (params_[i].hash == hash &&
                        params_[i].type == AnimatorControllerParameterType::Float) {
                        state.speedParam = static_cast<int>(i);
                    }
                }
                // The error is not fatal: while speedParam stays negative, Rate and InfoFor use a
                // multiplier of 1.
                if (state.speedParam < 0) {
                    Debug::LogErrorF("animator controller \"", controller_->name, "\": state ",
                                     s.name, " speed parameter \"", s.speedParameter,
                                     "\" is not a float parameter");
                }
            }
        }
        // After this and the fallback below, -1 remains just for a layer without states, which
        // StepLayer and SampleLayer skip.
        layer.defaultState = def.defaultState.empty()
                                 ? (layer.states.empty() ? -1 : 0)
                                 : FindState(layer, StringToHash(def.defaultState));
        if (layer.defaultState < 0 && !layer.states.empty()) {
            Debug::LogErrorF("animator controller \"", controller_->name, "\": layer ", def.name,
                             " has no default state \"", def.defaultState, "\"; using the first");
            layer.defaultState = 0;
        }
        // Transitions wait until all states of the layer exist, since one may lead to a state
        // added later. The index i serves both lists because the loop above added one runtime
        // state per definition, in the same order.
        for (std::size_t i = 0; i < def.states.size(); ++i) {
            for (const AnimatorStateTransition& t : def.states[i].transitions) {
                Transition x;
                if (CompileTransition(t, layer, def.states[i].name, x)) {
                    layer.states[i].transitions.push_back(std::move(x));
                }
            }
        }
        for (const AnimatorStateTransition& t : def.anyStateTransitions) {
            Transition x;
            if (CompileTransition(t, layer, "any state", x)) layer.anyState.push_back(std::move(x));
        }
        // Marked fresh, so the first step evaluates time 0 and the events there before time moves
        // on.
        layer.current = Playback{layer.defaultState, 0, 0, true};
    }
}

// ---- Lookups ----

const Animator::Layer* Animator::LayerAt(int layer, const char* caller) const {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) {
        return &layers_[static_cast<std::size_t>(layer)];
    }
    Debug::LogErrorF("animator on ", name(), ": ", caller, " on layer ", layer,
                     ", which it has not");
    return nullptr;
}

// Finds a state by hash. A layer of -1 searches the layers in order, and on success the caller's
// layer variable is overwritten with the one found, so it can be used as an index afterwards. On
// failure an error has been logged and the outputs are not to be used.
bool Animator::ResolveState(int hash, std::string_view stateName, int& layer, int& state,
                            const char* caller) const {
    if (layer == -1) {
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            state = FindState(layers_[i], hash);
            if (state >= 0) {
                layer = static_cast<int>(i);
                return true;
            }
        }
    } else if (const Layer* l = LayerAt(layer, caller)) {
        state = FindState(*l, hash);
        if (state >= 0) return true;
    } else {
        // LayerAt has already reported the bad layer, so no second message follows.
        return false;
    }
    if (stateName.empty()) {
        Debug::LogErrorF("animator on ", name(), ": ", caller, " of state id ", hash,
                         ", which layer ", layer, " has not");
    } else {
        Debug::LogErrorF("animator on ", name(), ": ", caller, " of state \"", stateName,
                         "\", which layer ", layer, " has not");
    }
    return false;
}

const AnimationClip* Animator::ClipOf(const Layer& layer, const Playback& p) const {
    if (p.state < 0) return nullptr;
    return layer.states[static_cast<std::size_t>(p.state)].def->motion.get();
}

// Seconds of one pass at speed 1. The floor of 0.001 keeps an empty clip from causing a division
// by zero in Rate and in the conversions from seconds to normalised time.
float Animator::Length(const Layer& layer, const Playback& p) const {
    const AnimationClip* clip = ClipOf(layer, p);
    return clip ? Mathf::Max(clip->length, 0.001f) : 1.f;
}

float Animator::Rate(const Layer& layer, const Playback& p) const {
    if (p.state < 0) return 0.f;
    const State& s = layer.states[static_cast<std::size_t>(p.state)];
    const float multiplier =
        s.speedParam >= 0 ? params_[static_cast<std::size_t>(s.speedParam)].f : 1.f;
    return s.def->speed * multiplier / Length(layer, p);
}

// ---- The layer step ----

void Animator::CollectEvents(const Layer& layer, Playback& p) {
    // Passes on the span covered by this step. For a fresh playback previous equals time, so the
    // fresh flag is what tells the binder that the state has just been entered.
    if (const AnimationClip* clip = ClipOf(layer, p)) {
        ClipBinder::CollectEvents(*clip, p.previous, p.time, p.fresh, due_);
    }
}

// Advances one layer by dt seconds. Events are collected before a finished blend is swapped in and
// before a new transition is chosen, so the part of the step played in the old state still
// delivers its events.
void Animator::StepLayer(Layer& layer, float dt) {
    if (layer.current.state < 0) return;
    auto advance = [&](Playback& p) {
        p.previous = p.time;
        // A fresh playback holds its start time for this step, leaving previous equal to time.
        if (!p.fresh) p.time += dt * Rate(layer, p);
    };
    advance(layer.current);
    CollectEvents(layer, layer.current);
    if (layer.inTransition) {
        advance(layer.next);
        CollectEvents(layer, layer.next);
        // A blend shows its start first, like any state entered.
        if (!layer.next.fresh) layer.elapsed += dt;
        // With a 0.25 s blend started by a transition and steps of 0.1 s, elapsed reads 0.1, 0.2
        // and 0.3 on the following steps, so the third one ends it. The destination keeps the time
        // it reached during the blend, and its events for this step are already collected.
        if (layer.elapsed >= layer.duration) {
            layer.current = layer.next;
            layer.inTransition = false;
        }
    }
    // While a blend runs no transition is considered, so just Play or CrossFade can cut it short.
    // When the blend has ended in this very step, the state it led to may start a transition of
    // its own at once.
    if (!layer.inTransition) {
        if (const Transition* t = ChooseTransition(layer)) StartTransition(layer, *t);
    }
    // Cleared last, because ExitTimeReached and the events of a state entered above still read the
    // flag. From the next step on, both playbacks advance.
    layer.current.fresh = false;
    layer.next.fresh = false;
}

bool Animator::Holds(const Condition& c) const {
    using M = AnimatorConditionMode;
    const Param& p = params_[static_cast<std::size_t>(c.param)];
    // The type picks the field for Greater and Less; the other modes read the bool or the int
    // directly.
    const float v = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
    switch (c.mode) {
        case M::If:
            return p.b;
        case M::IfNot:
            return !p.b;
        case M::Greater:
            return v > c.threshold;
        case M::Less:
            return v < c.threshold;
        case M::Equals:
            return p.i == static_cast<int>(c.threshold);
        case M::NotEqual:
            return p.i != static_cast<int>(c.threshold);
    }
    return false;
}

bool Animator::ExitTimeReached(const Playback& p, float exitTime) const {
    // From 1 up the exit time is a point the state reaches once; below 1 it comes round once
    // per loop, and a transition that misses it waits for the next.
    if (exitTime >= 1.f) return p.time >= exitTime;
    // The floor rises when time passes exitTime plus a whole number. With exitTime 0.9, going from
    // 1.85 to 1.95 takes it from floor(0.95) = 0 to floor(1.05) = 1, so the point was reached.
    const float before = std::floor(p.previous - exitTime);
    const float now = std::floor(p.time - exitTime);
    // A fresh playback has covered no span, so both floors are equal; the second test catches a
    // state entered exactly on its exit point. Time running backwards lowers the floor and does
    // not count.
    return now > before || (p.fresh && p.time - exitTime == now);
}

// The exit time and all conditions must hold in the same step. The exit time is measured on the
// current state, for any-state transitions too.
bool Animator::Passes(const Layer& layer, const Transition& t) const {
    if (t.def->hasExitTime && !ExitTimeReached(layer.current, t.def->exitTime)) return false;
    for (const Condition& c : t.conditions) {
        if (!Holds(c)) return false;
    }
    return true;
}

// The first transition that passes wins, so the order in which content added them is their
// priority. The layer must have a current state, as it is used below as an index without a check;
// StepLayer has returned earlier when there is none.
const Animator::Transition* Animator::ChooseTransition(const Layer& layer) const {
    for (const Transition& t : layer.anyState) {
        if (!t.def->canTransitionToSelf && t.destination == layer.current.state) continue;
        if (Passes(layer, t)) return &t;
    }
    const State& s = layer.states[static_cast<std::size_t>(layer.current.state)];
    for (const Transition& t : s.transitions) {
        if (Passes(layer, t)) return &t;
    }
    return nullptr;
}

void Animator::StartTransition(Layer& layer, const Transition& t) {
    // The triggers that let the transition through are used up by it.
    for (const Condition& c : t.conditions) {
        // Parameters are shared by all layers, so a layer stepped after this one no longer sees
        // the trigger unless it is set again.
        Param& p = params_[static_cast<std::size_t>(c.param)];
        if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
    // Worked out before BeginCrossFade, which may replace the current state. A relative duration
    // of 0.25 out of a 2 s clip gives 0.5 s; the state's speed does not enter into it.
    const float seconds =
        t.def->hasFixedDuration ? t.def->duration : t.def->duration * Length(layer, layer.current);
    BeginCrossFade(layer, t.destination, seconds, t.def->offset);
    // The new state is evaluated this step at its start; its events there fire now.
    Playback& entered = layer.inTransition ? layer.next : layer.current;
    // With no blend time the new state is already the current one, otherwise it is the incoming
    // side.
    CollectEvents(layer, entered);
}

// Makes a state the current one or the incoming side of a new blend, starting at the normalised
// time offset. It collects no events: StartTransition does so right after, while a state entered
// from CrossFade waits for the next step.
void Animator::BeginCrossFade(Layer& layer, int state, float seconds, float offset) {
    if (layer.inTransition) {
        // Cut a running blend short: keep whichever side of it shows more.
        if (layer.elapsed * 2.f >= layer.duration) layer.current = layer.next;
        // Of a 0.25 s blend, 0.1 s in keeps the old state (0.2 < 0.25) and 0.15 s in keeps the new
        // one (0.3 >= 0.25). The other side is dropped at once, as a layer holds two playbacks at
        // most.
        layer.inTransition = false;
    }
    const Playback entered{state, offset, offset, true};
    // Written as a negation so that NaN switches at once, like zero and negative durations. This
    // keeps duration above 0 whenever inTransition is set, which the divisions by it elsewhere
    // depend on.
    if (!(seconds > 0.f) || layer.current.state < 0) {
        layer.current = entered;
        return;
    }
    layer.next = entered;
    layer.inTransition = true;
    layer.elapsed = 0;
    layer.duration = seconds;
}

// Samples the layer's clips at their present times without advancing them. The two sides share a
// weight of 1: 0.1 s into a 0.25 s blend the current state gets 0.6 and the next one 0.4. A state
// without a clip writes nothing, and its share is not given to the other side.
void Animator::SampleLayer(const Layer& layer, bool poseBones) {
    if (layer.current.state < 0) return;
    const float blend = layer.inTransition ? Mathf::Clamp01(layer.elapsed / layer.duration) : 0.f;
    if (const AnimationClip* clip = ClipOf(layer, layer.current)) {
        binder_.Sample(*clip, clip->ClipTime(layer.current.time), 1.f - blend);
        if (poseBones) bones_.Sample(*clip, clip->ClipTime(layer.current.time), 1.f - blend);
    }
    if (!layer.inTransition) return;
    if (const AnimationClip* clip = ClipOf(layer, layer.next)) {
        binder_.Sample(*clip, clip->ClipTime(layer.next.time), blend);
        if (poseBones) bones_.Sample(*clip, clip->ClipTime(layer.next.time), blend);
    }
}

// The bone half of SampleLayer by itself, with the same weights, so a change to the blending
// belongs in both.
void Animator::SampleBones(const Layer& layer) {
    if (layer.current.state < 0) return;
    const float blend = layer.inTransition ? Mathf::Clamp01(layer.elapsed / layer.duration) : 0.f;
    if (const AnimationClip* clip = ClipOf(layer, layer.current)) {
        bones_.Sample(*clip, clip->ClipTime(layer.current.time), 1.f - blend);
    }
    if (!layer.inTransition) return;
    if (const AnimationClip* clip = ClipOf(layer, layer.next)) {
        bones_.Sample(*clip, clip->ClipTime(layer.next.time), blend);
    }
}

// ---- Play and CrossFade ----

void Animator::PlayResolved(int hash, std::string_view stateName, int layerIndex,
                            float normalizedTime, bool fixedTime) {
    // Shared by the Play calls. The time is in seconds if fixedTime is set and normalised
    // otherwise.
    int state = -1;
    if (!ResolveState(hash, stateName, layerIndex, state, "Play")) return;
    Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
    if (IsNoTime(normalizedTime)) {
        // Lets a caller ask for the same state every frame without restarting it. During a blend
        // the request goes through, ending the blend and starting the state from 0.
        if (layer.current.state == state && !layer.inTransition) return;
        normalizedTime = 0;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    // Seconds become a fraction of the destination: 1 s into a 4 s clip is 0.25. The temporary
    // playback merely tells Length which state is meant.
    if (fixedTime) normalizedTime /= Length(layer, Playback{state});
    layer.inTransition = false;
    // Fresh with equal times, so the next step evaluates exactly this moment and collects its
    // events; nothing fires inside the call.
    layer.current = Playback{state, normalizedTime, normalizedTime, true};
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    PlayResolved(StringToHash(stateName), stateName, layer, normalizedTime, false);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    // The empty name makes ResolveState report the hash if the state is not found.
    PlayResolved(stateHash, {}, layer, normalizedTime, false);
}
void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    PlayResolved(StringToHash(stateName), stateName, layer, fixedTime, true);
}

// Shared by the CrossFade calls. fixedDuration decides the unit of both duration and offset:
// seconds, or source lengths for the duration and destination lengths for the offset. Unlike Play,
// fading to the state already playing is not skipped; it blends from its present time to the
// offset.
void Animator::CrossFadeResolved(int hash, std::string_view stateName, float duration,
                                 bool fixedDuration, int layerIndex, float offset) {
    int state = -1;
    if (!ResolveState(hash, stateName, layerIndex, state, "CrossFade")) return;
    Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
    if (IsNoTime(offset) || !std::isfinite(offset)) offset = 0;
    if (fixedDuration) {
        // BeginCrossFade wants seconds for the blend but a normalised start, so here the offset
        // alone needs converting.
        offset /= Length(layer, Playback{state});
    } else {
        // A duration of 0.25 out of a 2 s state becomes 0.5 s. With no current state the factor
        // does not matter, since BeginCrossFade then switches at once.
        duration *= layer.current.state < 0 ? 1.f : Length(layer, layer.current);
    }
    BeginCrossFade(layer, state, duration, offset);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFadeResolved(StringToHash(stateName), stateName, normalizedTransitionDuration, false,
                      layer, normalizedTimeOffset);
}
void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    CrossFadeResolved(stateHash, {}, normalizedTransitionDuration, false, layer,
                      normalizedTimeOffset);
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration,
                                    int layer, float fixedTimeOffset) {
    CrossFadeResolved(StringToHash(stateName), stateName, fixedTransitionDuration, true, layer,
                      fixedTimeOffset);
}
void Animator::CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    CrossFadeResolved(stateHash, {}, fixedTransitionDuration, true, layer, fixedTimeOffset);
}

// ---- Reading the layers ----

AnimatorStateInfo Animator::InfoFor(const Layer& layer, const Playback& p) const {
    AnimatorStateInfo info;
    // A layer without states reports the default info, with zero hashes and times.
    if (p.state < 0) return info;
    const State& s = layer.states[static_cast<std::size_t>(p.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = p.time;
    info.speed = s.def->speed;
    info.speedMultiplier =
        s.speedParam >= 0 ? params_[static_cast<std::size_t>(s.speedParam)].f : 1.f;
    // The sign is dropped because a length is positive in either direction. A 2 s clip at rate 0.5
    // reports 4 s; at rate 0 the clip's own length is given instead of dividing by zero.
    const float rate = std::fabs(info.speed * info.speedMultiplier);
    info.length = rate > 0.f ? Length(layer, p) / rate : Length(layer, p);
    const AnimationClip* clip = ClipOf(layer, p);
    info.loop = clip && clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const Layer* l = LayerAt(layer, "GetCurrentAnimatorStateInfo");
    return l ? InfoFor(*l, l->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const Layer* l = LayerAt(layer, "GetNextAnimatorStateInfo");
    // next keeps its old contents after a blend ends, so inTransition must be tested before
    // reading it.
    return l && l->inTransition ? InfoFor(*l, l->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const Layer* l = LayerAt(layer, "IsInTransition");
    return l && l->inTransition;
}

// Gives one entry at most, and none for a state without a clip.
std::vector<AnimatorClipInfo> Animator::ClipInfoFor(const Layer& layer, const Playback& p,
                                                    float weight) const {
    if (p.state < 0) return {};
    const auto& clip = layer.states[static_cast<std::size_t>(p.state)].def->motion;
    if (!clip) return {};
    return {AnimatorClipInfo{clip, weight}};
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const Layer* l = LayerAt(layer, "GetCurrentAnimatorClipInfo");
    if (!l) return {};
    // The same blend share that SampleLayer uses; the layer's own weight is not multiplied in.
    const float blend = l->inTransition ? Mathf::Clamp01(l->elapsed / l->duration) : 0.f;
    return ClipInfoFor(*l, l->current, 1.f - blend);
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    const Layer* l = LayerAt(layer, "GetNextAnimatorClipInfo");
    if (!l || !l->inTransition) return {};
    return ClipInfoFor(*l, l->next, Mathf::Clamp01(l->elapsed / l->duration));
}

// Checks the range itself instead of calling LayerAt, so asking about a missing layer logs no
// error.
bool Animator::HasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return FindState(layers_[static_cast<std::size_t>(layer)], stateHash) >= 0;
}

std::string Animator::GetLayerName(int layer) const {
    const Layer* l = LayerAt(layer, "GetLayerName");
    return l ? l->def->name : std::string();
}

// Compares the names themselves and returns the first match, or -1 without logging.
int Animator::GetLayerIndex(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].def->name == layerName) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    const Layer* l = LayerAt(layer, "GetLayerWeight");
    return l ? l->weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Called for its range check and error message; the pointer it returns is const, so the write
    // below goes through layers_.
    if (!LayerAt(layer, "SetLayerWeight")) return;
    if (layer == 0) return;  // the first layer always plays at full weight
    // NaN or infinity leaves the previous weight in place, whereas finite values outside 0 to 1
    // are clamped.
    if (!std::isfinite(weight)) {
        Debug::LogErrorF("animator on ", name(), ": layer ", layer, " weight ", weight, " ignored");
        return;
    }
    layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// ---- AnimatorStateInfo ----

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // Accepts the same two hashes as FindState, so a name that Play accepts for a state also
    // matches here.
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}
