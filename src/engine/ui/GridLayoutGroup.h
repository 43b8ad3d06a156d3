#pragma once

// Places its children in a grid of equal cells (shop items, clothing choices), filling rows
// or columns from a chosen corner; the number of columns or rows may be fixed or follow the
// rectangle's size.

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    void AddLayoutInputs(LayoutInputHash& h) const override {
        LayoutGroup::AddLayoutInputs(h);
        h(cellSize.x)(cellSize.y)(spacing.x)(spacing.y)(startCorner)(startAxis)(constraint)(constraintCount);
    }

private:
    void SetCellsAlongAxis(int axis);
    // How many cells fit along x in the current width.
    int FittingColumns() const;
    int FittingRows() const;
};
