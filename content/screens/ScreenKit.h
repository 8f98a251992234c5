// The pieces every screen layout is made of, for the 1080x1920 reference canvas: rects placed by
// their centre from the lower-left corner, labels, buttons, and the root of a screen or popup
// with its container and its fade in and out.
#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Image;
struct Sprite;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::UI::Core::Components::Pagination {
class UIPagination;
class UIPaginationButton;
}  // namespace Vexa::UI::Core::Components::Pagination
namespace Vexa::UI::Core::Components {
class UISlider;
}
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace content::screens {

inline constexpr float kWidth = 1080.f;
inline constexpr float kHeight = 1920.f;
inline constexpr float kFadeSeconds = 0.25f;
// The smallest size a label shrinks to when its text is wider than its box.
inline constexpr float kSmallestTextSize = 20.f;

// A rect of size centred at centre (pixels from the lower-left corner of the parent).
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size);
// A rect that covers its parent.
engine::RectTransform* Stretch(const std::string& name, engine::Transform* parent);
// A label that takes no touches; too wide for its size, it shrinks to fit (best fit).
engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                    const std::string& text, float fontSize = 48.f);
// A shown button with its label; onClick joins its click event.
Vexa::UI::Core::Components::Button::UIButton* Button(const std::string& name, engine::Transform* parent,
                                                     glm::vec2 centre, glm::vec2 size, const std::string& label,
                                                     std::function<void()> onClick = {});
// A tab of the pagination for its page at index: a press changes to that page, and the tab shows
// its current, other or disabled look as the pagination switches. Without a pagination it is a
// tab whose owner switches its looks.
Vexa::UI::Core::Components::Pagination::UIPaginationButton* PageTab(
    const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size, const std::string& label,
    Vexa::UI::Core::Components::Pagination::UIPagination* pagination, int index);
// A picture that takes no touches.
engine::Image* Icon(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size);
// The label a button was built with.
engine::Text* ButtonLabel(Vexa::UI::Core::Components::Button::UIButton* button);
Vexa::UI::Core::Components::UISlider* Slider(const std::string& name, engine::Transform* parent, glm::vec2 centre,
                                             glm::vec2 size);

// The object of a screen or popup, built inactive: a full-canvas rect with a Container child
// (active while shown) that fades in on show and out on hide. background gives the container a
// full-screen image that takes touches.
struct ElementRoot {
    engine::GameObject* object = nullptr;
    engine::Transform* container = nullptr;
};
ElementRoot MakeElementRoot(const std::string& name, engine::Transform* parent, bool background);
// Sets the container and the two fades on the element.
void WireElement(Vexa::UI::Core::Components::Element::UIElement* element, const ElementRoot& root);

// How a popup's panel looks. A tap on the dimmed background closes the popup.
struct PopupLook {
    // The background stands beside the panel, so taps on the panel never reach it; otherwise the
    // container's own background takes the taps, and a tap on the panel reaches it too (for
    // screens that close on any tap).
    bool backgroundBesidePanel = true;
    glm::vec4 panelColor{0.16f, 0.2f, 0.3f, 1.f};
    float titleFontSize = 60.f;
    float titleFromTop = 80.f;  // the title's centre below the panel's top
    float titleHeight = 100.f;
};
struct PopupParts {
    engine::Image* background = nullptr;
    engine::RectTransform* panel = nullptr;
    Vexa::UI::Core::Components::Button::UIButton* close = nullptr;
};
// The tap-to-close background, the centred panel with its title and the close button "ButtonClose".
PopupParts BuildPopupPanel(const ElementRoot& root, const std::string& title, glm::vec2 size, const PopupLook& look);

// A button's rect, built inactive, and its face: a Container child that covers it with an image of
// the colour (the image takes the button's touches).
struct ButtonFace {
    engine::RectTransform* rect = nullptr;
    engine::RectTransform* face = nullptr;
};
ButtonFace BuildButtonFace(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                           glm::vec4 colour);

// A button of type T whose face sits in its Container child, so a hidden button shows nothing and
// catches nothing: shown, or hidden with the face inactive. face is set to the face.
template <typename T>
T* FacedButton(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size, glm::vec4 colour,
               bool shown, engine::Transform*& face) {
    const ButtonFace parts = BuildButtonFace(name, parent, centre, size, colour);
    auto* button = parts.rect->gameObject()->AddComponent<T>();
    button->Container = parts.face->gameObject();
    button->VisibilityState = shown ? Vexa::UI::Core::Components::Element::UIElement::eVisibility::Shown
                                    : Vexa::UI::Core::Components::Element::UIElement::eVisibility::Hidden;
    if (!shown) parts.face->gameObject()->SetActive(false);
    face = parts.face;
    return button;
}

// A button's click punch: the target grows a little and settles back (a button's FbClick).
Qd::Zelvo::Runtime::ZelvoPlayer* BuildClickPunch(engine::Transform* target);
// A picture of the screens' own by its name in the looks file ("icon_star", "icon_lock").
const engine::Sprite* UISprite(const std::string& name);
// A plain picture by name under a resource folder ("Sprites/Gear"), side pixels square. Registered
// once: registering again would free the sprite the images already show.
const engine::Sprite* NamedSprite(const std::string& folder, const std::string& name, float side = 128.f);
// A star picture (a tier's star).
engine::Image* StarIcon(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size);

// A popup's panel, wired into the popup: returns the panel its content goes under.
template <typename T>
engine::Transform* PopupPanel(T* popup, const ElementRoot& root, const std::string& title, glm::vec2 size,
                              const PopupLook& look = {}) {
    WireElement(popup, root);
    const PopupParts parts = BuildPopupPanel(root, title, size, look);
    popup->imgBackground = parts.background;
    popup->contentContainer = parts.panel;
    popup->buttonClose = parts.close;
    return parts.panel;
}

}  // namespace content::screens
