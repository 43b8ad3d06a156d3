#pragma once

// What the city's and the match's directors share of breakable fences and trees: their rows
// on the blast's hit routes, and the list of broken objects that come back oldest first. Each
// director keeps its own list, its own effects and its own return timer.

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "shared/HitRoutes.h"

class GameObject;
class Transform;

namespace Breakables {

// Registers `director` (named `name`) on the blast's fence row (BreakFence with the fence's
// collider) and on its tree row (BreakTree with the tree). Registering again replaces itself.
template <class Director>
void Receive(Director& director, std::string_view name) {
    HitRoutes& routes = HitRoutes::Get();
    const Ref<Director> self(&director);
    routes.Receive(HitSource::Blast, HitKey::Tag("Fence"), name, [self](const Hit& h) {
        Director* d = self.get();
        if (!d) return false;
        d->BreakFence(h.receiver);
        return true;
    });
    routes.Receive(HitSource::Blast, HitKey::ParentTag("Tree"), name, [self](const Hit& h) {
        Director* d = self.get();
        if (!d) return false;
        d->BreakTree(h.receiver);
        return true;
    });
}

// The whole fence a blast reached through its collider `piece` (the collider's parent, or the
// collider itself at the top of its tree); null when there is none or it is broken already:
// one blast can reach two pieces of one fence, and it breaks (and comes back) once.
Transform* WholeFence(Transform* piece);

// `broken` joins the end of `list` and is switched off.
void Hide(std::vector<Ref<GameObject>>& list, GameObject* broken);
// The first of `list` is switched on again and leaves it; nothing when it is empty.
void BringBackOldest(std::vector<Ref<GameObject>>& list);

}  // namespace Breakables
