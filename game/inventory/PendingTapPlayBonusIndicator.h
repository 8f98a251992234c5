// The badge on the slot bar telling that tap-play bonus weapons wait for the next run: a small
// or a large bonus image by the pending total, hidden during a run.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

namespace Vexa::Game::UI::Components::WeaponSlots {

class PendingTapPlayBonusIndicator : public engine::Behaviour {
public:
    void Refresh();
    void HideImmediate();
    static void HideIfAny();
    void SetBonusImagesActive(bool _plus5, bool _plus10);
    void SubscribeEvents();
    void UnsubscribeEvents();

    // The badge that is enabled, if any.
    static PendingTapPlayBonusIndicator* ActiveInstance() { return activeInstance.get(); }

    // Set on the component.
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> bonusPlus5Image;
    engine::Ref<engine::GameObject> bonusPlus10Image;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    inline static engine::Ref<PendingTapPlayBonusIndicator> activeInstance;
    // Last: the handlers use the members above.
    engine::ScopedSubscription pendingSub, vipActivatedSub, vipExpiredSub;
};

}  // namespace Vexa::Game::UI::Components::WeaponSlots
