// Forwards what a group's animation does to its own canvas group onto the main screen's tutorial
// container; only changes are forwarded, so values others set stay until the animation moves.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace Vexa::Game::UI::Tutorial {

class TutorialCanvasGroupRelay final : public engine::Behaviour {
public:
    // Equal within max(1e-6 x the larger magnitude, 8 x the smallest float).
    static bool Approximately(float a, float b);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Remember();

    engine::Ref<engine::CanvasGroup> proxy;
    float lastAlpha = 1.f;
    bool lastInteractable = true;
    bool lastBlocksRaycasts = true;
};

// Keeps its object on the main screen's era upgrade button.
class TutorialUIProxyFollower final : public engine::Behaviour {
public:
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }

private:
    void Follow();
};

}  // namespace Vexa::Game::UI::Tutorial
