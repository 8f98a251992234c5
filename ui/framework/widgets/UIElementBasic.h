// Plain concrete element and label, for objects that need no class of their own (a top-layer
// background, reward slots, a counter); a copy keeps them with their values.
#pragma once
#include "ui/framework/UIElement.h"
#include "ui/framework/UIElementKinds.h"

namespace Vexa::Game::UI {
class UIElementBasic : public engine::Cloneable<UIElementBasic, Vexa::UI::Core::Components::Element::UIElement> {
public:
    bool operator==(const UIElementBasic&) const = default;
};
}  // namespace Vexa::Game::UI

namespace Vexa::Game::UI::Shared {
class UILabelBasic : public engine::Cloneable<UILabelBasic, Vexa::UI::Core::Components::Label::UILabel> {
public:
    bool operator==(const UILabelBasic&) const = default;
};
}  // namespace Vexa::Game::UI::Shared
