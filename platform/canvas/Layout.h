// The layout contract. A layout pass over a root runs in four steps: every layout element
// computes its horizontal input (children before parents), every controller sets horizontal
// sizes and positions (parents before children), then the same two steps vertically.
#pragma once

namespace engine {

// Reports sizes. Negative values mean "no opinion" for min / preferred / flexible.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    bool operator==(const ILayoutElement&) const { return true; }  // no scene values
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

// Sets sizes and positions: horizontal first, then vertical.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    bool operator==(const ILayoutController&) const { return true; }  // no scene values
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rect (runs before the other controllers of the same object).
class ILayoutSelfController : public ILayoutController {};

// A controller of its children's rects; a parent chain of groups is laid out from the top.
class ILayoutGroup : public ILayoutController {};

// A component that may ask for its object to be left out of its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    bool operator==(const ILayoutIgnorer&) const { return true; }  // no scene values
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
