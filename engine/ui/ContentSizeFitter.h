#pragma once
// Gives an element the size its own layout asks for (its layout group's or its label's minimum or
// preferred size) on the fitted axes, keeping its anchors: a list that grows with its rows, a label
// box that grows with its text. Applied by LayoutRebuilder, and in LateUpdate whenever the size asked
// for differs from the current one.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _horizontal; }
    void SetHorizontalFit(FitMode mode) { _horizontal = mode; }
    FitMode VerticalFit() const { return _vertical; }
    void SetVerticalFit(FitMode mode) { _vertical = mode; }

    // The size asked for along `axis`; the current size when that axis is not fitted.
    float WantedSize(Axis axis) const;
    // Resizes the element along `axis` when that axis is fitted.
    void FitAlong(Axis axis);

protected:
    void LateUpdate() override;

private:
    FitMode _horizontal = FitMode::Unconstrained;
    FitMode _vertical = FitMode::Unconstrained;
};

} // namespace engine::ui
