// Marks an element that takes part in theming: a scene component without data or behaviour.
#pragma once
#include "platform/engine/Cloneable.h"

namespace Vexa::Core::UI::Theme {

class UIThemeElementUpdater : public engine::Cloneable<UIThemeElementUpdater> {
public:
    bool operator==(const UIThemeElementUpdater&) const = default;
};

}  // namespace Vexa::Core::UI::Theme
