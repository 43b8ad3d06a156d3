#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

Animator::Animator() : binder_(*this), bones_(*this) {}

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
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::OnEnable() {
    Engine::Get().Service<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

void Animator::OnDestroy() {
    if (auto* s = Engine::Get().FindService<AnimatorSystem>()) s->Remove(*this);
}

// ---- Controller ----

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    CompileParameters(false);
    CompileLayers();
    binder_.Reset();
    // The rig keeps its rest pose across controllers (an officer's new graph starts from the
    // pose the first one bound, not from wherever the last frame left the bones).
    bones_.ForgetClips();
}

void Animator::Rebind() {
    CompileParameters(true);
    CompileLayers();
    binder_.Reset();
    bones_.ForgetClips();
}

void Animator::SetAvatar(std::shared_ptr<Avatar> avatar) {
    avatar_ = std::move(avatar);
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    if (!avatar_ || bone == HumanBodyBones::LastBone) return nullptr;
    return bones_.FindBone(avatar_->Name(bone));
}

void Animator::CompileParameters(bool keepValues) {
    std::vector<Param> old;
    old.swap(params_);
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
            if (keepValues && o.hash == x.hash && o.type == x.type) x = o;
        }
        bool duplicate = false;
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
    if (!reported_.insert(hash).second) return;
    if (name.empty()) {
        Debug::LogErrorF("animator on ", this->name(), ": parameter id ", hash, " ", what);
    } else {
        Debug::LogErrorF("animator on ", this->name(), ": parameter \"", name, "\" ", what);
    }
}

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
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (Param* p = FindParam(id, {}, Access::Float)) {
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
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
    const Param* p = FindParam(StringToHash(name), name, Access::ReadBool);
    return p && p->b;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, {}, Access::ReadBool);
    return p && p->b;
}

void Animator::SetTrigger(std::string_view name) {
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

std::vector<AnimatorControllerParameter> Animator::parameters() const {
    std::vector<AnimatorControllerParameter> out;
    out.reserve(params_.size());
    for (const Param& p : params_) out.push_back({p.name, p.type, p.f, p.i, p.b});
    return out;
}

// ---- The frame step ----

void Animator::Tick(float deltaTime) {
    if (!controller_ || layers_.empty()) return;
    const float dt = deltaTime * speed;
    due_.clear();
    binder_.SetApplyRootMotion(applyRootMotion);
    binder_.BeginFrame();
    bones_.BeginFrame();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        Layer& layer = layers_[i];
        StepLayer(layer, dt);
        binder_.BeginLayer();
        bones_.BeginLayer();
        SampleLayer(layer);
        const float weight = i == 0 ? 1.f : layer.weight;
        binder_.EndLayer(weight);
        bones_.EndLayer(weight, layer.def->avatarMask.get());
    }
    binder_.Commit();
    bones_.Commit();
    // Handlers run after the pose is written and may change this animator freely.
    if (fireEvents && !due_.empty()) {
        std::vector<ClipBinder::DueEvent> events;
        events.swap(due_);
        binder_.Dispatch(events);
    }
    RunIKPass();
    ApplyIK();
}
