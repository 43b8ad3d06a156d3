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

    float minWidth() const override;
    float preferredWidth() const override;
    float flexibleWidth() const override;
    float minHeight() const override;
    float preferredHeight() const override;
    float flexibleHeight() const override;
    int layoutPriority() const override;
    void AddLayoutInputs(LayoutInputHash& h) const override;

protected:
    // One switched on or off, or added, changes what its group reads: its tree lays out.
    void OnEnable() override;
    void OnDisable() override;
};
