#pragma once

// Plays an AnimatorController on its object: named parameters steer the state machine of
// each layer, the states' clips drive fields through their curves and call methods by name
// through their events, and an IK pass lets components set look-at and limb goals.
// The engine steps every enabled animator of an active object once per frame after Update
// (or once per fixed step, see updateMode); a disabled or inactive one keeps its states and
// parameters and carries on from them when switched back on.
//
//   anim = GetComponent<Animator>();
//   anim->SetBool("Pause", true);
//   anim->SetFloat("walkSpeed", speed, 0.2f, 0.2f);      // damped
//   anim->Play("NTimer", 11, 0.99f);
//   if (anim->GetCurrentAnimatorStateInfo(0).IsName("Idle")) anim->SetTrigger("Talk2");
//
// Clips that key bones (BoneTrack) pose a skinned rig below the animator; with an Avatar the
// IK pass then turns the head toward the look-at goal and bends arms and legs onto their
// goals, after OnAnimatorIK has set them.
//
// Sections of Animator.cpp: controller and parameters; AnimatorStates.cpp: layers, states,
// transitions and the frame step; AnimatorIK.cpp: the IK pass and its goals;
// AnimatorIKSolve.cpp: look-at and two-bone limbs applied to the bones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorClipInfo.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Avatar.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/BonePose.h"
#include "engine/anim/ClipBinder.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class SkinnedMeshRenderer;
// Which clock steps the animator: the frame's scaled time, each fixed step, or real time
// (HUD animators, so screens still play while the time scale is 0).
enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

// What an animator does while no camera sees its rig. AlwaysAnimate poses the bones every
// frame regardless. CullUpdateTransforms keeps the states, parameters, events, field curves
// and root motion going (all that game code can see) but leaves the bones where they are
// and skips the IK pass; a rig coming into view is posed again before that frame is drawn.
// With no camera on at all (a headless test, the server) nothing is culled.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };

class Animator final : public Behaviour {
public:
    Animator();
    Animator(const Animator& other);

    // Stable 32-bit hash of a parameter or state name (states also answer to "Layer.State").
    static int StringToHash(std::string_view name);

    float speed = 1.f;  // multiplies every layer's playback; 0 freezes the animator
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Curves on this object's own local position and Euler angles are written only when set;
    // otherwise the game (an agent, a controller) moves the root and the clip moves the limbs.
    bool applyRootMotion = false;
    bool fireEvents = true;
    // A crowd of skinned people off screen costs only its state machines this way.
    AnimatorCullingMode cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    // True while the last step left the bones alone because no camera saw the rig.
    bool bonesCulled() const { return bonesStale_; }

    // The controller played. Setting one (also a different one at run time) resets the
    // parameters to its defaults and every layer to its default state.
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // Reads the controller again (after edits) and finds curve targets anew (after objects
    // were added below); parameters keep their values, layers restart at their defaults.
    void Rebind();

    // Parameters, by name or by StringToHash id. An unknown name or a parameter of another
    // kind is logged once per name and ignored (getters then return 0 / false).
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves toward `value` like a critically damped spring taking about `dampTime` seconds,
    // advanced by `deltaTime` (callers pass the frame time, or a fixed step of their own).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Reads a bool, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    // A set trigger stays set until a transition that tests it starts (which uses it up) or
    // ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    int parameterCount() const { return static_cast<int>(params_.size()); }
    // The parameters with their current values as defaults.
    std::vector<AnimatorControllerParameter> parameters() const;

