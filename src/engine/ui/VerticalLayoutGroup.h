#pragma once

// Stacks its children top to bottom (menus, chat lines, score rows).

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};
