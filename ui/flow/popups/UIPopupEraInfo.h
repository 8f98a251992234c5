// The era overview popup: one content block per timeline with its era cards; only the block of
// the current timeline shows, and its cards scale in one after another.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "ui/framework/UIPopup.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Popups::EraInfo {

class UIPopupEraInfo : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopupEraInfo> {
public:
    using Cards = std::vector<engine::Ref<engine::Transform>>;

    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { UpdateTimelineVisibility(); }
    void UpdateTimelineVisibility();
    void PlayAccordionAnimation();
    static int GetCurrentTimelineIndex();
    const Cards& GetCurrentTimelineEraCards() const;
    void OnCloseButtonClick() { OnButtonCloseClick(); }

    engine::Ref<engine::GameObject> contentTimeline1, contentTimeline2, contentTimeline3, contentTimeline4;
    Cards eraCardsTimeline1, eraCardsTimeline2, eraCardsTimeline3, eraCardsTimeline4;
    float startDelay = 0.f;
    float animationDuration = 0.3f;
    float delayBetweenCards = 0.1f;
    tween::Ease animationEase = tween::Ease::OutBack;
    glm::vec3 startScale{0.f};
};

}  // namespace Vexa::Game::UI::Popups::EraInfo
