/*
 * Shows, hides and animates the prestige damage label. A refresh turns the stat row's level into a
 * visible or hidden request; that request cancels the running animation, makes a fresh token and
 * then opens the label, recounts it or hides it. The two coroutines share the last displayed value
 * and the was-visible flag with the plain methods. After a wait they check the component and the
 * token again, because either can end in the meantime.
 */
#include "game/combat/PlayerEquipmentBarController.h"

#include <algorithm>
#include <cmath>

#include "core/CancellationTokenSourceExtensions.h"
#include "data/skills/DB_StatPrestige.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Time.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/framework/UIElement.h"
#include "game/meta/prestige/PrestigeManager.h"

namespace Vexa::Game::Components {

using Core::Utilities::CancellationTokenSourceExtensions;

// Rounding follows the current floating-point mode, by default to even on a tie: 12.5 gives "+12%"
// and 13.5 gives "+14%".
std::string PlayerEquipmentBarController::FormatPrestigeDamage(float _value) {
    return "+" + std::to_string(static_cast<long long>(std::nearbyint(_value))) + "%";
}

float PlayerEquipmentBarController::CurrentPrestigeDamageValue() {
    Managers::PrestigeManager* prestige = Managers::PrestigeManager::Instance();
    return prestige ? prestige->GetPrestigeDamageMultiplier() : 0.f;
}

void PlayerEquipmentBarController::Start() { RefreshPrestigeDamageDisplay(); }

void PlayerEquipmentBarController::OnDestroy() {
    CancellationTokenSourceExtensions::CancelAndDispose(prestigeDamageAnimationCts);
    destroyCts.Cancel();
}

void PlayerEquipmentBarController::RefreshPrestigeDamageDisplay() {
    DB_StatPrestige* damage = DB_StatPrestige::E_Damage();
    SetPrestigeDamageLabelVisible(damage && damage->CurrentLevel() > 0);
}

tasks::CancellationToken PlayerEquipmentBarController::AnimationToken() const {
    // Before the first visibility change there is no animation source, so the token that ends with
    // the component stands in.
    return prestigeDamageAnimationCts ? prestigeDamageAnimationCts->Token() : destroyCts.Token();
}

void PlayerEquipmentBarController::SetPrestigeDamageLabelVisible(bool _visible) {
    UI::Core::Components::Element::UIElement* label = prestigeDamageLabel.get();
    if (!label) return;
    CancellationTokenSourceExtensions::CancelAndDispose(prestigeDamageAnimationCts);
    // Linked to destroyCts, so one token stops the animation both when a newer call replaces it
    // and when the component goes away.
    prestigeDamageAnimationCts.emplace(tasks::CancellationTokenSource::CreateLinkedTokenSource({destroyCts.Token()}));
    // The flag is set once the opening delay has passed. A second request during the delay
    // therefore restarts the whole opening, while a later one recounts from the last value without
    // hiding the label.
    if (_visible && prestigeDamageLabelWasVisible) {
        RefreshPrestigeDamageTextWithCountUp(prestigeDamageLastDisplayedValue, std::nullopt, AnimationToken()).Forget();
    } else if (_visible) {
        DOShowPrestigeDamageLabelWithOpeningSequence(AnimationToken()).Forget();
    } else {
        prestigeDamageLabelWasVisible = false;
        label->Hide(false);
    }
}

void PlayerEquipmentBarController::RefreshPrestigeDamageText() {
    engine::Text* text = prestigeDamageText.get();
    if (!text) return;
    const float value = CurrentPrestigeDamageValue();
    text->SetText(FormatPrestigeDamage(value));
    prestigeDamageLastDisplayedValue = value;
}

tasks::Task<> PlayerEquipmentBarController::DOShowPrestigeDamageLabelWithOpeningSequence(
    tasks::CancellationToken _token) {
    if (!prestigeDamageLabel || !prestigeDamageText) co_return;
    // The coroutine can outlive the component, so this reference is tested after the wait before
    // members are touched.
    engine::Ref<PlayerEquipmentBarController> self(this);
    try {
        co_await tasks::Delay(static_cast<int>(PRESTIGE_DAMAGE_OPEN_DELAY * 1000.f), tasks::DelayType::DeltaTime,
                              tasks::ePlayerLoopTiming::Update, _token);
    } catch (const tasks::OperationCanceled&) {
        co_return;
    }
    if (!self || _token.IsCancellationRequested()) co_return;
    if (auto* label = prestigeDamageLabel.get()) label->Show(false);
    prestigeDamageLabelWasVisible = true;
    co_await RefreshPrestigeDamageTextWithCountUp(0.f, std::nullopt, _token);
}

tasks::Task<> PlayerEquipmentBarController::RefreshPrestigeDamageTextWithCountUp(float _fromValue,
                                                                                 std::optional<float> _toValue,
                                                                                 tasks::CancellationToken _token) {
    if (!prestigeDamageText) co_return;
    engine::Ref<PlayerEquipmentBarController> self(this);
    const float start = _fromValue >= 0.f ? _fromValue : prestigeDamageLastDisplayedValue;
    const float target = _toValue ? *_toValue : CurrentPrestigeDamageValue();
    // Stored before the count begins: a recount that interrupts this one starts from this target,
    // not from the number then on screen.
    prestigeDamageLastDisplayedValue = target;
    float elapsed = 0.f;
    while (elapsed < PRESTIGE_DAMAGE_COUNT_UP_DURATION && !_token.IsCancellationRequested()) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / PRESTIGE_DAMAGE_COUNT_UP_DURATION, 0.f, 1.f);
        // Smoothstep easing, slow at both ends. Counting from 0 to 40, a quarter of the way
        // through t = 0.25 gives s = 0.15625, a value of 6.25 and the text "+6%"; at half time it
        // reads "+20%".
        const float s = t * t * (3.f - 2.f * t);
        if (engine::Text* text = prestigeDamageText.get())
            text->SetText(FormatPrestigeDamage(start + s * (target - start)));
        try {
            co_await tasks::NextFrame(_token);
        } catch (const tasks::OperationCanceled&) {
            co_return;
        }
        if (!self) co_return;
    }
    if (_token.IsCancellationRequested()) co_return;
    if (engine::Text* text = prestigeDamageText.get()) text->SetText(FormatPrestigeDamage(target));
}

}  // namespace Vexa::Game::Components
