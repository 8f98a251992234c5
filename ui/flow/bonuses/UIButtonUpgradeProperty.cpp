/*
 * Resolves a player stat by name and draws its upgrade row: a locked face, a maxed face, a face
 * asking for a higher prestige level, or a price. Setup is the one full redraw; it runs on enable,
 * on wallet adds and spends, on a prestige level-up and after a purchase. A press travels from
 * Press through the click event to Increment, so it buys only while the subscription made in
 * OnEnable is held. The widget keeps no level or price of its own: each redraw reads them again
 * from the stat row and the upgrade manager.
 */
#include "ui/flow/bonuses/UIButtonUpgradeProperty.h"

#include <algorithm>
#include <any>
#include <cctype>

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "core/FloatExtensions.h"
#include "core/IntExtensions.h"
#include "core/LogSystem.h"
#include "platform/engine/Debug.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "game/boot/HapticManager.h"
#include "game/boot/SoundManager.h"
#include "game/boot/WalletManager.h"
#include "game/combat/UpgradeManager.h"
#include "game/inventory/IncrementalCalculators.h"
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

using ::Vexa::Core::Utilities::FloatExtensions;
using ::Vexa::Core::Utilities::IntExtensions;
using ::Vexa::Core::Utilities::LogSystem;
using ::Vexa::Core::Utilities::LongExtensions;
using ::Vexa::Game::Components::Upgrade::UpgradeManager;
using ::Vexa::Game::Managers::PrestigeManager;
using ::Vexa::Game::Managers::WalletManager;

namespace {

using ::Vexa::UI::Core::SetActive;
using ::Vexa::UI::Core::SetText;

// The size check comes first because the three-iterator std::equal reads as many characters from b
// as a has. The casts to unsigned char are needed since std::tolower is undefined for negative
// char values.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

DB_Era* ProgressEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The pointer form of any_cast yields null on a type mismatch instead of throwing, so a stat whose
// cost holds anything but a DB_Currency* gives no currency, and Setup then clears the icon's
// sprite.
DB_Currency* NextCurrencyOf(const DB_StatsPlayerBase* stat) {
    const std::any value = stat->NextCostCurrency();
    if (const auto* currency = std::any_cast<DB_Currency*>(&value)) return *currency;
    return nullptr;
}

// Looks the row up on every call and caches nothing, so callers hold no row pointer between
// redraws. An empty name or a missing table gives null, which callers must handle.
template <typename Row>
Row* ByName(const std::string& name) {
    if (name.empty() || Row::MetaDefault() == nullptr) return nullptr;
    return Row::GetEntity(std::string_view(name));
}

}  // namespace

DB_StatsPlayerBase* UIButtonUpgradeProperty::StatRef() const { return ByName<DB_StatsPlayerBase>(statName); }
DB_Era* UIButtonUpgradeProperty::UnlockEra() const { return ByName<DB_Era>(unlockEraName); }
DB_Timeline* UIButtonUpgradeProperty::UnlockTimeline() const { return ByName<DB_Timeline>(unlockTimelineName); }

DB_Upgrade* UIButtonUpgradeProperty::UpgradeTable() const {
    UpgradeManager* manager = UpgradeManager::Instance();
    DB_StatsPlayerBase* stat = StatRef();
    return manager && stat ? manager->GetUpgradeTable(stat) : nullptr;
}

void UIButtonUpgradeProperty::OnEnable() {
    UIButton::OnEnable();
    if (!engine::Application::isPlaying()) return;
    // Increment is reached only through this subscription; Press does not call it directly.
    _clickSubscription = OnClickedEvent.SubscribeScoped([this] { Increment(); });
    ::Vexa::Game::UI::Bonuses::WatchWalletAddAndSpend(_addSubscription, _spendSubscription, [this] { Setup(); });
    // The prestige manager is looked up once per enable. If it is absent at that moment, the row
    // does not follow prestige level-ups until it is enabled again.
    if (PrestigeManager* prestige = PrestigeManager::Instance())
        _prestigeSubscription = prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int) { Setup(); });
    // Catches up with whatever changed while the row was disabled and had no subscriptions.
    Setup();
}

// The callbacks capture this, so all four subscriptions are dropped before the base class disables
// the button.
void UIButtonUpgradeProperty::OnDisable() {
    _clickSubscription.Reset();
    _addSubscription.Reset();
    _spendSubscription.Reset();
    _prestigeSubscription.Reset();
    UIButton::OnDisable();
}

