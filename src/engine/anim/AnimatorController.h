#pragma once

// An animator graph, built in code by content and shared by every Animator that plays it:
// named parameters, layers (each a state machine with a weight), states that play clips,
// and transitions with conditions, exit times and blend durations.
//
//   auto c = std::make_shared<AnimatorController>("HUD");
//   c->AddParameter("Pause", AnimatorControllerParameterType::Bool);
//   auto& layer = c->AddLayer("Base Layer");
//   layer.AddState("Hidden", hideClip).AddTransition("Shown").If("Pause").Duration(0);
//   layer.AddState("Shown", showClip).AddTransition("Hidden").IfNot("Pause").Duration(0);
//
// A state writes only the fields its clip has curves for; the others keep whatever value they
// had, so a "hidden" state lists the fields it hides as a "shown" one lists those it shows.
//
// Build the whole graph before handing it to animators: they resolve names when they take
// the controller (Animator::Rebind picks up later edits). States, layers and transitions
// live in deques, so references returned by the Add calls stay valid while more are added.

#include <deque>
#include <memory>
#include <string>
#include <vector>

class AnimationClip;
class AvatarMask;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

// A transition out of a state (or out of any state). With no conditions it needs an exit
// time; a trigger in its conditions is used up when the transition starts.
struct AnimatorStateTransition {
    std::string destinationState;  // empty with isExit: back to the layer's default state
    bool isExit = false;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised source time; below 1 it is checked once per loop, from 1 up once.
    float exitTime = 1.f;
    float duration = 0.25f;        // blend time
    bool hasFixedDuration = true;  // duration in seconds, else in source-state lengths
    float offset = 0;              // normalised start time in the destination
    // Any-state transitions only: whether one may restart the state already playing. Leave
    // it on for triggers; a bool that stays true would restart the state every step.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& If(std::string param);
    AnimatorStateTransition& IfNot(std::string param);
    AnimatorStateTransition& Greater(std::string param, float threshold);
    AnimatorStateTransition& Less(std::string param, float threshold);
    AnimatorStateTransition& Equals(std::string param, int value);
    AnimatorStateTransition& NotEqual(std::string param, int value);
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& Duration(float seconds);
    AnimatorStateTransition& NormalizedDuration(float sourceLengths);
    AnimatorStateTransition& Offset(float normalizedTime);
    AnimatorStateTransition& NotToSelf();
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<AnimationClip> motion;  // may be empty: the state then lasts 1 s
    float speed = 1.f;
    std::string speedParameter;                       // a float parameter multiplying speed, if set
    std::deque<AnimatorStateTransition> transitions;  // checked in order

    AnimatorStateTransition& AddTransition(std::string destination);
    AnimatorStateTransition& AddExitTransition();
    AnimatorState& Speed(float s);
    AnimatorState& SpeedParameter(std::string param);
    AnimatorState& Tag(std::string t);
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.f;  // the first layer always plays at weight 1
    bool iKPass = false;        // sends OnAnimatorIK(layer) to the animated object
    std::shared_ptr<AvatarMask> avatarMask;  // bones this layer may move; null: all
    std::string defaultState;   // empty: the first state added
    std::deque<AnimatorState> states;
    std::deque<AnimatorStateTransition> anyStateTransitions;  // checked before the state's

    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr);
    AnimatorStateTransition& AddAnyStateTransition(std::string destination);
    AnimatorControllerLayer& DefaultState(std::string stateName);
    AnimatorControllerLayer& Weight(float w);
    AnimatorControllerLayer& IKPass(bool on = true);
    AnimatorControllerLayer& Mask(std::shared_ptr<AvatarMask> mask);
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::deque<AnimatorControllerLayer> layers;

    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    AnimatorController& AddParameter(std::string paramName, AnimatorControllerParameterType type);
    AnimatorController& AddFloat(std::string paramName, float defaultValue = 0);
    AnimatorController& AddInt(std::string paramName, int defaultValue = 0);
    AnimatorController& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string paramName);
    AnimatorControllerLayer& AddLayer(std::string layerName, float weight = 1.f);

    // Every clip its states play, each once, in the order first met.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};
