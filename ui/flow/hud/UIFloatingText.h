// A pooled canvas text that shows a given text, in an optional colour, with its show animation.
#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "core/IPoolable.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Components::FloatingText {

class UIFloatingText : public engine::Cloneable<UIFloatingText, Vexa::UI::Core::Components::Element::UIElement>,
                       public Vexa::Game::Components::Pooling::IPoolable {
public:
    using UIElement::Show;
    // The using-declaration above keeps the base overloads callable, which this one would
    // otherwise hide.
    void Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete, const std::string& _text,
              std::optional<glm::vec4> _color = std::nullopt);

    // The reference is to the member itself, so a later SetPoolId changes what it reads.
    const std::string& PoolId() const override { return poolId; }
    void SetPoolId(std::string id) override { poolId = std::move(id); }
    // Neither pool hook resets anything: text and colour carry over until set again.
    void OnGetFromPool() override {}
    void OnReturnToPool() override {}

    // May be null: Show then skips the text and colour but still runs the base show.
    engine::Ref<engine::Text> textValue;

    bool operator==(const UIFloatingText&) const = default;

private:
    engine::Transient<std::string> poolId;
};

}  // namespace Vexa::Game::UI::Components::FloatingText
