/*
 * Folds the enabled groups from an object up to the top of its hierarchy into one effect.
 * Switching a group on or off raises the registry's draw count, while direct field writes are
 * found by the registry comparing values.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasRegistry.h"

CanvasGroup::Effect CanvasGroup::Combined(const GameObject* go) {
    Effect e;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&e, &stop](CanvasGroup& g) {
            if (!g.enabled()) return;
            e.alpha *= g.alpha;
            e.interactable = e.interactable && g.interactable;
            e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
            stop = stop || g.ignoreParentGroups;
        });
        // Leaves only after the whole object is folded in, so an ignoring group still counts
        // itself: alpha 0.5 under 0.5 gives 0.5, not 0.25.
        if (stop) break;
    }
    return e;
}

void CanvasGroup::OnEnable() { CanvasRegistry::Get().MarkDrawChanged(); }

void CanvasGroup::OnDisable() { CanvasRegistry::Get().MarkDrawChanged(); }

void CanvasGroup::Declare(Declarations<CanvasGroup>& d) {
    d.Property("alpha", &CanvasGroup::alpha);
    d.Property("interactable", &CanvasGroup::interactable);
    d.Property("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
