// A UI tutorial step: authored UI animations; it completes when its show animation ends. A
// delayed one waits for the world steps' flythrough to end before showing.
#pragma once
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/flow/tutorial/TutorialCondition.h"

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Tutorial {

class TutorialCondition_UI : public TutorialCondition {
public:
    void Show() override;
    void Hide() override;
    void Idle() override;
    void OnShowAnimationComplete();

    // Hooks bound in the scene.
    void SetUIButtonPlayActive();
    void SetUIButtonPlayInactive();
    void PlayFbSqueezeEventBtn();
    void PlayFbSqueezeGearBtn();
    void EnableUIBlockRaycasts();
    void DisableUIBlockRaycasts();
    void DisableUIBlockRaycast() { DisableUIBlockRaycasts(); }

    // Scene values.
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow, fbHide, fbIdle;

    void OnDestroy() override;

protected:
    engine::Routine AfterShowDelayBeforeShow() override;

private:
    void Unsubscribe();

    engine::ScopedSubscription onShowComplete;
};

// Marks a group's step as one of the hard UI steps; no behaviour of its own.
class TutorialCondition_UI_Hard final : public engine::Behaviour {};

}  // namespace Vexa::Game::UI::Tutorial
