/*
 * Measures the rectangle's minimum or preferred size on one axis and writes it back, and enrols
 * with the registry while enabled so that its tree gets layout passes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    const auto a = axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical;
    // The setter is skipped when the size already matches, so a settled rectangle is not written
    // again.
    if (rt->rect().size()[axis] != size) rt->SetSizeWithCurrentAnchors(a, size);
}

void ContentSizeFitter::OnEnable() { CanvasRegistry::Get().AddController(this); }

void ContentSizeFitter::OnDisable() { CanvasRegistry::Get().RemoveController(this); }
