#pragma once
// Sizes an element asks of the layout that places it, overriding what its other components (a label,
// a nested group) would answer; negative values leave a size to them. With ignoreLayout set, layout
// groups skip the element altogether.
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value) { _ignoreLayout = value; }
    void SetMinSize(float width, float height) {
        _minWidth = width;
        _minHeight = height;
    }
    void SetPreferredSize(float width, float height) {
        _preferredWidth = width;
        _preferredHeight = height;
    }
    void SetFlexibleSize(float width, float height) {
        _flexibleWidth = width;
        _flexibleHeight = height;
    }

    float MinWidth() const override { return _minWidth; }
    float PreferredWidth() const override { return _preferredWidth; }
    float FlexibleWidth() const override { return _flexibleWidth; }
    float MinHeight() const override { return _minHeight; }
    float PreferredHeight() const override { return _preferredHeight; }
    float FlexibleHeight() const override { return _flexibleHeight; }
    int LayoutPriority() const override { return 1; }

private:
    bool _ignoreLayout = false;
    float _minWidth = -1, _preferredWidth = -1, _flexibleWidth = -1;
    float _minHeight = -1, _preferredHeight = -1, _flexibleHeight = -1;
};

} // namespace engine::ui
