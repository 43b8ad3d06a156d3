#pragma once

// Lines its children up left to right (a row of buttons, a loadout bar).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