void UIButtonUpgradeProperty::Press() {
    if (!CanBePressed()) return;
    using ::Vexa::Game::Managers::SoundType;
    if (auto* sound = ::Vexa::Game::Managers::SoundManager::Instance()) sound->PlaySound(SoundType::UIButtonClick);
    if (auto* haptic = ::Vexa::Game::Managers::HapticManager::Instance()) haptic->PlayHaptic(SoundType::UIButtonClick);
    OnClickedEvent.Invoke();
}

// Progress is compared by timeline row first, and by era row only within the same timeline. With
// an unlock at timeline row 2, a player in timeline row 1 is locked and one in row 3 is not,
// whatever their eras. A missing unlock row or unknown progress counts as unlocked.
bool UIButtonUpgradeProperty::IsCardLocked() const {
    const DB_Era* unlockEra = UnlockEra();
    const DB_Timeline* unlockTimeline = UnlockTimeline();
    if (unlockEra == nullptr || unlockTimeline == nullptr) return false;
    const DB_Era* current = ProgressEra();
    if (current == nullptr || current->Timeline() == nullptr) return false;
    const int currentTimeline = current->Timeline()->RowIndex();
    if (currentTimeline < unlockTimeline->RowIndex()) return true;
    if (currentTimeline > unlockTimeline->RowIndex()) return false;
    return current->RowIndex() < unlockEra->RowIndex();
}

// Zero-based place of the era among its timeline's eras in row order. If the timeline owns era
// rows 6, 7 and 8, the era at row 7 gives 1 and the locked face reads "Era 2". An era outside the
// timeline falls back to its own row index, and a null argument gives -1.
int UIButtonUpgradeProperty::GetEraIndexInTimeline(const DB_Timeline* _timeline, const DB_Era* _era) {
    if (_timeline == nullptr || _era == nullptr) return -1;
    std::vector<DB_Era*> eras;
    DB_Era::ForEachEntity([&](DB_Era* era) {
        if (era->Timeline() != nullptr && era->Timeline()->Equals(_timeline)) eras.push_back(era);
    });
    std::sort(eras.begin(), eras.end(), [](const DB_Era* a, const DB_Era* b) { return a->RowIndex() < b->RowIndex(); });
    for (size_t i = 0; i < eras.size(); ++i)
        if (eras[i]->Equals(_era)) return static_cast<int>(i);
    return _era->RowIndex();
}

// Every stat is shown with a percent sign except the troop count, which is recognised by either
// its row name or its title, ignoring case.
bool UIButtonUpgradeProperty::ShouldAddPercentage() const {
    const DB_StatsPlayerBase* stat = StatRef();
    if (stat == nullptr) return false;
    return !EqualsIgnoreCase(stat->name(), "TroopCount") && !EqualsIgnoreCase(stat->Title(), "Troop count");
}

