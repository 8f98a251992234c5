/*
 * Runs an upgrade button for one incremental property: it draws level, values, cost and state from
 * the property row, and buys the next level on a click. Wallet changes and successful upgrades
 * both lead to Setup, which redraws everything. The water-jet XP property takes its own path, with
 * threshold levels and press progress in place of current and next values, and it also announces
 * its XP through the event manager. DOPrestigeResetAnimationAsync writes the same labels frame by
 * frame without touching the stored values.
 */
#include "ui/flow/bonuses/UIButtonIncrementalProperty.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/EventManager.h"
#include "core/FloatExtensions.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/weapons/DB_Incremental.h"
#include "data/weapons/DB_IncrementalCostValue.h"
#include "data/weapons/DB_IncrementalProperty.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/IncrementalCalculators.h"
#include "game/inventory/IncrementalManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/flow/bonuses/EvolverCapacitySteps.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/framework/OptionalParts.h"
#include "ui/flow/bonuses/WalletWatch.h"
#include "core/SaturatingCast.h"

namespace Vexa::Game::UI::Components::Upgrade {

using Bonuses::EvolverCapacitySteps;
using Managers::WalletManager;
using ::Vexa::Core::Utilities::FloatExtensions;
using ::Vexa::Core::Utilities::IntExtensions;
using ::Vexa::Core::Utilities::LogSystem;
using ::Vexa::Core::Utilities::LongExtensions;
using Vexa::Game::Components::StatsIncremental::IncrementalManager;

namespace {

using ::Vexa::UI::Core::SetActive;
using ::Vexa::UI::Core::SetText;

// The cost currency arrives as a std::any. The pointer form of any_cast gives null for an empty
// value or another type, where the reference form would throw.
DB_Currency* NextCurrencyOf(const DB_IncrementalProperty* property) {
    const std::any value = property->NextCostCurrency();
    if (const auto* currency = std::any_cast<DB_Currency*>(&value)) return *currency;
    return nullptr;
}

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

}  // namespace

// Looks the row up by name on first use and caches it in propertyRef. Other methods use
// propertyRef directly, which is valid only after a PropertyRef() call has returned non-null.
DB_IncrementalProperty* UIButtonIncrementalProperty::PropertyRef() const {
    // While the table is not available the lookup is skipped and nothing is cached, so a later
    // call tries again.
    if (propertyRef == nullptr && !propertyName.empty() && DB_IncrementalProperty::MetaDefault() != nullptr)
        propertyRef = DB_IncrementalProperty::GetEntity(std::string_view(propertyName));
    return propertyRef;
}

DB_Incremental* UIButtonIncrementalProperty::IncrementalTable() const {
    IncrementalManager* manager = IncrementalManager::Instance();
    return manager && PropertyRef() ? manager->GetIncrementalTable(PropertyRef()) : nullptr;
}

bool UIButtonIncrementalProperty::IsWaterJetXP() const {
    return PropertyRef() != nullptr && PropertyRef()->Equals(DB_IncrementalProperty::E_WaterJetXP());
}

void UIButtonIncrementalProperty::OnEnable() {
    UIButton::OnEnable();
    // Outside play mode neither the click nor the wallet is wired.
    if (!engine::Application::isPlaying()) return;
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { Increment(); });
    ::Vexa::Game::UI::Bonuses::WatchWalletAddAndSpend(_addSubscription, _spendSubscription, [this] { Setup(); });
}

void UIButtonIncrementalProperty::OnDisable() {
    _clickSubscription.Reset();
    _addSubscription.Reset();
    _spendSubscription.Reset();
    UIButton::OnDisable();
}

// Does not buy anything itself: the click event reaches Increment through the subscription made in
// OnEnable, so a disabled button plays its feedback at most.
void UIButtonIncrementalProperty::Press() {
    if (!CanBePressed()) return;
    using Managers::SoundType;
    if (auto* sound = Managers::SoundManager::Instance()) sound->PlaySound(SoundType::UIButtonClick);
    if (auto* haptic = Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::UIButtonClick);
    OnClickedEvent.Invoke();
}

void UIButtonIncrementalProperty::Increment() {
    if (PropertyRef() == nullptr) return;
    IncrementalManager* manager = IncrementalManager::Instance();
    // A maxed property ends silently, before the balance check, so it never raises the money
    // alert.
    if (manager == nullptr || manager->IsPropertyMaxed(propertyRef)) return;
    if (!manager->IsBalanceEnough(propertyRef)) {
        Managers::Alert::RaiseAlert(Managers::Alert::MoneyAlertManager::ActionShowMoneyAlert);
        return;
    }
    // Everything below depends on this succeeding; a refused upgrade plays no animation and leaves
    // the display as it was.
    if (!manager->TryUpgradeStat(propertyRef, "Incremental_Property_Upgrade_" + propertyRef->name(),
                                 "Incremental_Property_Upgrade", gameObject()))
        return;
    if (FbClick) FbClick->PlayAnimation();
    Setup();
    if (IsWaterJetXP()) TriggerEvolverCapacityXPUpdateEvent(CurrentWaterJetXP());
}

