// Marks the object that sets a theme: a scene component without data or behaviour.
#pragma once
#include "platform/engine/Cloneable.h"

namespace Vexa::Core::UI::Theme {

class UIThemeSetter : public engine::Cloneable<UIThemeSetter> {
public:
    bool operator==(const UIThemeSetter&) const = default;
};

}  // namespace Vexa::Core::UI::Theme
