/*
 * Reports how much room a grid of equal cells needs, then sizes and places the children. The
 * horizontal passes must come before the vertical ones: a flexible grid derives its row count from
 * the width it has been given. Placement happens entirely in the vertical pass, when both
 * dimensions of the rectangle can be used.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace {
// Rounds up for partly filled lines: 7 children in lines of 3 give (7 + 2) / 3 = 3. A divisor of
// zero or less returns a unchanged.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

int GridLayoutGroup::FittingColumns() const {
    const float width = ownRect()->rect().width;
    // One spacing is added because n cells have only n - 1 gaps. Width 320 without padding, cells
    // of 100 and spacing 10 give 330.001 / 110, so 3 columns. The 0.001 keeps a rounding error
    // from dropping a column that fits exactly, and max keeps one column in a rectangle that is
    // too narrow.
    return std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x +
                                                    0.001f) / (cellSize.x + spacing.x))));
}

int GridLayoutGroup::FittingRows() const {
    const float height = ownRect()->rect().height;
    return std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y +
                                                    0.001f) / (cellSize.y + spacing.y))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    // A constraintCount below 1 is treated as 1, so it can be used as a divisor.
    const int n = std::max(constraintCount, 1);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = n;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, n);
    } else {
        // Flexible grids ask for a roughly square shape, with one column as the minimum: 10
        // children prefer 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const auto width = [&](int columns) {
        // The last column has no gap after it: 3 columns of 100 with spacing 10 take 330 - 10 =
        // 320, plus padding.
        return padding.horizontal() + (cellSize.x + spacing.x) * columns - spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    const int n = std::max(constraintCount, 1);
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, n);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
    } else {
        // Uses the current width, so a width set after this call would leave the row count out of
        // date.
        rows = CeilDiv(count, FittingColumns());
    }
    const float h = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    SetLayoutInputForAxis(h, h, -1.f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // Sizes first, both axes on the horizontal pass; positions once widths are known.
    if (axis == 0) {
        for (RectTransform* child : children) {
            SetChildAlongAxis(*child, 0, 0.f, cellSize.x);
            SetChildAlongAxis(*child, 1, 0.f, cellSize.y);
        }
        return;
    }
    // Leaving early also keeps perLine, a divisor below, from being 0.
    if (count == 0) return;
    int columns = 1, rows = 1;
    const int n = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = n;
        rows = CeilDiv(count, n);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
        columns = CeilDiv(count, n);
    } else {
        columns = FittingColumns();
        rows = FittingRows();
    }
    const bool horizontalFirst = startAxis == Axis::Horizontal;
    // A line is a row or a column depending on startAxis, and is never longer than the number of
    // children.
    const int perLine = horizontalFirst ? std::min(columns, count) : std::min(rows, count);
    int actualColumns = horizontalFirst ? perLine : std::max(1, CeilDiv(count, perLine));
    int actualRows = horizontalFirst ? std::max(1, CeilDiv(count, perLine)) : perLine;
    actualColumns = std::max(1, std::min(actualColumns, count));
    actualRows = std::max(1, std::min(actualRows, count));
    // Only cells in use count, so alignment works on the filled block: 2 children in a row that
    // could hold 5 are aligned as 2 columns.
    const Vector2 required{actualColumns * cellSize.x + (actualColumns - 1) * spacing.x,
                           actualRows * cellSize.y + (actualRows - 1) * spacing.y};
    const Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 3 per line and rows first, child 5 gets x = 2, y = 1.
        int x = horizontalFirst ? i % perLine : i / perLine;
        int y = horizontalFirst ? i / perLine : i % perLine;
        // Mirroring the index makes a short last line start at the chosen side: with 7 children in
        // 3 columns from the right, the last child moves from column 0 to column 2.
        if (fromRight) x = actualColumns - 1 - x;
        if (fromBottom) y = actualRows - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}