// Prefers the manager's total; the row's own value is the fallback when no manager exists, and 0
// when the row is not resolved either.
float UIButtonIncrementalProperty::CurrentWaterJetXP() const {
    if (const IncrementalManager* manager = IncrementalManager::Instance()) return manager->TotalWaterJetXP();
    return propertyRef ? propertyRef->CurrentValue() : 0.f;
}

void UIButtonIncrementalProperty::Setup() {
    if (PropertyRef() == nullptr) {
        LogSystem::LogError(this, "Data reference is not set or the value is null.");
        return;
    }
    SetText(txtName, propertyRef->Title());
    if (imgIcon) imgIcon->SetSprite(propertyRef->DefaultIcon());
    DB_Currency* currency = NextCurrencyOf(propertyRef);
    // A missing currency clears the sprite, so the icon of an earlier one does not linger.
    if (imgCurrency) imgCurrency->SetSprite(currency ? currency->DefaultIcon() : nullptr);

    IncrementalManager* manager = IncrementalManager::Instance();
    // Without a manager both flags are false: the button then shows its cost but takes the
    // disabled look.
    const bool maxed = manager && manager->IsPropertyMaxed(propertyRef);
    const bool affordable = manager && manager->IsBalanceEnough(propertyRef);
    // The label counts from 1 while the stored level counts from 0, so level 0 reads Lv.1. The
    // saturating step keeps the largest level from overflowing.
    const std::string level = fmt::format("Lv.{0}", IntExtensions::NextSaturated(propertyRef->CurrentLevel()));
    const std::string cost =
        LongExtensions::GetPrettyValue(Vexa::Game::Components::Incremental::NextCostOf(propertyRef->NextCost()));

    if (IsWaterJetXP()) {
        const float xp = CurrentWaterJetXP();
        UpdateWaterJetLevelProgress(xp);
        UpdateThresholdLevelTexts(xp);
        // The value labels are switched off here and on again in the other branch, since both
        // branches write to the same set of labels.
        SetActive(txtCurrentValue, false);
        SetActive(txtNextValue, false);
        SetActive(txtLevelProgress, true);
        if (maxed) {
            SetText(txtLevel, "MAX");
        } else {
            SetText(txtLevel, level);
            SetText(txtCost, cost);
        }
        // When maxed, the coming-soon text takes the place of cost and currency. The cost text is
        // not rewritten in that case, only hidden.
        SetActive(txtComingSoon, maxed);
        SetActive(txtCost, !maxed);
        SetActive(imgCurrency, !maxed);
        // Sent on each Setup, so wallet changes also repeat the current XP to listeners.
        TriggerEvolverCapacityXPUpdateEvent(xp);
    } else {
        SetActive(txtLevelProgress, false);
        SetActive(txtCurrentValue, true);
        SetActive(txtNextValue, true);
        const std::string current = FloatExtensions::GetPrettyValue(propertyRef->CurrentValue());
        if (maxed) {
            SetText(txtLevel, "MAX");
            SetText(txtCurrentValue, current);
            // There is no next value at the maximum, so both labels show the current one.
            SetText(txtNextValue, current);
        } else {
            SetText(txtLevel, level);
            SetText(txtCurrentValue, current);
            SetText(txtNextValue, FloatExtensions::GetPrettyValue(propertyRef->NextValue()));
            SetText(txtCost, cost);
        }
        SetActive(txtComingSoon, maxed);
        SetActive(txtCost, !maxed);
        SetActive(imgCurrency, !maxed);
    }

    // Stays interactable even in the disabled look, because a press without enough money must
    // still reach Increment to raise the money alert.
    SetInteractable(true);
    // One flag drives both sets of parts, so the enabled and disabled looks cannot show together.
    const bool open = affordable && !maxed;
    SetActive(imgShine, open);
    SetActive(imgUpgrade, open);
    SetActive(btnEnabled, open);
    SetActive(imgEnabledBackground, open);
    SetActive(btnDisabled, !open);
    SetActive(imgDisabledBackground, !open);
}

// Counts the labels down from their present values over the duration. All starting values are read
// before the first wait, so a reset of the row during the animation does not make the numbers
// jump.
tasks::Task<> UIButtonIncrementalProperty::DOPrestigeResetAnimationAsync(float _duration,
                                                                         tasks::CancellationToken _token) {
    if (PropertyRef() == nullptr) co_return;
    // Lets the coroutine notice after a wait that the button is gone.
    engine::Ref<UIButtonIncrementalProperty> self(this);
    const bool waterJet = IsWaterJetXP();
    const float startXp = IncrementalManager::Instance() ? CurrentWaterJetXP() : 0.f;
    // In double: a float would round a level past 2^24 (the limit too) to a neighbouring number.
    const double startLevel = static_cast<double>(IntExtensions::NextSaturated(propertyRef->CurrentLevel()));
    const float startCurrent = propertyRef->CurrentValue();
    const float startNext = propertyRef->NextValue();
    const auto startCost =
        static_cast<double>(Vexa::Game::Components::Incremental::NextCostOf(propertyRef->NextCost()));
    float startDone = 0.f;
    // Without a track, an era or their rows, the progress label stays at 0/1.
    std::size_t total = 1;
    const DB_Incremental* track = IncrementalTable();
    const DB_Era* era = CurrentEra();
    if (waterJet && track != nullptr && era != nullptr) {
        const std::vector<DB_EvolverCapacity*> rows = era->EvolverCapacity();
        const std::vector<DB_IncrementalCostValue*> costs = track->TableCostValue();
        if (!rows.empty() && !costs.empty()) {
            startDone = static_cast<float>(
                EvolverCapacitySteps::GetThresholdPressProgress(startXp, track->CurrentLevel(), rows, costs).done);
            total = rows.size();
        }
    }
    float elapsed = 0.f;
    // A duration of zero or less skips the loop, so the division below never sees it. On
    // cancellation or at the end the labels stay as the last frame left them, until the next
    // Setup.
    while (elapsed < _duration && !_token.IsCancellationRequested()) {
        const float t = std::clamp(elapsed / _duration, 0.f, 1.f);
        // Scales a value linearly down to zero: 80 becomes 60 at t = 0.25.
        const auto f = [t](float x) { return x * (1.f - t); };
        // The level runs down to 1 and not to 0, since 1 is the lowest level shown: from 21 it
        // reads 11 at t = 0.5.
        SetText(txtLevel, fmt::format("Lv.{0}", std::lrint(startLevel + (1.0 - startLevel) * static_cast<double>(t))));
        // Computed in double and converted with saturation, because a huge cost may not fit the
        // integer type.
        SetText(txtCost, LongExtensions::GetPrettyValue(
                             ::Vexa::Core::Utilities::TruncateSaturated<std::int64_t>(startCost * (1.0 - t))));
        if (waterJet) {
            // Feeds the falling XP to the level texts and to the listeners, so both follow the
            // same countdown.
            UpdateThresholdLevelTexts(f(startXp));
            TriggerEvolverCapacityXPUpdateEvent(f(startXp));
            SetText(txtLevelProgress, fmt::format("{0}/{1}", std::lrint(f(startDone)), total));
        } else {
            SetText(txtCurrentValue, FloatExtensions::GetPrettyValue(f(startCurrent)));
            SetText(txtNextValue, FloatExtensions::GetPrettyValue(f(startNext)));
        }
        co_await tasks::NextFrame();
        // Must come straight after the wait: the next pass touches members, which are gone if the
        // button was destroyed during the frame.
        if (!self) co_return;
        elapsed += engine::Time::deltaTime();
    }
}

void UIButtonIncrementalProperty::UpdateThresholdLevelTexts(float _xp) {
    if (!IsWaterJetXP()) return;
    const DB_Era* era = CurrentEra();
    if (era == nullptr) return;
    const std::vector<DB_EvolverCapacity*> rows = era->EvolverCapacity();
    // Keeps the texts as they are when the era has no thresholds, where the lookup would answer
    // with levels 1 and 2.
    if (rows.empty()) return;
    const Bonuses::CapacityLevels levels = EvolverCapacitySteps::GetThresholdCapacityLevels(_xp, rows);
    SetText(txtCurrentLevel, std::to_string(levels.current));
    SetText(txtNextLevel, std::to_string(levels.next));
}

void UIButtonIncrementalProperty::UpdateWaterJetLevelProgress(float _xp) {
    if (!IsWaterJetXP() || !txtLevelProgress) return;
    const DB_Incremental* track = IncrementalTable();
    const DB_Era* era = CurrentEra();
    if (track == nullptr || era == nullptr) return;
    const std::vector<DB_EvolverCapacity*> rows = era->EvolverCapacity();
    const std::vector<DB_IncrementalCostValue*> costs = track->TableCostValue();
    if (rows.empty() || costs.empty()) return;
    const Bonuses::PressProgress p =
        EvolverCapacitySteps::GetThresholdPressProgress(_xp, track->CurrentLevel(), rows, costs);
    // A maxed result carries zeros for done and needed, so the label is filled from the row count
    // instead: with 5 rows it reads 5/5.
    if (p.maxed) txtLevelProgress->SetText(fmt::format("{0}/{1}", rows.size(), rows.size()));
    else txtLevelProgress->SetText(fmt::format("{0}/{1}", p.done, p.needed));
}

void UIButtonIncrementalProperty::TriggerEvolverCapacityXPUpdateEvent(float _xp) {
    DB_EventBus* key = DB_EventBus::E_OnEvolverCapacityXPUpdate();
    // The update is dropped when the event key or the event manager is missing. HasInstance is
    // asked first so that the trigger is not attempted without a manager.
    if (key == nullptr || !::Vexa::Core::Managers::EventManager::HasInstance()) return;
    ::Vexa::Core::EventPayload payload{{"xp", _xp}};
    ::Vexa::Core::Managers::EventManager::TriggerEvent(key, payload);
}

}  // namespace Vexa::Game::UI::Components::Upgrade
