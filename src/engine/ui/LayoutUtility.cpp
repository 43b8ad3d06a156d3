/*
 * Settles one size for an object from its live layout elements: the highest priority wins, and a
 * tie goes to the largest value. The axis picks which getter is asked.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/RectTransform.h"

namespace {

// With 50 at priority 1 and 80 at priority 0 the result is 50; if the first answers -1 instead, it
// is 80.
template <class Get>
float Property(const RectTransform& rt, Get&& get, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    rt.gameObject()->ForEachComponent([&](Component& c) {
        auto* e = InterfaceOf<ILayoutElement>(c);
        if (!e || !ExecuteEvents::IsLive(c)) return;
        const float v = get(*e);
        // Negative answers drop out before their priority is looked at, so they can't hide a
        // lower-priority element.
        if (v < 0.f) return;
        const int p = e->layoutPriority();
        if (p > bestPriority) {
            best = v;
            bestPriority = p;
        } else if (p == bestPriority) {
            best = std::max(best, v);
        }
    });
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0.f)
                     : Property(rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    const float pref =
        axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.f)
                  : Property(rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.f);
    // The two sizes may come from different components, so a minimum of 60 beside a preference of
    // 40 gives 60.
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0
               ? Property(rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.f)
               : Property(rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.f);
}
