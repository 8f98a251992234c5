#include "game/finish/UIRarityBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "game/finish/RarityCard.h"
#include "game/finish/SkillManager.h"
#include "game/finish/UIRarityAnimationCardController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/Transform.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::UI::Components {

namespace {
bool ApproximatelyEqual(float a, float b) {
    return std::fabs(a - b) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
}
}  // namespace

void UIRarityBar::Awake() {
    cycles.onCycleEnd = [this] { HandleFillBarReset(); };
    cycles.onCardMoveUp = [this](int k) { PlayMoveUpAnimation(k); };
    cycles.onCardMoveDown = [this](int k) { PlayMoveDownAnimation(k); };
    cycles.onAnimationCardShown = [this](int, int k) {
        if (UIRarityAnimationCardController* card = GetActiveAnimationCardController()) card->SetCard(k);
    };
}

UIRarityAnimationCardController* UIRarityBar::GetActiveAnimationCardController() const {
    if (animationCardControllers.empty()) return nullptr;
    const int n = static_cast<int>(animationCardControllers.size());
    return animationCardControllers[cycles.CurrentCycleIndex() % n].get();
}

void UIRarityBar::PlayMoveUpAnimation(int cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(rarityCards.size())) return;
    if (RarityCard* card = rarityCards[cardIndex].get()) {
        card->PlayMoveUp();
        card->SetArrowColorClaimed();
    }
}

void UIRarityBar::PlayMoveDownAnimation(int cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int>(rarityCards.size())) return;
    if (RarityCard* card = rarityCards[cardIndex].get()) card->PlayMoveDown();
}

void UIRarityBar::ResetRarityCards() {
    for (const auto& card : rarityCards)
        if (RarityCard* c = card.get()) c->Reset();
}

void UIRarityBar::StopFillAnimation() {
    if (engine::Image* image = fillImage.get()) tween::Kill(image);
    fillAnimating = false;
}

void UIRarityBar::ApplyCycleRules(float fill) { cycles.Apply(fill); }

void UIRarityBar::UpdateBar(float fillAmount) {
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    lastFillAmount = fill;
    if (engine::Image* image = fillImage.get()) {
        tween::Kill(image);
        fillAnimating = true;
        tween::DOFillAmount(image, fill, fillAnimationDuration).SetEase(fillEase).SetLink(gameObject()).OnKill([this] {
            fillAnimating = false;
        });
    }
    ApplyCycleRules(fill);
}

void UIRarityBar::ApplyFillImmediate(float fillAmount) {
    StopFillAnimation();
    const float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(fill);
    lastFillAmount = fill;
    ApplyCycleRules(fill);
}

void UIRarityBar::HandleFillBarReset() {
    StopFillAnimation();
    if (Managers::SkillManager* skills = Managers::SkillManager::Instance()) skills->ResetCleaningZoneXPForNewCycle();
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(0.f);
    ResetRarityCards();
    lastFillAmount = 0.f;
}

void UIRarityBar::ResetBar() {
    cycles.Reset();
    lastFillAmount = 0.f;
    StopFillAnimation();
    if (engine::Image* image = fillImage.get()) image->SetFillAmount(0.f);
    ResetRarityCards();
    for (const auto& ref : animationCardControllers) {
        UIRarityAnimationCardController* card = ref.get();
        if (!card) continue;
        if (engine::Transform* parent = container.get()) card->gameObject()->transform()->SetParent(parent, false);
        card->Reset();
    }
}

void UIRarityBar::Update() {
    engine::Image* image = fillImage.get();
    if (!image) return;
    const float current = image->fillAmount();
    if (ApproximatelyEqual(current, lastFillAmount)) return;
    if (!fillAnimating) ApplyCycleRules(current);
    lastFillAmount = current;
}

void UIRarityBar::OnDisable() {
    StopFillAnimation();
    if (engine::CanvasGroup* group = canvasGroup.get()) tween::Kill(group);
}

void UIRarityBar::Show(float delay) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) return;
    tween::Kill(group);
    group->SetAlpha(0.f);
    tween::DOFade(group, 1.f, fadeDuration).SetEase(fadeEase).SetDelay(std::max(delay, 0.f)).SetLink(gameObject());
}

void UIRarityBar::Hide(float delay, std::function<void()> onComplete) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    tween::Kill(group);
    tween::DOFade(group, 0.f, fadeDuration)
        .SetEase(fadeEase)
        .SetDelay(std::max(delay, 0.f))
        .SetLink(gameObject())
        .OnComplete([onComplete] {
            if (onComplete) onComplete();
        });
}

void UIRarityBar::PlayCenterToScreenAnimation(std::function<void()> onComplete) {
    const std::map<int, int> earned = cycles.GetEarnedCardsByCycle();
    if (earned.empty()) {
        if (onComplete) onComplete();
        return;
    }
    const int total = static_cast<int>(earned.size());
    auto completed = std::make_shared<int>(0);
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    auto oneDone = [completed, done, total] {
        if (++*completed == total && *done) (*done)();
    };
    int position = 0;
    for (const auto& [cycle, card] : earned) {
        UIRarityAnimationCardController* controller =
            cycle >= 0 && cycle < static_cast<int>(animationCardControllers.size())
                ? animationCardControllers[cycle].get()
                : nullptr;
        using Type = UIRarityAnimationCardController::CenterToScreenType;
        const Type type = total == 2 ? (position == 0 ? Type::Left : Type::Right) : Type::Middle;
        ++position;
        if (!controller) oneDone();
        else controller->PlayCenterToScreen(type, oneDone);
    }
}

engine::RectTransform* UIRarityBar::GetAnimationCardControllerRectTransformByCycle(int cycleIndex) const {
    if (cycleIndex < 0 || cycleIndex >= static_cast<int>(animationCardControllers.size())) return nullptr;
    UIRarityAnimationCardController* card = animationCardControllers[cycleIndex].get();
    return card ? dynamic_cast<engine::RectTransform*>(card->gameObject()->transform()) : nullptr;
}

}  // namespace Vexa::Game::UI::Components
