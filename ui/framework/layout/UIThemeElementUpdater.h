// Marks an element that takes part in theming; carries no data and does nothing yet.
#pragma once
#include "platform/engine/Cloneable.h"

namespace Vexa::Core::UI::Theme {

class UIThemeElementUpdater : public engine::Cloneable<UIThemeElementUpdater> {
public:
    bool operator==(const UIThemeElementUpdater&) const = default;
};

}  // namespace Vexa::Core::UI::Theme
