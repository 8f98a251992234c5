/*
 * Shows one of a list of card objects and plays the animations around it. The first SetCard after
 * a reset brings a card in through fbGoToTarget, and later calls swap the visible card with a
 * punch. PlayCenterToScreen raises a flag that makes SetCard ignore requests until the flight
 * ends, and the caller's callback runs once the flag is down again.
 */
#include "game/finish/UIRarityAnimationCardController.h"

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {
const char* TypeName(UIRarityAnimationCardController::CenterToScreenType type) {
    switch (type) {
        case UIRarityAnimationCardController::CenterToScreenType::Middle: return "Middle";
        case UIRarityAnimationCardController::CenterToScreenType::Left: return "Left";
        case UIRarityAnimationCardController::CenterToScreenType::Right: return "Right";
    }
    return "Unknown";
}
}  // namespace

// After a reset, SetCard(0) shows card 0 and plays fbGoToTarget, SetCard(2) then leaves only card
// 2 active and plays the punch, and a second SetCard(2) plays nothing because the index is
// unchanged.
void UIRarityAnimationCardController::SetCard(int index) {
    if (index < 0 || index >= static_cast<int>(cardObjects.size())) {
        engine::Debug::LogWarning(fmt::format(
            "[UIRarityAnimationCardController] Invalid card index: {}. Card count: {}", index, cardObjects.size()));
        return;
    }
    if (isCenterToScreenPlaying) {
        engine::Debug::Log(
            fmt::format("[UIRarityAnimationCardController] SetCard ignored - CenterToScreen animation is playing. "
                        "Current card index: "
                        "{}, Requested index: {}",
                        currentActiveCardIndex, index));
        return;
    }
    // This branch switches on the wanted card without hiding the rest, so it relies on the others
    // being inactive already, which Reset sees to.
    if (!isFirstCardActivated) {
        if (engine::GameObject* card = cardObjects[index].get()) card->SetActive(true);
        if (auto* fb = fbGoToTarget.get()) fb->PlayAnimation();
        currentActiveCardIndex = index;
        isFirstCardActivated = true;
        return;
    }
    for (int i = 0; i < static_cast<int>(cardObjects.size()); ++i)
        if (engine::GameObject* card = cardObjects[i].get()) card->SetActive(i == index);
    const bool changed = currentActiveCardIndex != index;
    currentActiveCardIndex = index;
    if (changed)
        if (auto* fb = fbPunchScale.get()) fb->PlayAnimation();
}

// With no player, or a player without an events object, onComplete still runs before this returns,
// so a caller that counts completions is not left waiting.
void UIRarityAnimationCardController::PlayCenterToScreen(CenterToScreenType type, std::function<void()> onComplete) {
    isCenterToScreenPlaying = true;
    Qd::Zelvo::Runtime::ZelvoPlayer* player = type == CenterToScreenType::Right  ? fbCenterToScreenRight.get()
                                              : type == CenterToScreenType::Left ? fbCenterToScreenLeft.get()
                                                                                 : fbCenterToScreenMiddle.get();
    if (!player) {
        engine::Debug::LogWarning(fmt::format(
            "[UIRarityAnimationCardController] {} animation is null. Invoking callback immediately.", TypeName(type)));
        isCenterToScreenPlaying = false;
        if (onComplete) onComplete();
        return;
    }
    // Dropped before the new callback is stored, so the end of an earlier flight cannot run it
    // through the old subscription.
    completeSubscription.Reset();
    onCenterToScreenComplete = std::move(onComplete);
    if (auto* events = player->GetZelvoPlayerEvents()) {
        // Listening starts before the animation, so an end raised during PlayAnimation is caught
        // too.
        completeSubscription = events->AddOnCompletePlayingScoped([this] { OnCenterToScreenAnimationComplete(); });
        player->PlayAnimation();
        return;
    }
    engine::Debug::LogWarning(fmt::format(
        "[UIRarityAnimationCardController] {} animation ZelvoPlayerEvents is null. Playing animation and invoking "
        "callback immediately.",
        TypeName(type)));
    player->PlayAnimation();
    isCenterToScreenPlaying = false;
    auto done = std::move(onCenterToScreenComplete);
    onCenterToScreenComplete = nullptr;
    if (done) done();
}

void UIRarityAnimationCardController::OnCenterToScreenAnimationComplete() {
    completeSubscription.Reset();  // safe from inside its own notification
    isCenterToScreenPlaying = false;
    // Moved to a local and cleared before the call, because the callback may start another flight
    // and store its own callback in the same member.
    auto done = std::move(onCenterToScreenComplete);
    onCenterToScreenComplete = nullptr;
    if (done) done();
}

void UIRarityAnimationCardController::GoToTarget() {
    if (auto* fb = fbGoToTarget.get()) fb->PlayAnimation();
}

void UIRarityAnimationCardController::Shake() {
    if (auto* fb = fbShake.get()) fb->PlayAnimation();
}

void UIRarityAnimationCardController::Reset() {
    currentActiveCardIndex = -1;
    isFirstCardActivated = false;
    isCenterToScreenPlaying = false;
    for (const auto& card : cardObjects)
        if (engine::GameObject* c = card.get()) c->SetActive(false);
    // This is relative to the parent, so a caller that also reparents the object has to do that
    // first, as UIRarityBar::ResetBar does.
    gameObject()->transform()->SetLocalPosition(glm::vec3(-283.f, 0.f, 0.f));
    if (engine::Transform* parent = cardsParent.get()) {
        parent->gameObject()->SetActive(true);
        parent->SetLocalPosition(glm::vec3(0.f));
        // glm takes w first, so this is the identity rotation.
        parent->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        parent->SetLocalScale(glm::vec3(1.f));
    }
    gameObject()->SetActive(true);
}
