/*
 * Hands out free card slots and empties them, keeping no record of its own: whether a slot is free
 * is read from its child count at the moment of the call. A slot given out therefore stays on
 * offer until something is parented under it.
 */
#include "game/finish/SkillCardContainer.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace {
// A slot is taken while a card sits under it.
bool IsEmpty(const engine::Transform* slot) { return slot->childCount() == 0; }
}  // namespace

engine::Transform* SkillCardContainer::GetFirstEmptySlot() const {
    for (const auto& slot : slots)
        if (engine::Transform* s = slot.get(); s && IsEmpty(s)) return s;
    return nullptr;
}

// Goes in strip order and may return fewer than count; zero or a negative count gives none.
std::vector<engine::Transform*> SkillCardContainer::GetEmptySlots(int count) const {
    std::vector<engine::Transform*> empty;
    for (const auto& slot : slots) {
        if (static_cast<int>(empty.size()) >= count) break;
        if (engine::Transform* s = slot.get(); s && IsEmpty(s)) empty.push_back(s);
    }
    return empty;
}

void SkillCardContainer::ClearAllCards() {
    for (const auto& slot : slots) {
        engine::Transform* s = slot.get();
        if (!s) continue;
        // A removed child shifts the later ones to lower indexes, so counting down misses none.
        for (int i = s->childCount() - 1; i >= 0; --i)
            if (engine::Transform* child = s->GetChild(i)) engine::DestroyImmediate(child->gameObject());
    }
    engine::Debug::Log("[SkillCardContainer] All skill cards cleared from slots.");
}

void SkillCardContainer::ShowElement() {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(1.f);
}

void SkillCardContainer::HideElement() {
    if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0.f);
}
