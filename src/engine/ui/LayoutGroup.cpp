/*
 * Gathers the children a group arranges, stores the sizes it reports and turns top-left positions
 * into anchors, sizes and anchored positions. CalculateLayoutInputHorizontal refills the child
 * list, so it has to run before any step that reads rectChildren. Enabling and disabling add the
 * group to the canvas registry's controllers and take it out again.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

RectTransform* LayoutGroup::ownRect() const { return GetComponent<RectTransform>(); }

void LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const auto* le = go->GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its ignoreLayout leaves the child in the layout.
        if (le && le->enabled() && le->ignoreLayout) continue;
        children_.push_back(rt);
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

// The alignment fraction decides how much of the spare space goes in front. A width of 200 with 10
// of padding on each side and content of 100 leaves 80, so a fraction of 0.5 starts at 10 + 40 =
// 50. Oversized content makes the surplus negative, and any fraction above 0 then starts it before
// the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = ownRect()->rect().size()[axis];
    const float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vector2 anchor = child.anchorMin();
    // Both anchors meet at one point on this axis, so the parent's size adds nothing and sizeDelta
    // becomes the child's real length.
    anchor[axis] = axis == 0 ? 0.f : 1.f;
    Vector2 anchorMax = child.anchorMax();
    anchorMax[axis] = anchor[axis];
    if (child.anchorMin() != anchor || child.anchorMax() != anchorMax) {
        child.SetAnchors(anchor, anchorMax);
    }
    Vector2 sizeDelta = child.sizeDelta();
    sizeDelta[axis] = size;
    if (child.sizeDelta() != sizeDelta) child.SetSizeDelta(sizeDelta);
    Vector2 p = child.anchoredPosition();
    const Vector2 pivot = child.pivot();
    // The anchored position places the pivot, and y grows upward while pos counts down: pos 10,
    // size 40 and pivot.y 0.5 give -10 - 20 = -30.
    p[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.f - pivot.y);
    if (child.anchoredPosition() != p) child.SetAnchoredPosition(p);
}

void LayoutGroup::OnEnable() { CanvasRegistry::Get().AddController(this); }

void LayoutGroup::OnDisable() { CanvasRegistry::Get().RemoveController(this); }

void LayoutGroup::AddLayoutInputs(LayoutInputHash& h) const {
    h(padding.left)(padding.right)(padding.top)(padding.bottom)(childAlignment);
}
