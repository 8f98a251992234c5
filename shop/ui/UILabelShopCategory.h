// A shop category's heading on the shop page.
#pragma once
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace engine {
class Text;
}

namespace Vexa::Game::UI::Screens::Shop {

class UILabelShopCategory final : public engine::Cloneable<UILabelShopCategory> {
public:
    void SetCategory(const std::string& _category);
    // The name last given to SetCategory, held even when txtCategory is unset.
    const std::string& Category() const { return category; }

    engine::Ref<engine::Text> txtCategory;

    // Defaulted, so it compares the base and each member through that member's own equality; a new
    // field joins in by itself.
    bool operator==(const UILabelShopCategory&) const = default;

private:
    engine::Transient<std::string> category;
};

}  // namespace Vexa::Game::UI::Screens::Shop
