/*
 * Runs a page's Setup on show when so configured, and derives its analytics name.
 */
#include "ui/framework/widgets/UIPaginationPage.h"

#include <cctype>
#include <typeinfo>

#include "core/TypeNames.h"

namespace Vexa::UI::Core::Components::Pagination {

void UIPaginationPage::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    UIElement::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    // Setup runs after the base Show has been called, on every show and not just the first.
    if (setupType == eSetupType::OnShow) Setup();
}

std::string UIPaginationPage::AnalyticsButtonName() const {
    if (!analyticsButtonName.empty()) return analyticsButtonName;
    // typeid on the object gives the derived page's class, not this base.
    std::string name = Vexa::Core::ShortTypeName(typeid(*this));
    constexpr std::string_view prefix = "UIPage";
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
    // std::tolower is undefined for negative values, hence the unsigned cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace Vexa::UI::Core::Components::Pagination
