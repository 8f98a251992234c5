// Element kinds that add nothing to UIElement and exist as distinct types for authoring: the
// game's labels derive from UILabel, its weapon, troop and offer frames from UIFrame. A copy of a
// template keeps them with the element's values.
#pragma once
#include "ui/framework/UIElement.h"

namespace Vexa::UI::Core::Components::Label {
class UILabel : public engine::Cloneable<UILabel, Element::UIElement> {
public:
    bool operator==(const UILabel&) const = default;
};
}  // namespace Vexa::UI::Core::Components::Label

namespace Vexa::UI::Core::Components::Frame {
class UIFrame : public engine::Cloneable<UIFrame, Element::UIElement> {
public:
    bool operator==(const UIFrame&) const = default;
};
}  // namespace Vexa::UI::Core::Components::Frame

namespace Vexa::UI::Core::Components::Toast {
class UIToast : public engine::Cloneable<UIToast, Element::UIElement> {
public:
    bool operator==(const UIToast&) const = default;
};
}  // namespace Vexa::UI::Core::Components::Toast

// A badge that draws the eye to something the player can take; a copy of a card keeps its badge.
namespace Vexa::UI::Core::Components::Alert {
class UIAlert : public engine::Cloneable<UIAlert, Element::UIElement> {
public:
    bool operator==(const UIAlert&) const = default;
};
}  // namespace Vexa::UI::Core::Components::Alert
