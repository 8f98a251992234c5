// The run screen's strip of skill card slots; a slot is taken while it has a child.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

class SkillCardContainer final : public engine::Behaviour {
public:
    engine::Transform* GetFirstEmptySlot() const;
    std::vector<engine::Transform*> GetEmptySlots(int count) const;
    void ClearAllCards();
    void ShowElement();
    void HideElement();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::Transform>> slots;
};
