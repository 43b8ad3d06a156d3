/*
 * Flattens a tree into a list with parents before their children, then walks it four times:
 * backwards to measure and forwards to set, first for widths and then for heights. The list is
 * gathered once and holds plain pointers, so its objects have to stay alive until Rebuild returns.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/RectTransform.h"

namespace {

void Gather(Transform& t, std::vector<GameObject*>& out) {
    GameObject* go = t.gameObject();
    // An inactive object, or one without a RectTransform, cuts off its whole subtree, even where
    // rectangles sit deeper down.
    if (!go->activeInHierarchy() || !go->GetComponent<RectTransform>()) return;
    out.push_back(go);
    for (Transform* child : t.children()) Gather(*child, out);
}

// Liveness is asked at each call, so a component switched off by an earlier step of the pass is
// skipped from then on.
template <class I, class F>
void ForEachLive(GameObject* go, F&& fn) {
    go->ForEachComponent([&fn](Component& c) {
        if (auto* i = InterfaceOf<I>(c); i && ExecuteEvents::IsLive(c)) fn(*i);
    });
}

void SetLayout(const std::vector<GameObject*>& order, int axis) {
    for (GameObject* go : order) {
        // Size fitters first, so a group lays out inside the size it was just given.
        for (bool self : {true, false}) {
            ForEachLive<ILayoutController>(go, [&](ILayoutController& c) {
                if (c.controlsOwnSize() != self) return;
                if (axis == 0) {
                    c.SetLayoutHorizontal();
                } else {
                    c.SetLayoutVertical();
                }
            });
        }
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
    std::vector<GameObject*> order;
    Gather(*root.transform(), order);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEachLive<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    }
    SetLayout(order, 0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEachLive<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    }
    SetLayout(order, 1);
}
