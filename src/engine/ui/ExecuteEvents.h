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
        const auto* b = MatchComponent<const Behaviour>(const_cast<Component*>(&c), c.componentType());
        return !b || b->enabled();
    }

    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        bool found = false;
        go->ForEachComponent([&found](Component& c) {
            if (!found && dynamic_cast<H*>(&c) && IsLive(c)) found = true;
        });
        return found;
    }

    // Calls `fn(handler)` on each live handler; true when at least one was called.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn) {
        if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return false;
        // The handlers live as the event starts, each checked again just before its call.
        gameobject_detail::WalkList<Component> targets;
        go->ForEachComponent([&targets](Component& c) {
            if (dynamic_cast<H*>(&c) && IsLive(c)) targets.Add(&c);
        });
        bool any = false;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            Component* c = targets[i];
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
