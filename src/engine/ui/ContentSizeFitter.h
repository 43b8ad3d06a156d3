#pragma once

// Sizes its own rectangle to what its content asks for (a chat list growing with its lines,
// a label hugging its text), per axis.

#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

class ContentSizeFitter final : public Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool controlsOwnSize() const override { return true; }
    void AddLayoutInputs(LayoutInputHash& h) const override { h(horizontalFit)(verticalFit); }

protected:
    // Lets the canvases know a tree has a layout to run.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};
