// One page of a pagination. Game pages derive from it and fill themselves in Setup, either when
// their owner asks (Manual) or on every show (OnShow).
#pragma once
#include <string>

#include "ui/framework/UIElement.h"

namespace Vexa::UI::Core::Components::Pagination {

class UIPaginationPage : public Element::UIElement {
public:
    enum class eSetupType { Manual = 0, OnShow = 1 };

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    virtual void Setup() {}

    // The name reported to analytics: the authored name, else the class name without a leading
    // "UIPage", in lower case (UIPageGear gives "gear").
    std::string AnalyticsButtonName() const;

    // Authored values.
    eSetupType setupType = eSetupType::Manual;
    std::string analyticsButtonName;
};

}  // namespace Vexa::UI::Core::Components::Pagination
