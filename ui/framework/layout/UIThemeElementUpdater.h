// Marks an element that takes part in theming; carries no data and does nothing yet.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"

namespace Vexa::Core::UI::Theme {

class UIThemeElementUpdater : public engine::Behaviour {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<UIThemeElementUpdater>(); }
};

}  // namespace Vexa::Core::UI::Theme
