// The picture frame of one anvil row's weapon: the anvil button's weapons, the flying craft
// icons and the slot bar's icons are all this frame.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIElementKinds.h"

class DB_Anvil;

namespace engine {
class Image;
}

namespace Vexa::Game::UI::Frames {

class UIFrameWeapon : public engine::Cloneable<UIFrameWeapon, Vexa::UI::Core::Components::Frame::UIFrame> {
public:
    // Stores the row; the icon follows when both the image and the row's weapon exist.
    virtual void Setup(DB_Anvil* _entity);
    DB_Anvil* Entity() const { return entity; }
    bool ShouldTriggerMergeCheck() const { return shouldTriggerMergeCheck; }
    void SetShouldTriggerMergeCheck(bool shouldTrigger) { shouldTriggerMergeCheck = shouldTrigger; }

    engine::Ref<engine::Image> imgIcon;

    bool operator==(const UIFrameWeapon&) const = default;

protected:
    engine::Transient<DB_Anvil*> entity{nullptr};
    engine::Transient<bool> shouldTriggerMergeCheck{false};
};

}  // namespace Vexa::Game::UI::Frames
