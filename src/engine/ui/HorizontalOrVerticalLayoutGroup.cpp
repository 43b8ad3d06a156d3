/*
 * Measures children and then places them, one axis at a time. CalcAlongAxis folds the children's
 * sizes into minimum, preferred and flexible totals, and SetChildrenAlongAxis divides the real
 * size by those totals, so it needs them worked out for that axis first. Both take a child's sizes
 * from GetChildSizes, which keeps the measured and placed sizes in agreement. Sizes add up along
 * the stacking axis; across it the largest child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis, bool controlSize, bool forceExpand) const {
    ChildSizes s;
    if (controlSize) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // An uncontrolled child counts with the size it already has, and with flexible 0 unless
        // forceExpand raises it.
        s.min = s.preferred = child.sizeDelta()[axis];
    }
    // Raises a weight of 0 to 1 but leaves a larger one, so a child asking for 3 still gets three
    // shares.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.f;
    // True when the axis runs across the stacking: a vertical group on axis 0, or a horizontal one
    // on axis 1.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const auto& children = rectChildren();
    for (const RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (alongOtherAxis) {
            // Children lie side by side here, so with padding 10 and minimums 30 and 50 the total
            // is 60.
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a gap after the last child too. Three children of 20 with spacing 5 come to
    // 75, then 70.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below minimum, so the division for minMaxLerp never has a
    // negative divisor.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = ownRect()->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (alongOtherAxis) {
        const float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : children) {
            const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
            // With size 100 and padding 20, a flexible child gets 80, one preferring 50 gets 50,
            // and one with minimum 90 overflows at 90.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0.f ? size : s.preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is shifted in its cell: 50 wide in a cell of 80 at
                // alignment 0.5 moves by 15.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0.f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.f) {
        // With no child to take the surplus, the whole row is aligned as one block.
        if (GetTotalFlexibleSize(axis) == 0.f) {
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           (axis == 0 ? padding.horizontal() : padding.vertical()));
        } else {
            // A surplus of 100 over a flexible total of 4 gives 25 per unit of weight.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.f;
    // Equal totals would divide by zero. Otherwise minimum 100, preferred 200 and size 150 give
    // 0.5, and a size under the minimum gives 0, so children overflow rather than shrink further.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
        const float childSize =
            Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Steps by the cell, not by the child's own size, so an uncontrolled child does not shift
        // its neighbours.
        pos += childSize + spacing;
    }
}
