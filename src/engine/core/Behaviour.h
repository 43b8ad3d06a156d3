#pragma once

// Base of the game's components: an enabled flag, the per-frame callbacks and sequences.
// Start runs once, before the component's first frame, after the code that created or
// activated it has returned; Update, LateUpdate and FixedUpdate run only while the
// component is enabled and its object active.

#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class Behaviour : public Component {
public:
    Behaviour() = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in its hierarchy, and not destroyed. Kept as a flag the
    // engine brings up to date whenever the enabled flag or the object's activity changes:
    // culling and the animators ask it of every renderer and character each frame.
    bool isActiveAndEnabled() const { return activeAndEnabled_ && !IsDestroyed(); }

    // Runs the sequence at once up to its first wait; it belongs to this component.
    Coroutine StartCoroutine(Sequence s);
    // Starts the sequence method declared under `name` (see Declarations).
    Coroutine StartCoroutine(std::string_view name, std::any arg = {});
    // Starts one of this class's sequence methods, StartCoroutine(&GameManager::StartSwitchCam),
    // with any arguments. When the method is declared, the sequence runs under its name, so
    // StopCoroutine("StartSwitchCam") stops it as if it was started by name.
    template <class C, class... P, class... A>
    Coroutine StartCoroutine(Sequence (C::*fn)(P...), A&&... args) {
        C* self = dynamic_cast<C*>(this);
        if (!self) {
            DeclaredName(MemberKey::Of(fn), "StartCoroutine");
            return {};
        }
        return StartSequence((self->*fn)(std::forward<A>(args)...), DeclaredName(MemberKey::Of(fn), nullptr));
    }
    void StopCoroutine(Coroutine c);
    // Stops every running sequence started by name `name` on this component.
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    bool hasStarted() const { return started_; }

protected:
    Behaviour(const Behaviour& other);

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    bool IsEnabledFlag() const override { return enabled_; }

private:
    friend class Lifecycle;
    template <class T>
    friend struct ComponentTraits;
    Coroutine StartSequence(Sequence s, std::string_view name);
    // Works isActiveAndEnabled out again from the enabled flag and the object.
    void RefreshActiveAndEnabled();
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};
