#pragma once

// Lines its children up along one axis with spacing between them. With childControlWidth/
// Height it sets their sizes from what they ask for (minimum, preferred, then a share of the
// rest by flexible size); childForceExpand gives every child a share of the spare room.

#include "engine/ui/LayoutGroup.h"

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void AddLayoutInputs(LayoutInputHash& h) const override {
        LayoutGroup::AddLayoutInputs(h);
        h(spacing)(childForceExpandWidth)(childForceExpandHeight)(childControlWidth)(childControlHeight);
        h(reverseArrangement);
    }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min = 0.f;
        float preferred = 0.f;
        float flexible = 0.f;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                             bool forceExpand) const;
};