    // Jumps to a state. layer -1 takes the first layer that has it; a normalised time of
    // -infinity starts the state from 0 unless it is already playing, then leaves it be.
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    // Jumps to a state at a time in seconds.
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = 0.f);
    // Blends into a state over a duration given in lengths of the current state, or in
    // seconds; the offset is where the new state starts (normalised, or seconds).
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration,
                              int layer = -1, float fixedTimeOffset = 0.f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.f);

    // Layer state. A bad layer index is logged and reads as an empty state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateHash) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    float GetLayerWeight(int layer) const;
    // Layers above the first blend over the ones below by their weight (0..1); the first
    // layer always plays at full weight.
    void SetLayerWeight(int layer, float weight);

    // IK goals, set by components in OnAnimatorIK and kept for the avatar (procedural
    // characters and tests read them back). Weights are clamped to 0..1.
    struct LookAt {
        Vector3 position;
        float weight = 0, bodyWeight = 0, headWeight = 1, eyesWeight = 0, clampWeight = 0.5f;
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation = Quaternion::identity;
        float positionWeight = 0, rotationWeight = 0;
    };
    void SetLookAtPosition(Vector3 position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.f, float headWeight = 1.f,
                         float eyesWeight = 0.f, float clampWeight = 0.5f);
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    const LookAt& lookAt() const { return lookAt_; }
    // Name of the method each IK-pass layer sends to the object's enabled components, with
    // the layer index as its int argument: d.Method("OnAnimatorIK", &AvatarIk::OnAnimatorIK).
    static constexpr const char* kIKMethod = "OnAnimatorIK";

    // Which transforms are the humanoid's head, arms and legs (for IK and GetBoneTransform).
    const std::shared_ptr<Avatar>& avatar() const { return avatar_; }
    void SetAvatar(std::shared_ptr<Avatar> avatar);
    bool isHuman() const { return avatar_ != nullptr; }
    // The bone of that body part below this animator; null without an avatar or that bone.
    Transform* GetBoneTransform(HumanBodyBones bone);
    // Where an elbow or knee should point while its limb is bent onto a goal.
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vector3 GetIKHintPosition(AvatarIKHint hint) const { return hints_[static_cast<std::size_t>(hint) & 3u].position; }
    float GetIKHintPositionWeight(AvatarIKHint hint) const { return hints_[static_cast<std::size_t>(hint) & 3u].weight; }

    // Advances the animator by `deltaTime` seconds now (scaled by `speed`): transitions,
    // curves, events, then the IK pass. Always poses the bones; the frame loop culls.
    void Tick(float deltaTime) { Step(deltaTime, true); }

    // A shortcut that changes no result, on by default: a step whose layers sample the same
    // clips at the same times and weights as the last step, onto fields that still hold what
    // the last step left (an idle HUD's screens at rest), writes nothing and samples nothing.
    // Time, transitions, events and the IK pass go on as ever. Off, every step samples.
    void SetShortcuts(bool on) { shortcuts_ = on; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;
    // The frame step; without `poseBones` the bones and IK are left for PoseBones.
    void Step(float deltaTime, bool poseBones);
    // Writes the bones for the states' current times (no time passes, no events), then IK.
    void PoseBones(bool withIK = true);
    // Whether the frame loop may leave the bones alone: culling on, a camera on, and no
    // skinned mesh of this rig seen in the last frame drawn.
    bool RigHidden(bool cameraOn);
    // Whether a camera sees a skinned mesh of this rig from where the cameras are now.
    bool RigSeenNow();
    void FindRigRenderers();
    struct Param {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // of the damped SetFloat
    };
    struct Condition {
        int param = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        const AnimatorStateTransition* def = nullptr;
        int destination = -1;
        std::vector<Condition> conditions;
    };
    struct State {
        const AnimatorState* def = nullptr;
        int fullPathHash = 0, shortNameHash = 0, tagHash = 0;
        int speedParam = -1;
        std::vector<Transition> transitions;
    };
    // One state being played: its normalised time now and before this step.
    struct Playback {
        int state = -1;
        float time = 0;
        float previous = 0;
        bool fresh = true;  // not yet evaluated: the next step starts exactly at `time`
    };
    struct Layer {
        const AnimatorControllerLayer* def = nullptr;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        float weight = 1;
        Playback current, next;
        bool inTransition = false;
        float elapsed = 0, duration = 0;  // of the transition, seconds
    };
    enum class Access { Float, Int, Bool, ReadBool, Trigger };

    // Animator.cpp
    Param* FindParam(int hash, std::string_view name, Access access) const;
    void Report(int hash, std::string_view name, const char* what) const;
    void CompileParameters(bool keepValues);
    // AnimatorStates.cpp
    void CompileLayers();
    bool CompileTransition(const AnimatorStateTransition& def, const Layer& layer,
                           std::string_view from, Transition& out) const;
    int FindState(const Layer& layer, int hash) const;
    bool ResolveState(int hash, std::string_view name, int& layer, int& state,
                      const char* caller) const;
    const Layer* LayerAt(int layer, const char* caller) const;
    const AnimationClip* ClipOf(const Layer& layer, const Playback& p) const;
    float Rate(const Layer& layer, const Playback& p) const;    // normalised units per second
    float Length(const Layer& layer, const Playback& p) const;  // seconds of one pass at speed 1
    void StepLayer(Layer& layer, float dt);
    void CollectEvents(const Layer& layer, Playback& p);
    const Transition* ChooseTransition(const Layer& layer) const;
    bool Passes(const Layer& layer, const Transition& t) const;
    bool ExitTimeReached(const Playback& p, float exitTime) const;
    bool Holds(const Condition& c) const;
    void StartTransition(Layer& layer, const Transition& t);
    void BeginCrossFade(Layer& layer, int state, float seconds, float offset);
    void SampleLayer(const Layer& layer, bool poseBones);
    // What a layer's sampling reads: its clips, their clip times, the blend and layer weights.
    struct LayerSample {
        const AnimationClip* clip[2] = {nullptr, nullptr};
        float time[2] = {0, 0};
        float weight[2] = {0, 0};
        float layerWeight = 0;
        std::uint32_t blending = 0;
    };
    static_assert(sizeof(LayerSample) == 40, "compared as bytes: no padding");
    LayerSample SampleOf(const Layer& layer, std::size_t index) const;
    // Whether this step may leave sampling out: see SetShortcuts.
    bool SamplesAsLastStep(bool poseBones);
    void SampleBones(const Layer& layer);
    void PlayResolved(int hash, std::string_view name, int layer, float normalizedTime,
                      bool fixedTime);
    void CrossFadeResolved(int hash, std::string_view name, float duration, bool fixedDuration,
                           int layer, float offset);
    AnimatorStateInfo InfoFor(const Layer& layer, const Playback& p) const;
    std::vector<AnimatorClipInfo> ClipInfoFor(const Layer& layer, const Playback& p,
                                              float weight) const;
    // AnimatorIK.cpp
    void RunIKPass();
    // AnimatorIKSolve.cpp
    void ApplyIK();
    void ApplyLookAt();
    void ApplyLimb(AvatarIKGoal goal);
    IKGoal& Goal(AvatarIKGoal goal);
    const IKGoal& Goal(AvatarIKGoal goal) const;

    std::shared_ptr<AnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    ClipBinder binder_;
    std::vector<ClipBinder::DueEvent> due_;
    LookAt lookAt_;
    std::array<IKGoal, 4> goals_{};
    struct Hint {
        Vector3 position;
        float weight = 0;
    };
    std::array<Hint, 4> hints_{};
    std::shared_ptr<Avatar> avatar_;
    BonePoseBinder bones_;
    bool bonesStale_ = false;  // the last step did not pose the bones
    bool shortcuts_ = true;
    std::vector<LayerSample> lastSamples_;  // what each layer sampled in the last sampled step
    bool lastRootMotion_ = true;
    // The skinned meshes below, found again when renderers come or go or the tree changes.
    std::vector<Ref<SkinnedMeshRenderer>> rigRenderers_;
    std::uint64_t rigFoundAt_[2] = {~0ull, ~0ull};
    mutable std::set<int> reported_;  // names already logged as unknown
};
