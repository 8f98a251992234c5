// Plain concrete element and label, for objects that need no class of their own (a top-layer
// background, reward slots, a counter).
#pragma once
#include "ui/framework/UIElement.h"
#include "ui/framework/UIElementKinds.h"

namespace Vexa::Game::UI {
class UIElementBasic : public Vexa::UI::Core::Components::Element::UIElement {};
}  // namespace Vexa::Game::UI

namespace Vexa::Game::UI::Shared {
class UILabelBasic : public Vexa::UI::Core::Components::Label::UILabel {};
}  // namespace Vexa::Game::UI::Shared
