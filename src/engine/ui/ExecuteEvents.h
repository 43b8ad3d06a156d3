#pragma once

// Delivers one event to the handlers on an object: every enabled component of an active
// object that implements the handler interface H gets it, in component order. The list is
// taken first and each handler checked again before its call, so a handler may switch off
// or destroy the others.
//
//   ExecuteEvents::Execute<IPointerDownHandler>(go, [&](auto& h) { h.OnPointerDown(e); });

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class ExecuteEvents {
public:
    // A component that may hear events now.
    static bool IsLive(const Component& c) {
        if (c.IsDestroyed() || !c.gameObject()->activeInHierarchy()) return false;
        const auto* b = dynamic_cast<const Behaviour*>(&c);
        return !b || b->enabled();
    }

    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        for (Component* c : go->components()) {
            if (dynamic_cast<H*>(c) && IsLive(*c)) return true;
        }
        return false;
    }

    // Calls `fn(handler)` on each live handler; true when at least one was called.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        std::vector<Component*> targets;
        for (Component* c : go->components()) {
            if (dynamic_cast<H*>(c) && IsLive(*c)) targets.push_back(c);
        }
        bool any = false;
        for (Component* c : targets) {
            if (!IsLive(*c)) continue;
            fn(*dynamic_cast<H*>(c));
            any = true;
        }
        return any;
    }

    // The first object from `go` up through its parents that handles H, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        }
        return nullptr;
    }

    // Sends to the first object up the hierarchy that handles H; returns it, or null.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
        GameObject* target = GetEventHandler<H>(go);
        if (target) Execute<H>(target, fn);
        return target;
    }
};
