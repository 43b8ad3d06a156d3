/*
 * Gives components access to their object's name, tag and messages, and to methods called by name.
 * CallMethod looks the name up in the type's declaration table and runs it at once, while the
 * Invoke family hands the name to the engine's scheduler.
 */
#include "engine/core/Component.h"

#include "engine/app/Debug.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Declarations.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Transform.h"

// Type information is copied, but not the owner, transform or lifecycle flags: a copy starts
// unattached and not awake.
Component::Component(const Component& other)
    : Object(other),
      type_(other.type_),
      methods_(other.methods_),
      cloner_(other.cloner_),
      executionOrder_(other.executionOrder_) {}


const std::string& Component::name() const {
    // The method returns a reference, so the empty name for an unattached component has to outlive
    // the call.
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

const std::string& Component::tag() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->tag() : kNone;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SendMessage(std::string_view name, std::any arg) const {
    if (gameObject_) gameObject_->SendMessage(name, std::move(arg));
}

bool Component::CallMethod(std::string_view name, const std::any& arg) {
    const DeclarationTable::Entry* e = methods_ ? methods_->Find(name) : nullptr;
    if (!e) {
        Debug::LogErrorF("no method \"", name, "\" to call on ", this->name());
        return false;
    }
    if (e->call) {
        e->call(*this, arg);
        return true;
    }
    // A sequence method called by name runs as a sequence of this component.
    if (auto* b = dynamic_cast<Behaviour*>(this)) {
        b->StartCoroutine(name, arg);
        return true;
    }
    return false;
}

void Component::Invoke(std::string_view name, float delay) {
    // A period of -1 asks for a single call; InvokeRepeating passes a real period in its place.
    Engine::Get().invokes().Schedule(*this, name, delay, -1);
}

void Component::InvokeRepeating(std::string_view name, float delay, float period) {
    Engine::Get().invokes().Schedule(*this, name, delay, period);
}

void Component::CancelInvoke(std::string_view name) { Engine::Get().invokes().Cancel(*this, name); }

void Component::CancelInvoke() { Engine::Get().invokes().CancelAll(*this); }

bool Component::IsInvoking(std::string_view name) const {
    return Engine::Get().invokes().IsInvoking(*this, name);
}

bool Component::IsInvoking() const { return Engine::Get().invokes().IsInvoking(*this, {}); }

std::string_view Component::DeclaredName(const MemberKey& key, const char* use) const {
    // A type without declarations gives an empty name. The typed Invoke then schedules nothing,
    // whereas a typed StartCoroutine still runs its sequence, unnamed.
    const std::string_view n = methods_ ? methods_->NameOf(key) : std::string_view();
    if (n.empty() && use) Debug::LogErrorF(use, ": ", name(), " has no declared method for that pointer");
    return n;
}
