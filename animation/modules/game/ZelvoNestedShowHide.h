// Plays a UI element's own show (or hide) animation as part of an outer timeline: the element's
// whole animation is stretched onto this clip's span. At the start of every outer run the element
// is first put into the clip's default state (a show clip hides it, a hide clip shows it).
#pragma once
#include "animation/ZelvoClip.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"

namespace Vexa::Core::CustomZelvoModules {

using namespace Qd::Zelvo::Runtime;
using Qd::Qd_PlayDirection;
using UIElement = Vexa::UI::Core::Components::Element::UIElement;

class ZelvoNestedElementClip : public ZelvoClip {
public:
    engine::Ref<UIElement> uiElement;
    UIElement::eVisibility defaultVisibilityState;

    bool HasError(std::string& error) const override;
    void OnInit(ZelvoPlayer* player, bool isPreviewing, Qd_PlayDirection playDirection) override;
    void OnEvaluate(float time, float clipTime, float normalizedTime, bool isPreviewing) override;
    void Exit() override;
    void Enter() override;
    std::type_index GetTargetType() const override { return typeid(UIElement); }
    std::vector<engine::Object*> GetTargets() const override { return {uiElement.get()}; }

protected:
    explicit ZelvoNestedElementClip(UIElement::eVisibility defaultState) : defaultVisibilityState(defaultState) {}
    // The element's show or hide player, and its start step when previewing.
    virtual ZelvoPlayer* ElementPlayer() const = 0;
    virtual void ElementStartStep() = 0;
};

class ZelvoNestedShow : public ZelvoNestedElementClip {
public:
    ZelvoNestedShow() : ZelvoNestedElementClip(UIElement::eVisibility::Hidden) {}

protected:
    ZelvoPlayer* ElementPlayer() const override;
    void ElementStartStep() override { uiElement->ShowStartForZelvo(); }
};

class ZelvoNestedHide : public ZelvoNestedElementClip {
public:
    ZelvoNestedHide() : ZelvoNestedElementClip(UIElement::eVisibility::Shown) {}

protected:
    ZelvoPlayer* ElementPlayer() const override;
    void ElementStartStep() override { uiElement->HideStartForZelvo(); }
};

}  // namespace Vexa::Core::CustomZelvoModules
