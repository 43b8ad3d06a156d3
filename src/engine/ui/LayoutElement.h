#pragma once

// Overrides the sizes a layout group reads for this object (negative: leave it to the
// object's other components), or takes the object out of its parent's layout altogether.

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

class LayoutElement final : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1.f;
    float minHeightValue = -1.f;
    float preferredWidthValue = -1.f;
    float preferredHeightValue = -1.f;
    float flexibleWidthValue = -1.f;
    float flexibleHeightValue = -1.f;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
};
