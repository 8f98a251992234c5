/*
 * Fills one bonus row from a rarity line: it builds a rich-text label whose value part sits in its
 * own colour tag, fades the line while it is locked, and shows one of two lock images.
 * SetupRarityBonus does not look up the child objects itself, so the references have to be
 * assigned, or ResolveReferences called, before it; a reference that is still null is skipped.
 */
#include "ui/pages/gear/UIGearValueBoostRowView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/pages/gear/GearUiFormatter.h"

namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear {

namespace {

// Channels are rounded and clamped to 0..255, so each prints as two hex digits and the eight
// digits plus the terminator exactly fill the buffer. An alpha of 0.45 gives 114.75, rounds to 115
// and prints as 73.
std::string HexRgba(glm::vec4 c) {
    auto channel = [](float v) { return static_cast<unsigned>(std::clamp(std::lround(v * 255.f), 0L, 255L)); };
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    return text;
}

}  // namespace

void UIGearValueBoostRowView::ResolveReferences() {
    if (!lockedImage)
        if (engine::Transform* t = transform()->Find("LockedImage")) lockedImage = t->gameObject();
    if (!unlockedImage)
        if (engine::Transform* t = transform()->Find("UnlockedImage")) unlockedImage = t->gameObject();
    if (labelText) return;
    // The label is the first text that contains a colon; without one, the first text found is
    // taken.
    const std::vector<engine::Text*> texts = gameObject()->GetComponentsInChildren<engine::Text>(true);
    for (engine::Text* text : texts)
        if (text->text().find(':') != std::string::npos) {
            labelText = text;
            return;
        }
    if (!texts.empty()) labelText = texts.front();
}

void UIGearValueBoostRowView::SetupRarityBonus(
    const Vexa::Game::Components::Gear::GearSlotConfigResolver::RarityStatBonusLine& _line) {
    gameObject()->SetActive(true);
    if (labelText) labelText->gameObject()->SetActive(true);
    std::string label = GearUiFormatter::FormatStatName(_line.Stat) + ":";
    const std::string value = GearUiFormatter::FormatRarityBonusValue(_line);
    const float alpha = _line.IsUnlocked ? UNLOCKED_LINE_ALPHA : LOCKED_LINE_ALPHA;
    if (!value.empty()) {
        // The lock state decides the alpha, so the alpha stored in bonusValueColor has no effect.
        const glm::vec4 colour(bonusValueColor.r, bonusValueColor.g, bonusValueColor.b, alpha);
        label += " <color=#" + HexRgba(colour) + ">" + value + "</color>";
    }
    if (labelText) {
        labelText->SetText(label);
        glm::vec4 c = labelText->color();
        c.a = alpha;
        labelText->SetColor(c);
    }
    if (lockedImage) lockedImage->SetActive(!_line.IsUnlocked);
    if (unlockedImage) unlockedImage->SetActive(_line.IsUnlocked);
}

void UIGearValueBoostRowView::HideRow() { gameObject()->SetActive(false); }

}  // namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear
