/*
 * Drives one upgrade button for a prestige stat: it shows the stat as locked, maxed, buyable or
 * waiting for a higher prestige level, and buys the next level on a click. Wallet changes,
 * upgrades of this stat, tier-ups and prestige level-ups all lead back to Setup, which rebuilds
 * the view from the manager's answers. A click passes from Press through the click event to
 * Increment, which checks the conditions again and raises an alert for a missing tier, prestige
 * level or balance. The subscriptions last from enable to disable.
 */
#include "ui/flow/prestige/UIPrestigeButtonUpgradeProperty.h"

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/FloatExtensions.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "platform/engine/Debug.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/framework/OptionalParts.h"
#include "ui/flow/bonuses/WalletWatch.h"

namespace Vexa::Game::UI::Components::Upgrade {

using Core::Utilities::FloatExtensions;
using Core::Utilities::IntExtensions;
using Core::Utilities::LogSystem;
using Core::Utilities::LongExtensions;
using Managers::PrestigeManager;
using Managers::WalletManager;

namespace {

using ::Vexa::UI::Core::SetActive;
using ::Vexa::UI::Core::SetText;
// Switches the text's whole game object; for txtComingSoon, UpdateButtonStates later reads that
// active flag back as state.
void ShowText(const engine::Ref<engine::Text>& text, bool on) {
    if (text) text->gameObject()->SetActive(on);
}
bool EqualsIgnoreCase(const std::string& a, std::string_view b) {
    // Equal lengths also keep b[i] in range in the loop below, which passes unsigned char values
    // because std::tolower is undefined for most negative ones.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void UIPrestigeButtonUpgradeProperty::OnEnable() {
    UIButton::OnEnable();
    if (!engine::Application::isPlaying()) return;
    clickSubscription = OnClickedEvent.SubscribeScoped([this] { Increment(); });
    ::Vexa::Game::UI::Bonuses::WatchWalletAddAndSpend(balanceAddSubscription, balanceSpendSubscription,
                                                      [this] { Setup(); });
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        statUpgradedSubscription = prestige->ActionStatUpgraded.SubscribeScoped([this](DB_StatPrestige* stat, int) {
            // Upgrades of other stats are skipped here; what they cost reaches this button through
            // the wallet watch.
            if (stat == statPrestigeRef) Setup();
        });
        tierUpSubscription = prestige->ActionTierUp.SubscribeScoped([this](DB_PrestigeTier*) { Setup(); });
        levelUpSubscription = prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int) { Setup(); });
    }
    // The fill waits for the end of the frame, and the handle is kept so that a disable before
    // then can cancel it.
    setupCoroutine = StartCoroutine(DelayedSetup());
}

void UIPrestigeButtonUpgradeProperty::OnDisable() {
    UIButton::OnDisable();
    if (!engine::Application::isPlaying()) return;
    // Stops a fill still waiting for the end of the frame, so it does not run on a disabled
    // button.
    if (setupCoroutine) StopCoroutine(setupCoroutine);
    setupCoroutine = {};
    Unsubscribe();
}

void UIPrestigeButtonUpgradeProperty::Unsubscribe() {
    clickSubscription.Reset();
    balanceAddSubscription.Reset();
    balanceSpendSubscription.Reset();
    statUpgradedSubscription.Reset();
    tierUpSubscription.Reset();
    levelUpSubscription.Reset();
}

engine::Routine UIPrestigeButtonUpgradeProperty::DelayedSetup() {
    co_yield engine::WaitForEndOfFrame{};
    // Cleared before the fill because the routine is about to finish, leaving OnDisable nothing to
    // stop.
    setupCoroutine = {};
    Setup();
}

void UIPrestigeButtonUpgradeProperty::Setup() {
    if (!statPrestigeRef) {
        LogSystem::LogError(this, "Prestige stat reference is not set or the value is null.");
        SetupFallbackState();
        return;
    }
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) {
        engine::Debug::LogWarning(
            "[UIPrestigeButtonUpgradeProperty] PrestigeManager.Instance is null. Cannot setup button for " +
                statPrestigeRef->name(),
            this);
        SetupFallbackState();
        return;
    }
    if (prestige->IsPropertyUnlocked(statPrestigeRef)) SetupUnlockedState(statPrestigeRef);
    else SetupLockedState(statPrestigeRef);
    // Must follow the state set-up, because it reads whether txtComingSoon is active.
    UpdateButtonStates();
}

// Borrows the locked look when the stat or the manager is missing. Setup returns straight after
// it, so the button states are updated here.
void UIPrestigeButtonUpgradeProperty::SetupFallbackState() {
    SetActive(unlockedContentTransform, false);
    SetActive(lockedContentTransform, true);
    SetInteractable(true);
    SetText(txtUnlocksAtTier, "Loading...");
    UpdateButtonStates();
}

void UIPrestigeButtonUpgradeProperty::SetupLockedState(DB_StatPrestige* _statPrestige) {
    SetActive(unlockedContentTransform, false);
    SetActive(lockedContentTransform, true);
    // A locked button still takes clicks, so that Increment can raise the tier alert.
    SetInteractable(true);
    // The tier counts from 0 and is shown from 1: for t = 2 the text says tier 3 and stars 0, 1
    // and 2 are on.
    const int t = PrestigeManager::Instance()->GetPropertyRequiredTier(_statPrestige);
    SetText(txtUnlocksAtTier, fmt::format("Unlocks at tier {}", t + 1));
    for (std::size_t i = 0; i < imgTierStars.size(); ++i) SetActive(imgTierStars[i], static_cast<int>(i) < t + 1);
}

// Three cases are tested in order: maxed, next level open, and prestige level too low. Each one
// sets the same texts and the currency icon, so nothing is left over from the case shown before.
void UIPrestigeButtonUpgradeProperty::SetupUnlockedState(DB_StatPrestige* _statPrestige) {
    PrestigeManager* prestige = PrestigeManager::Instance();
    SetActive(unlockedContentTransform, true);
    SetActive(lockedContentTransform, false);
    SetText(txtName, _statPrestige->Title());
    if (imgIcon) imgIcon->SetSprite(_statPrestige->DefaultIcon());
    DB_Currency* currency = prestige->GetNextCostCurrency(_statPrestige);
    if (imgCurrency && currency) imgCurrency->SetSprite(currency->DefaultIcon());
    const std::string prefix = ShouldAddPercentage() ? "%" : "";
    const std::string current = prefix + FloatExtensions::GetPrettyValue(prestige->GetCurrentValue(_statPrestige));
    const std::string next = prefix + FloatExtensions::GetPrettyValue(prestige->GetNextValue(_statPrestige));
    const std::string level = fmt::format("Lv.{}", IntExtensions::NextSaturated(_statPrestige->CurrentLevel()));
    if (prestige->IsPropertyMaxed(_statPrestige)) {
        SetText(txtLevel, "MAX");
        ShowText(txtComingSoon, true);
        SetText(txtComingSoon, "MAX");
        ShowText(txtCost, false);
        SetText(txtCurrentValue, current);
        // There is no next value at the maximum, so both sides show the current one.
        SetText(txtNextValue, current);
        if (imgCurrency) imgCurrency->gameObject()->SetActive(false);
    } else if (prestige->HasRequiredPrestigeLevel(_statPrestige)) {
        SetText(txtLevel, level);
        ShowText(txtComingSoon, false);
        ShowText(txtCost, true);
        const std::int64_t cost = prestige->GetNextCost(_statPrestige);
        // A negative cost means there is no price to show; 0 is still formatted as a number.
        SetText(txtCost, cost < 0 ? std::string("N/A") : LongExtensions::GetPrettyValue(cost));
        SetText(txtCurrentValue, current);
        SetText(txtNextValue, next);
        if (imgCurrency) imgCurrency->gameObject()->SetActive(true);
    } else {
        // The tier is reached but the prestige level is not, so txtComingSoon takes the place of
        // the cost. The required level is shown one higher than returned: 4 appears as 5.
        SetText(txtLevel, level);
        ShowText(txtComingSoon, true);
        SetText(txtComingSoon, fmt::format("{}", prestige->GetNextRequiredPrestigeLevel(_statPrestige) + 1));
        ShowText(txtCost, false);
        SetText(txtCurrentValue, current);
        SetText(txtNextValue, next);
        if (imgCurrency) imgCurrency->gameObject()->SetActive(false);
    }
    SetInteractable(true);
}

void UIPrestigeButtonUpgradeProperty::UpdateButtonStates() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!statPrestigeRef || !prestige) {
        SetActive(btn_Disable, true);
        SetActive(btn_Enable, false);
        return;
    }
    // These are the same four conditions that Increment checks, so a change to one belongs in the
    // other too.
    const bool can = prestige->IsPropertyUnlocked(statPrestigeRef) && !prestige->IsPropertyMaxed(statPrestigeRef) &&
                     prestige->HasRequiredPrestigeLevel(statPrestigeRef) && prestige->IsBalanceEnough(statPrestigeRef);
    const bool soon = txtComingSoon && txtComingSoon->gameObject()->activeSelf();
    // The two expressions are exact opposites, so one look is on while the other is off. With can
    // true and soon true, btn_Disable wins.
    SetActive(btn_Disable, soon || !can);
    SetActive(btn_Enable, can && !soon);
}

// Values get the percent sign unless the stat's name or title matches the troop count in any
// letter case. Renaming that stat can therefore change how its values are shown.
bool UIPrestigeButtonUpgradeProperty::ShouldAddPercentage() const {
    if (!statPrestigeRef) return false;
    return !(EqualsIgnoreCase(statPrestigeRef->name(), "TroopCount") ||
             EqualsIgnoreCase(statPrestigeRef->Title(), "Troop count"));
}

void UIPrestigeButtonUpgradeProperty::Press() {
    if (!CanBePressed()) return;
    using Managers::SoundType;
    // Sound and haptic answer every accepted press, even when Increment then refuses the upgrade.
    if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::UIButtonClick);
    if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::UIButtonClick);
    OnClickedEvent.Invoke();
}

void UIPrestigeButtonUpgradeProperty::Increment() {
    using namespace Managers::Alert;
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige || !statPrestigeRef) return;
    // The order of the checks decides which alert appears: tier first, then prestige level, then
    // money. One click raises at most one of them.
    if (!prestige->IsPropertyUnlocked(statPrestigeRef)) {
        if (!TierLevelAlertManager::ActionShowTierLevelAlert.Empty())
            TierLevelAlertManager::ActionShowTierLevelAlert.Invoke();
        return;
    }
    // A maxed stat ends the click quietly, without an alert.
    if (prestige->IsPropertyMaxed(statPrestigeRef)) return;
    if (!prestige->HasRequiredPrestigeLevel(statPrestigeRef)) {
        if (!PrestigeLevelAlertManager::ActionShowPrestigeLevelAlert.Empty())
            PrestigeLevelAlertManager::ActionShowPrestigeLevelAlert.Invoke();
        return;
    }
    // Tested last, so the money alert appears only when balance is the one condition not met.
    if (!prestige->IsBalanceEnough(statPrestigeRef)) {
        if (!MoneyAlertManager::ActionShowMoneyAlert.Empty()) MoneyAlertManager::ActionShowMoneyAlert.Invoke();
        return;
    }
    // The manager can still refuse; then no click animation plays and the view stays as it is. For
    // a stat named Damage the first text is Prestige_Upgrade_Damage.
    if (!prestige->TryUpgradeStat(statPrestigeRef, "Prestige_Upgrade_" + statPrestigeRef->name(), "Prestige_Upgrade",
                                  gameObject()))
        return;
    if (FbClick) FbClick->PlayAnimation();
    // Refreshes directly as well, so the view does not depend on the upgrade event, which is
    // followed only if the manager existed on enable.
    Setup();
}

}  // namespace Vexa::Game::UI::Components::Upgrade
