// The texts, pictures and buttons on the screens' canvases (the root canvases not in the world), for what
// must keep clear of them (hints, world numbers). They are kept between frames: the canvases'
// trees are read again only where something in them changed (an object shown or hidden, made or
// destroyed, a move, a rect, a text, a colour, a canvas group: see Transform::changedAt), and
// walked whole only once the screen canvases themselves changed, so a frame in which the screens
// stand still reads no tree.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas/Rect.h"
#include "ui/flow/hud/TextInk.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Vexa::UI::Core::Components::Button {
class UIButton;
}  // namespace Vexa::UI::Core::Components::Button

namespace Vexa::Game::UI {

// An active object on a screen canvas with a rect and an enabled text or picture, or with a button.
struct ScreenPart {
    const engine::Canvas* canvas = nullptr;  // the root canvas it is under
    const engine::RectTransform* rect = nullptr;
    const engine::Text* text = nullptr;  // null: no enabled text, or an empty one
    const Vexa::UI::Core::Components::Button::UIButton* button = nullptr;
    const engine::Image* picture = nullptr;  // enabled as the part was taken
    float alpha = 1.f;                       // of the canvas groups at and above it

    // The screen area of the rect, and of the text's letters in it (measured on first use).
    const ScreenBox& Area() const;
    const ScreenBox& Ink() const;

private:
    friend struct ScreenPartsKeeper;
    const engine::Text* _enabledText = nullptr;
    mutable bool _hasArea = false, _hasInk = false;
    mutable ScreenBox _area, _ink;
    mutable float _inkWidth = 0.f, _inkHeight = 0.f;  // the rect's size as the letters were set in it
    // The rect and its world matrix's serial as the area was last worked out (0: not yet).
    mutable std::uint64_t _areaSerial = 0;
    mutable engine::Rect _areaRect{};
};

// The parts in the order of a walk of the screen canvases (by instance id), each canvas from the
// top down. Valid until the next call. A tree change on a screen canvas walks again only the
// transforms from the canvas down to it and what is new below it (the rest kept as read, areas and
// letters too); a move or a look changed reads again only the parts at and below it.
const std::vector<ScreenPart>& ScreenParts();
// Changes whenever ScreenParts() read a part again or the parts are others: while it stands, the
// parts, their order and what they read (alphas, areas, letters) are as before.
std::uint64_t ScreenPartsGeneration();
// The places in ScreenParts() of the parts read again with a difference after generation `since`
// (as a reader last saw ScreenPartsGeneration()), in order, each once; every other part reads as
// it did then. False when the parts themselves are others since, or too much changed to tell.
bool ScreenPartsChangedSince(std::uint64_t since, std::vector<std::size_t>& places);

}  // namespace Vexa::Game::UI
