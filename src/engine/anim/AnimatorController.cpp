/*
 * Builds the data of an animator controller through chained calls: parameters and layers on the
 * controller, states on a layer, transitions on a state or layer, conditions on a transition.
 * Setters return the object they were called on, while the calls that add a layer, state or
 * transition return the new element, so a chain moves down a level there. Names are stored as
 * given, with no lookup or duplicate check, so a transition may name a state that is added later.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"

namespace {
// Shared by the six condition builders. Each call appends, so repeated calls pile up conditions on
// the transition rather than replacing the earlier one.
AnimatorStateTransition& AddCondition(AnimatorStateTransition& t, AnimatorConditionMode mode,
                                      std::string param, float threshold) {
    t.conditions.push_back({mode, std::move(param), threshold});
    return t;
}
}  // namespace

// If and IfNot compare with no number, so the 0 passed on only fills the threshold field.
AnimatorStateTransition& AnimatorStateTransition::If(std::string param) {
    return AddCondition(*this, AnimatorConditionMode::If, std::move(param), 0);
}
AnimatorStateTransition& AnimatorStateTransition::IfNot(std::string param) {
    return AddCondition(*this, AnimatorConditionMode::IfNot, std::move(param), 0);
}
AnimatorStateTransition& AnimatorStateTransition::Greater(std::string param, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Greater, std::move(param), threshold);
}
AnimatorStateTransition& AnimatorStateTransition::Less(std::string param, float threshold) {
    return AddCondition(*this, AnimatorConditionMode::Less, std::move(param), threshold);
}
// The integer is kept as a float, which is exact up to 16777216 in magnitude; 16777217 would be
// stored as 16777216.
AnimatorStateTransition& AnimatorStateTransition::Equals(std::string param, int value) {
    return AddCondition(*this, AnimatorConditionMode::Equals, std::move(param),
                        static_cast<float>(value));
}
AnimatorStateTransition& AnimatorStateTransition::NotEqual(std::string param, int value) {
    return AddCondition(*this, AnimatorConditionMode::NotEqual, std::move(param),
                        static_cast<float>(value));
}
// The flag is set beside the value, so an exit time of 0 still differs from having none.
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
// Shares the duration field with NormalizedDuration; the flag tells the unit, and the later call
// of the two wins.
AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    duration = seconds;
    hasFixedDuration = true;
    return *this;
}
// Counts in lengths of the source state: 0.25 on a source of 2 seconds means half a second.
AnimatorStateTransition& AnimatorStateTransition::NormalizedDuration(float sourceLengths) {
    duration = sourceLengths;
    hasFixedDuration = false;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Offset(float normalizedTime) {
    offset = normalizedTime;
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::NotToSelf() {
    canTransitionToSelf = false;
    return *this;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destination) {
    auto& t = transitions.emplace_back();
    t.destinationState = std::move(destination);
    return t;
}
// Sets no destination name; isExit alone marks where this transition goes.
AnimatorStateTransition& AnimatorState::AddExitTransition() {
    auto& t = transitions.emplace_back();
    t.isExit = true;
    return t;
}
AnimatorState& AnimatorState::Speed(float s) {
    speed = s;
    return *this;
}
AnimatorState& AnimatorState::SpeedParameter(std::string param) {
    speedParameter = std::move(param);
    return *this;
}
AnimatorState& AnimatorState::Tag(std::string t) {
    tag = std::move(t);
    return *this;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName,
                                                 std::shared_ptr<AnimationClip> clip) {
    auto& s = states.emplace_back();
    s.name = std::move(stateName);
    s.motion = std::move(clip);
    return s;
}
// Stored on the layer, not on a state, so it belongs to no single source state.
AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination) {
    auto& t = anyStateTransitions.emplace_back();
    t.destinationState = std::move(destination);
    return t;
}
AnimatorControllerLayer& AnimatorControllerLayer::DefaultState(std::string stateName) {
    defaultState = std::move(stateName);
    return *this;
}
// Overwrites the weight that AddLayer was given.
AnimatorControllerLayer& AnimatorControllerLayer::Weight(float w) {
    defaultWeight = w;
    return *this;
}
// The mask is shared, not copied, so one mask can serve several layers.
AnimatorControllerLayer& AnimatorControllerLayer::Mask(std::shared_ptr<AvatarMask> mask) {
    avatarMask = std::move(mask);
    return *this;
}

AnimatorControllerLayer& AnimatorControllerLayer::IKPass(bool on) {
    iKPass = on;
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string paramName,
                                                     AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(paramName);
    p.type = type;
    parameters.push_back(std::move(p));
    return *this;
}
// AddParameter pushes at the end, so back() is the parameter just added; AddInt and AddBool depend
// on this too.
AnimatorController& AnimatorController::AddFloat(std::string paramName, float defaultValue) {
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Float);
    parameters.back().defaultFloat = defaultValue;
    return *this;
}
AnimatorController& AnimatorController::AddInt(std::string paramName, int defaultValue) {
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Int);
    parameters.back().defaultInt = defaultValue;
    return *this;
}
AnimatorController& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    AddParameter(std::move(paramName), AnimatorControllerParameterType::Bool);
    parameters.back().defaultBool = defaultValue;
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string paramName) {
    return AddParameter(std::move(paramName), AnimatorControllerParameterType::Trigger);
}

// Returns the layer, so adding further parameters or layers has to start again from the
// controller.
AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName, float weight) {
    auto& l = layers.emplace_back();
    l.name = std::move(layerName);
    l.defaultWeight = weight;
    return l;
}

// Lists each clip once, in order of first use across the layers; states playing clips A, B, A give
// A, B.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            // States without a clip are skipped. Clips are compared by pointer, so two separate
            // clips with equal content both appear.
            if (state.motion && std::find(out.begin(), out.end(), state.motion) == out.end()) {
                out.push_back(state.motion);
            }
        }
    }
    return out;
}
