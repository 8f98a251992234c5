// The animation card of one rarity-bar cycle: shows the rarity reached in that cycle and flies
// to the screen centre when the zone ends, where the granted skill cards start.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

class UIRarityAnimationCardController final : public engine::Behaviour {
public:
    enum class CenterToScreenType { Middle = 0, Left = 1, Right = 2 };

    void SetCard(int index);
    void PlayCenterToScreen(CenterToScreenType type, std::function<void()> onComplete);
    void PlayCenterToScreen(std::function<void()> onComplete) {
        PlayCenterToScreen(CenterToScreenType::Middle, std::move(onComplete));
    }
    void GoToTarget();
    void Shake();
    void Reset();

    int CurrentActiveCardIndex() const { return currentActiveCardIndex; }
    bool IsCenterToScreenPlaying() const { return isCenterToScreenPlaying; }

    // Editor values.
    engine::Ref<engine::Transform> cardsParent;
    std::vector<engine::Ref<engine::GameObject>> cardObjects;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbGoToTarget;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShake;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbPunchScale;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbCenterToScreenMiddle;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbCenterToScreenLeft;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbCenterToScreenRight;

private:
    void OnCenterToScreenAnimationComplete();

    bool isFirstCardActivated = false;
    bool isCenterToScreenPlaying = false;
    std::function<void()> onCenterToScreenComplete;
    int currentActiveCardIndex = -1;
    engine::ScopedSubscription completeSubscription;  // last: the handler uses the members above
};
