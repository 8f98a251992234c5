// Marks the object that sets a theme; carries no data and does nothing yet.
#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"

namespace Vexa::Core::UI::Theme {

class UIThemeSetter : public engine::Behaviour {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<UIThemeSetter>(); }
};

}  // namespace Vexa::Core::UI::Theme
