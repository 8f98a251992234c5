/*
 * Plays the card's up and down animations, tints its arrow and puts it back at rest. Each editor
 * reference may be empty, and then that step is skipped.
 */
#include "game/finish/RarityCard.h"

#include "animation/ZelvoPlayer.h"
#include "platform/canvas/Image.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

void RarityCard::PlayMoveUp() {
    if (auto* fb = fbMoveUp.get()) fb->PlayAnimation();
}

void RarityCard::PlayMoveDown() {
    if (auto* fb = fbMoveDown.get()) fb->PlayAnimation();
}

void RarityCard::SetArrowColorClaimed() {
    if (engine::Image* arrow = cardClaimedArrow.get()) arrow->SetColor(cardClaimedArrowColor);
}

void RarityCard::SetArrowColorUnclaimed() {
    if (engine::Image* arrow = cardClaimedArrow.get()) arrow->SetColor(cardUnclaimedArrowColor);
}

void RarityCard::Reset() {
    engine::Transform* t = gameObject()->transform();
    glm::vec3 p = t->localPosition();
    // Only the height is reset; x and z keep the card's place in the bar.
    p.y = 0.f;
    t->SetLocalPosition(p);
    SetArrowColorUnclaimed();
}
