#pragma once

// Reads the sizes an object's layout elements ask for (see ILayoutElement): axis 0 is
// horizontal, 1 vertical. Objects without any opinion read 0 (flexible 0).

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
};
