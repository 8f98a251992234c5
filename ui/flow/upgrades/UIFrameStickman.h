// The picture frame of a troop, with a default picture when none is given.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIElementKinds.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Vexa::Game::UI::Frames {

class UIFrameStickman : public engine::Cloneable<UIFrameStickman, Vexa::UI::Core::Components::Frame::UIFrame> {
public:
    void Setup(const engine::Sprite* sprite);

    engine::Ref<engine::Image> imgIcon;
    const engine::Sprite* defaultStickmanSprite = nullptr;

    bool operator==(const UIFrameStickman&) const = default;
};

}  // namespace Vexa::Game::UI::Frames