void UIButtonUpgradeProperty::Setup() {
    DB_StatsPlayerBase* stat = StatRef();
    if (stat == nullptr) {
        LogSystem::LogError(this, "Data reference is not set or the value is null.");
        return;
    }
    // A true result guarantees that both unlock rows exist, so the text below dereferences them
    // without a check. This branch returns before UpdateButtonStates, leaving the enabled and
    // disabled faces as they were.
    if (IsCardLocked()) {
        if (lockedContentTransform) lockedContentTransform->gameObject()->SetActive(true);
        if (unlockedContentTransform) unlockedContentTransform->gameObject()->SetActive(false);
        if (unlockedText)
            unlockedText->SetText(fmt::format("Unlock at\nTimeline {0}, Era {1}", UnlockTimeline()->RowIndex() + 1,
                                              GetEraIndexInTimeline(UnlockTimeline(), UnlockEra()) + 1));
        SetInteractable(false);
        return;
    }
    if (lockedContentTransform) lockedContentTransform->gameObject()->SetActive(false);
    if (unlockedContentTransform) unlockedContentTransform->gameObject()->SetActive(true);
    UpgradeManager* manager = UpgradeManager::Instance();
    if (manager == nullptr) {
        engine::Debug::LogWarning(
            "[UIButtonUpgradeProperty] UpgradeManager.Instance is null. Cannot setup button for " + stat->name(), this);
        return;
    }
    if (manager->GetUpgradeTable(stat) == nullptr) {
        engine::Debug::LogWarning("[UIButtonUpgradeProperty] Upgrade table not found for " + stat->name() +
                                      ". Make sure Era.Upgrade table has data for this stat.",
                                  this);
        return;
    }
    SetText(txtName, stat->Title());
    if (imgIcon) imgIcon->SetSprite(stat->DefaultIcon());
    DB_Currency* currency = NextCurrencyOf(stat);
    if (imgCurrency) imgCurrency->SetSprite(currency ? currency->DefaultIcon() : nullptr);

    const std::string prefix = ShouldAddPercentage() ? "%" : "";
    const std::string current = prefix + FloatExtensions::GetPrettyValue(stat->CurrentValue());
    const std::string level = fmt::format("Lv.{0}", IntExtensions::NextSaturated(stat->CurrentLevel()));
    // A maxed stat has no next step, so both value texts show the current value and the price and
    // its icon are hidden.
    if (manager->IsPropertyMaxed(stat)) {
        SetText(txtLevel, "MAX");
        SetActive(txtMax, true);
        SetActive(txtMaxPrestigeLevel, false);
        SetActive(txtCost, false);
        SetText(txtCurrentValue, current);
        SetText(txtNextValue, current);
        SetActive(imgCurrency, false);
    } else {
        SetText(txtLevel, level);
        SetActive(txtMax, false);
        SetText(txtCurrentValue, current);
        SetText(txtNextValue, prefix + FloatExtensions::GetPrettyValue(stat->NextValue()));
        // The required prestige level and the price exclude each other: one is shown exactly when
        // the other is hidden. The level is displayed one higher than the manager's number, so 3
        // reads "4".
        const bool prestigeReached = manager->HasRequiredPrestigeLevel(stat);
        SetActive(txtMaxPrestigeLevel, !prestigeReached);
        if (!prestigeReached)
            SetText(txtMaxPrestigeLevel, std::to_string(manager->GetNextRequiredPrestigeLevel(stat) + 1));
        SetActive(txtCost, prestigeReached);
        if (prestigeReached)
            SetText(txtCost, LongExtensions::GetPrettyValue(
                                 ::Vexa::Game::Components::Incremental::NextCostOf(stat->NextCost())));
        SetActive(imgCurrency, prestigeReached);
    }
    // An unlocked row stays interactable even when it cannot be bought, because Increment answers
    // such a press with an alert. UpdateButtonStates only swaps the two faces.
    SetInteractable(true);
    UpdateButtonStates();
}

void UIButtonUpgradeProperty::UpdateButtonStates() {
    DB_StatsPlayerBase* stat = StatRef();
    UpgradeManager* manager = UpgradeManager::Instance();
    bool can = false;
    if (stat != nullptr && manager != nullptr)
        can = !manager->IsPropertyMaxed(stat) && manager->HasRequiredPrestigeLevel(stat) &&
              manager->IsBalanceEnough(stat);
    SetActive(btn_Disable, !can);
    SetActive(btn_Enable, can);
}

// Checks run in a fixed order: a maxed stat ends silently, then missing prestige raises its alert,
// then a short balance raises the money alert. A row failing both of the last two shows only the
// prestige alert.
void UIButtonUpgradeProperty::Increment() {
    UpgradeManager* manager = UpgradeManager::Instance();
    DB_StatsPlayerBase* stat = StatRef();
    if (manager == nullptr || stat == nullptr || manager->IsPropertyMaxed(stat)) return;
    if (!manager->HasRequiredPrestigeLevel(stat)) {
        ::Vexa::Game::Managers::Alert::RaiseAlert(
            ::Vexa::Game::Managers::Alert::PrestigeLevelAlertManager::ActionShowPrestigeLevelAlert);
        return;
    }
    if (!manager->IsBalanceEnough(stat)) {
        ::Vexa::Game::Managers::Alert::RaiseAlert(
            ::Vexa::Game::Managers::Alert::MoneyAlertManager::ActionShowMoneyAlert);
        return;
    }
    if (!manager->TryUpgradeStat(stat, "Era_Property_Upgrade_" + stat->name(), "Era_Property_Upgrade", gameObject()))
        return;
    if (FbClick) FbClick->PlayAnimation();
    // Redraws directly, since the wallet subscriptions do not exist if there was no wallet when
    // the row was enabled.
    Setup();
}

}  // namespace Vexa::Game::UI::Components::Upgrade
