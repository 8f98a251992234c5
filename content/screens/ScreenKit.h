// The pieces every screen layout is made of, for the 1080x1920 reference canvas: rects placed by
// their centre from the lower-left corner, labels, buttons, and the root of a screen or popup
// with its container and its fade in and out.
#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "ui/framework/UIElement.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::UI::Core::Components {
class UISlider;
}

namespace content::screens {

inline constexpr float kWidth = 1080.f;
inline constexpr float kHeight = 1920.f;
inline constexpr float kFadeSeconds = 0.25f;

// A rect of size centred at centre (pixels from the lower-left corner of the parent).
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size);
// A rect that covers its parent.
engine::RectTransform* Stretch(const std::string& name, engine::Transform* parent);
// A label that takes no touches.
engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                    const std::string& text, float fontSize = 48.f);
// A shown button with its label; onClick joins its click event.
Vexa::UI::Core::Components::Button::UIButton* Button(const std::string& name, engine::Transform* parent,
                                                      glm::vec2 centre, glm::vec2 size, const std::string& label,
                                                      std::function<void()> onClick = {});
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

}  // namespace content::screens
