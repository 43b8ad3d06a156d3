#pragma once

// Base of the game's components: an enabled flag, the per-frame callbacks and sequences.
// Start runs once, before the component's first frame, after the code that created or
// activated it has returned; Update, LateUpdate and FixedUpdate run only while the
// component is enabled and its object active.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class Behaviour : public Component {
public:
    Behaviour() = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the sequence at once up to its first wait; it belongs to this component.
    Coroutine StartCoroutine(Sequence s);
    // Starts the sequence method registered under `name` (see MethodTable).
    Coroutine StartCoroutine(std::string_view name, std::any arg = {});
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
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
};
