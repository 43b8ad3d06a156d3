#pragma once

// Runs the layout of one UI tree: every layout element measures itself children first, then
// groups and size fitters set rectangles parents first; all widths before any height, so a
// text wraps to its final width before it says how tall it is.

class RectTransform;

class LayoutRebuilder {
public:
    static void Rebuild(RectTransform& root);
    // The same, for game code that needs the sizes at once (after adding chat lines).
    static void ForceRebuildLayoutImmediate(RectTransform& root) { Rebuild(root); }
};
