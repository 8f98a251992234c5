/*
 * Puts the given or else the default sprite on the icon; with neither, the icon keeps its picture.
 */
#include "ui/flow/upgrades/UIFrameStickman.h"

#include "platform/canvas/Image.h"

namespace Vexa::Game::UI::Frames {

void UIFrameStickman::Setup(const engine::Sprite* sprite) {
    if (!imgIcon) return;
    const engine::Sprite* picture = sprite != nullptr ? sprite : defaultStickmanSprite;
    if (picture != nullptr) imgIcon->SetSprite(picture);
}

}  // namespace Vexa::Game::UI::Frames
