// Overrides the layout sizes of its object (any value below 0 leaves the decision to the other
// elements) and can take the object out of its parent's layout.
#pragma once
#include "platform/canvas/Layout.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {

class LayoutElement : public Cloneable<LayoutElement, UIBehaviour>, public ILayoutElement, public ILayoutIgnorer {
public:
    bool operator==(const LayoutElement&) const = default;
    bool ignoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float minWidth() const override { return _minWidth; }
    void SetMinWidth(float v);
    float minHeight() const override { return _minHeight; }
    void SetMinHeight(float v);
    float preferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v);
    float preferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v);
    float flexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v);
    float flexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v);
    int layoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int v);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    // Asks the parent's layout to run again.
    void SetDirty();
    template <typename T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

}  // namespace engine
