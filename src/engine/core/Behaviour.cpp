/*
 * Connects a component's enabled flag and sequences to the engine's lifecycle and sequence runner.
 * Changes to an attached component go through the lifecycle, and sequences are started and stopped
 * with this component as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Declarations.h"
#include "engine/core/SequenceRunner.h"

// Only the enabled flag is copied. The started and queued flags keep their defaults, so a copy
// does not count as started.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

void Behaviour::SetEnabled(bool enabled) {
    // Without an object the flag is simply stored, and the component stays inactive whatever its
    // value.
    if (!gameObject()) {
        enabled_ = enabled;
        RefreshActiveAndEnabled();
        return;
    }
    Engine::Get().lifecycle().SetEnabled(*this, enabled);
}

void Behaviour::RefreshActiveAndEnabled() {
    activeAndEnabled_ = enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Sequence s) {
    return Engine::Get().sequences().Start(*this, std::move(s), {});
}

Coroutine Behaviour::StartCoroutine(std::string_view name, std::any arg) {
    const DeclarationTable::Entry* e = methods() ? methods()->Find(name) : nullptr;
    // A name declared for a plain method fails here too, because it has no sequence to run.
    if (!e || !e->sequence) {
        Debug::LogErrorF("no sequence \"", name, "\" to start on ", this->name());
        return {};
    }
    return Engine::Get().sequences().Start(*this, e->sequence(*this, arg), std::string(name));
}

Coroutine Behaviour::StartSequence(Sequence s, std::string_view name) {
    return Engine::Get().sequences().Start(*this, std::move(s), std::string(name));
}

void Behaviour::StopCoroutine(Coroutine c) { Engine::Get().sequences().Stop(c.id); }

void Behaviour::StopCoroutine(std::string_view name) { Engine::Get().sequences().StopNamed(*this, name); }

void Behaviour::StopAllCoroutines() { Engine::Get().sequences().StopAll(*this); }
