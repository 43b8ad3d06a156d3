/*
 * Runs an AnimatorController on one object. The controller's parameters and layers are compiled
 * into this animator's own copies, and scripts then reach the parameters by name or by hash. Step
 * advances each layer, blends the layers' clips into fields through binder_ and into bones through
 * bones_, dispatches the events passed, and finishes with IK. Fields that would get the same
 * values again are not rewritten. Bones may be left out of a step, which marks them stale until
 * PoseBones or a full step brings them up to date.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/SameBits.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

Animator::Animator() : binder_(*this), bones_(*this) {}

// binder_ and bones_ are built for this object instead of copied, since each works on the animator
// it was given; the controller is shared, while parameters and layers start from the other's
// present values.
Animator::Animator(const Animator& other)
    : Behaviour(other),
      speed(other.speed),
      updateMode(other.updateMode),
      applyRootMotion(other.applyRootMotion),
      fireEvents(other.fireEvents),
      controller_(other.controller_),
      params_(other.params_),
      layers_(other.layers_),
      binder_(*this),
      lookAt_(other.lookAt_),
      goals_(other.goals_),
      hints_(other.hints_),
      avatar_(other.avatar_),
      bones_(*this) {}

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and machines, so hashes may be kept in tables.
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    // Ids may be negative: "a" hashes to 0xE40C292C, which is -468965076 as an int. A negative id
    // is therefore no sign of an error.
    return static_cast<int>(h);
}

void Animator::OnEnable() {
    Engine::Get().Service<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    // Switched off mid-walk out of sight (a ragdoll taking over): leave the bones where the
    // states are, not where they were when last seen.
    if (bonesStale_) PoseBones(false);
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

void Animator::OnDestroy() {
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

// ---- Controller ----

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    // Passing false drops the values set so far: every parameter of the new controller starts from
    // its default.
    CompileParameters(false);
    CompileLayers();
    binder_.Reset();
    // The rig keeps its rest pose across controllers (an officer's new graph starts from the
    // pose the first one bound, not from wherever the last frame left the bones).
    bones_.ForgetClips();
}

// Compiles the same controller again but keeps the parameter values, unlike setting a controller.
void Animator::Rebind() {
    CompileParameters(true);
    CompileLayers();
    binder_.Reset();
    bones_.ForgetClips();
}

void Animator::SetAvatar(std::shared_ptr<Avatar> avatar) {
    avatar_ = std::move(avatar);
}

// Null without an avatar, and for LastBone, which is no bone to look up.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    if (!avatar_ || bone == HumanBodyBones::LastBone) return nullptr;
    return bones_.FindBone(avatar_->Name(bone));
}

void Animator::CompileParameters(bool keepValues) {
    std::vector<Param> old;
    // Taking the old list out first leaves params_ empty even when there is no controller to fill
    // it.
    old.swap(params_);
    // Forgetting the reports lets a bad name be logged again after the parameters are rebuilt.
    reported_.clear();
    if (!controller_) return;
    for (const AnimatorControllerParameter& p : controller_->parameters) {
        Param x;
        x.name = p.name;
        x.hash = StringToHash(p.name);
        x.type = p.type;
        x.f = p.defaultFloat;
        x.i = p.defaultInt;
        x.b = p.defaultBool;
        for (const Param& o : old) {
            // Both hash and type must match: a float set to 3 stays 3, but the same name now
            // declared as an int takes its new default. The whole record is copied, damping
            // velocity included.
            if (keepValues && o.hash == x.hash && o.type == x.type) x = o;
        }
        bool duplicate = false;
        // Compares hashes, not names, because lookups go by hash alone and could never reach a
        // second entry.
        for (const Param& q : params_) duplicate = duplicate || q.hash == x.hash;
        if (duplicate) {
            Debug::LogErrorF("animator controller \"", controller_->name, "\": parameter \"",
                             p.name, "\" declared twice; the first is used");
            continue;
        }
        params_.push_back(std::move(x));
    }
}

// ---- Parameters ----

void Animator::Report(int hash, std::string_view name, const char* what) const {
    // insert reports false for an id already in the set, so a mistake made every frame is logged
    // only once.
    if (!reported_.insert(hash).second) return;
    if (name.empty()) {
        Debug::LogErrorF("animator on ", this->name(), ": parameter id ", hash, " ", what);
    } else {
        Debug::LogErrorF("animator on ", this->name(), ": parameter \"", name, "\" ", what);
    }
}

// Finds a parameter by hash and checks that its kind fits the access. There is no conversion
// between kinds: reading an int as a float is reported and gives null. The pointer leads into
// params_, so it must not be kept across a recompile.
Animator::Param* Animator::FindParam(int hash, std::string_view name, Access access) const {
    using T = AnimatorControllerParameterType;
    for (const Param& p : params_) {
        if (p.hash != hash) continue;
        const bool fits =
            (access == Access::Float && p.type == T::Float) ||
            (access == Access::Int && p.type == T::Int) ||
            (access == Access::Bool && p.type == T::Bool) ||
            (access == Access::ReadBool && (p.type == T::Bool || p.type == T::Trigger)) ||
            (access == Access::Trigger && p.type == T::Trigger);
        if (!fits) {
            Report(hash, name, "is of another kind");
            return nullptr;
        }
        return const_cast<Param*>(&p);
    }
    Report(hash, name, "does not exist");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(StringToHash(name), name, Access::Float)) {
        p->f = value;
        // A direct set ends any damping under way, so a later damped call does not start with the
        // old velocity.
        p->velocity = 0;
    }
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, {}, Access::Float)) {
        p->f = value;
        p->velocity = 0;
    }
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Param* p = FindParam(StringToHash(name), name, Access::Float)) {
        // Each call moves only part of the way and leaves its velocity in the parameter for the
        // next, so the caller has to repeat it every frame until the value arrives.
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (Param* p = FindParam(id, {}, Access::Float)) {
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
// A missing or mismatched parameter reads as 0, the same as a real 0; only the log tells them
// apart.
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name), name, Access::Float);
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, {}, Access::Float);
    return p ? p->f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(StringToHash(name), name, Access::Int)) p->i = value;
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = FindParam(id, {}, Access::Int)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(StringToHash(name), name, Access::Int);
    return p ? p->i : 0;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id, {}, Access::Int);
    return p ? p->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(StringToHash(name), name, Access::Bool)) p->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = FindParam(id, {}, Access::Bool)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    // ReadBool also accepts triggers, so a pending trigger can be read here, though SetBool
    // refuses to write one.
    const Param* p = FindParam(StringToHash(name), name, Access::ReadBool);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, {}, Access::ReadBool);
    return p && p->b;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger uses the bool field and stays set until it is cleared, so setting it twice before
    // then counts as once.
    if (Param* p = FindParam(StringToHash(name), name, Access::Trigger)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, {}, Access::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(StringToHash(name), name, Access::Trigger)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, {}, Access::Trigger)) p->b = false;
}

// Returns copies in which the default fields carry the current values.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    std::vector<AnimatorControllerParameter> out;
    out.reserve(params_.size());
    for (const Param& p : params_) out.push_back({p.name, p.type, p.f, p.i, p.b});
    return out;
}

// ---- The frame step ----

void Animator::Step(float deltaTime, bool poseBones) {
    if (!controller_ || layers_.empty()) return;
    const float dt = deltaTime * speed;
    due_.clear();
    // Stepping a layer writes no field, so every layer steps before any samples.
    for (Layer& layer : layers_) StepLayer(layer, dt);
    // Steps already taken above and the events below are unaffected by this shortcut; only the
    // sampling and writing are skipped.
    if (!SamplesAsLastStep(poseBones)) {
        binder_.SetApplyRootMotion(applyRootMotion);
        binder_.BeginFrame();
        if (poseBones) bones_.BeginFrame();
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            const Layer& layer = layers_[i];
            binder_.BeginLayer();
            if (poseBones) bones_.BeginLayer();
            SampleLayer(layer, poseBones);
            // The first layer is the base and counts in full, whatever its own weight says.
            const float weight = i == 0 ? 1.f : layer.weight;
            binder_.EndLayer(weight);
            if (poseBones) bones_.EndLayer(weight, layer.def->avatarMask.get());
        }
        binder_.Commit();
        if (poseBones) bones_.Commit();
    }
    bonesStale_ = !poseBones;
    // Handlers run after the pose is written and may change this animator freely.
    if (fireEvents && !due_.empty()) {
        std::vector<ClipBinder::DueEvent> events;
        // The list is moved out so that a handler which steps this animator again cannot clear it
        // during dispatch.
        events.swap(due_);
        binder_.Dispatch(events);
    }
    // IK corrects the pose just written, so a step without bones has nothing for it to work on.
    if (!poseBones) return;
    RunIKPass();
    ApplyIK();
}

// Sums up what a layer would contribute now: up to two clips with their times and weights. Slots
// without a clip keep their defaults, as does a layer with no current state.
Animator::LayerSample Animator::SampleOf(const Layer& layer, std::size_t index) const {
    LayerSample s;
    s.layerWeight = index == 0 ? 1.f : layer.weight;
    if (layer.current.state < 0) return s;
    // 0.1 s into a 0.4 s transition gives 0.25, so the current clip weighs 0.75 and the next one
    // 0.25.
    const float blend = layer.inTransition ? Mathf::Clamp01(layer.elapsed / layer.duration) : 0.f;
    if (const AnimationClip* clip = ClipOf(layer, layer.current)) {
        s.clip[0] = clip;
        s.time[0] = clip->ClipTime(layer.current.time);
        s.weight[0] = 1.f - blend;
    }
    if (!layer.inTransition) return s;
    // Recorded apart from the clips, so that a transition into a state without a clip still
    // differs from no transition.
    s.blending = 1;
    if (const AnimationClip* clip = ClipOf(layer, layer.next)) {
        s.clip[1] = clip;
        s.time[1] = clip->ClipTime(layer.next.time);
        s.weight[1] = blend;
    }
    return s;
}

// The same clips sampled at the same times with the same weights give the same values, and
// blended from the same starting values they give the same results: what the fields hold.
// Bones are left to the full step (a rig's pose is written through its own binder).
bool Animator::SamplesAsLastStep(bool poseBones) {
    if (!shortcuts_ || !bones_.empty()) {
        // An empty list cannot match the layer count, so the next comparison fails and a full step
        // follows.
        lastSamples_.clear();
        return false;
    }
    bool same = lastSamples_.size() == layers_.size() && lastRootMotion_ == applyRootMotion;
    lastSamples_.resize(layers_.size());
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerSample now = SampleOf(layers_[i], i);
        if (!SameBits(now, lastSamples_[i])) {
            same = false;
            // The loop goes on after a difference, because every layer's sample must be current
            // for the next step's comparison.
            lastSamples_[i] = now;
        }
        for (const AnimationClip* clip : now.clip) {
            if (poseBones && clip && !clip->boneTracks().empty()) same = false;
        }
    }
    lastRootMotion_ = applyRootMotion;
    return same && binder_.LastFrameHolds();
}

// Brings the bones to the layers' present state without advancing time, writing fields or sending
// events. Layer weights and masks are applied as in Step.
void Animator::PoseBones(bool withIK) {
    bonesStale_ = false;
    if (!controller_ || layers_.empty()) return;
    bones_.BeginFrame();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const Layer& layer = layers_[i];
        bones_.BeginLayer();
        SampleBones(layer);
        bones_.EndLayer(i == 0 ? 1.f : layer.weight, layer.def->avatarMask.get());
    }
    bones_.Commit();
    if (!withIK) return;
    RunIKPass();
    ApplyIK();
}

// ---- Culling ----

void Animator::FindRigRenderers() {
    const std::uint64_t now[2] = {RenderSystem::Get().rendererChanges(), Transform::hierarchyChanges()};
    // Both counters unchanged means no renderer and no parent link has changed, so the search
    // through the children is skipped.
    if (now[0] == rigFoundAt_[0] && now[1] == rigFoundAt_[1]) return;
    rigFoundAt_[0] = now[0];
    rigFoundAt_[1] = now[1];
    rigRenderers_.clear();
    for (SkinnedMeshRenderer* r : GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        rigRenderers_.emplace_back(r);
    }
}

// True only if culling is on, a camera is on, and the rig has renderers of which none is visible.
// Any doubt gives false, which keeps the bones posed.
bool Animator::RigHidden(bool cameraOn) {
    if (cullingMode != AnimatorCullingMode::CullUpdateTransforms || !cameraOn) return false;
    FindRigRenderers();
    if (rigRenderers_.empty()) return false;  // nothing drawn from these bones: keep posing
    for (const Ref<SkinnedMeshRenderer>& r : rigRenderers_) {
        if (r && r->isVisible()) return false;
    }
    return true;
}

// Asks the render system about the present moment instead of reading isVisible. A rig without
// renderers gives false here, meaning not seen, whereas false from RigHidden means not hidden.
bool Animator::RigSeenNow() {
    FindRigRenderers();
    const RenderSystem& rs = RenderSystem::Get();
    for (const Ref<SkinnedMeshRenderer>& r : rigRenderers_) {
        if (r && rs.SeenNow(*r)) return true;
    }
    return false;
}
