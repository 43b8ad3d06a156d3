#pragma once

// Base of the layout groups: places the active children of its rectangle (those not marked
// ignoreLayout) and reports the size they need to its own parent's layout and to a size
// fitter. Children are laid out from the top-left corner of the padded rectangle; their
// anchors are set to that corner.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

class RectTransform;

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void CalculateLayoutInputHorizontal() override;
    // The group's own settings; kinds of group add theirs on top.
    void AddLayoutInputs(LayoutInputHash& h) const override;

protected:
    LayoutGroup() = default;
    // Lets the canvases know a tree has a layout to run.
    void OnEnable() override;
    void OnDisable() override;
    LayoutGroup(const LayoutGroup&) = default;

    RectTransform* ownRect() const;
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0 at the start of the axis (left, top), 1 at its end.
    float GetAlignmentOnAxis(int axis) const;
    // Where content `requiredSpaceWithoutPadding` long starts along `axis`, aligned.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Moves a child to `pos` from the top-left corner along `axis`, optionally resizing it.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

private:
    void CollectChildren();

    std::vector<RectTransform*> children_;  // valid during one layout pass
    float totalMin_[2] = {0.f, 0.f};
    float totalPreferred_[2] = {0.f, 0.f};
    float totalFlexible_[2] = {0.f, 0.f};
};
