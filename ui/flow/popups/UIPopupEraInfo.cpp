/*
 * Shows the content block of the current timeline and lets its era cards scale in one after
 * another. Show runs the base show first, then picks the active block, and builds the tween only
 * when feedbacks are wanted. The timeline index chooses both the block and the card list, so the
 * two mappings must stay in step.
 */
#include "ui/flow/popups/UIPopupEraInfo.h"

#include "data/core/DB_PlayerProgress.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "ui/flow/screens/ScreenShowLog.h"

namespace Vexa::Game::UI::Popups::EraInfo {

void UIPopupEraInfo::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopupEraInfo");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
    UpdateTimelineVisibility();
    if (_withFeedbacks) PlayAccordionAnimation();
}

int UIPopupEraInfo::GetCurrentTimelineIndex() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Missing progress falls back to 0, the first timeline.
    return progress ? progress->CurrentTimelineIndex() : 0;
}

void UIPopupEraInfo::UpdateTimelineVisibility() {
    const int current = GetCurrentTimelineIndex();
    const engine::Ref<engine::GameObject>* blocks[] = {&contentTimeline1, &contentTimeline2, &contentTimeline3,
                                                       &contentTimeline4};
    // Index 2 turns contentTimeline3 on and the other three blocks off.
    for (int k = 0; k < 4; ++k)
        if (*blocks[k]) (*blocks[k])->SetActive(current == k);
}

const UIPopupEraInfo::Cards& UIPopupEraInfo::GetCurrentTimelineEraCards() const {
    switch (GetCurrentTimelineIndex()) {
        case 0: return eraCardsTimeline1;
        case 1: return eraCardsTimeline2;
        case 2: return eraCardsTimeline3;
        default: return eraCardsTimeline4;
    }
}

void UIPopupEraInfo::PlayAccordionAnimation() {
    const Cards& cards = GetCurrentTimelineEraCards();
    if (cards.empty()) return;
    tween::Sequence sequence = tween::Sequence::Create();
    if (startDelay > 0) sequence.AppendInterval(startDelay);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        engine::Transform* card = cards[i].get();
        if (card == nullptr) continue;
        // Set at once rather than by the tween, so a card waiting for its turn is not seen at full
        // size.
        card->SetLocalScale(startScale);
        // With the default values card 2 starts at 0.2 and ends at 0.5, overlapping card 1, which
        // ends at 0.4. A null card is skipped but keeps its time slot.
        sequence.Insert(startDelay + delayBetweenCards * static_cast<float>(i),
                        tween::DOScale(card, glm::vec3(1.f), animationDuration).SetEase(animationEase));
    }
    sequence.SetLink(gameObject());
}

}  // namespace Vexa::Game::UI::Popups::EraInfo
