/*
 * Draws the prestige popup from the state in PrestigeManager, the default DB_PlayerProgress row
 * and the wallet, and redraws the affected parts when their events fire. Enabling subscribes and
 * disabling unsubscribes; showing clears the list of upgraded stat names and runs a full refresh,
 * and hiding passes that list to the character's upgrade feedback. The tier fill is computed from
 * the text of the tierProgress label, so the tier display has to be refreshed before the fill. The
 * prestige button opens the confirmation or raises an alert with the levels left. A separate
 * helper raises a currency balance to the cost of one cost table row.
 */
#include "ui/pages/prestige/UIPopUpPrestige.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "core/IntExtensions.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_PrestigeTier.h"
#include "data/skills/DB_StatPrestige.h"
#include "game/boot/ScreenHooks.h"
#include "game/boot/WalletManager.h"
#include "game/combat/PlayerEquipmentBarController.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerController.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Time.h"
#include "ui/flow/prestige/UIPopUpAreYouSure.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "ui/framework/UISlider.h"
#include "ui/pages/stages/AlertManagers.h"
#include "ui/framework/OptionalParts.h"

namespace Vexa::Game::UI::Popups::Prestige {

using Core::Utilities::IntExtensions;
using Core::Utilities::LongExtensions;
using Managers::PrestigeManager;
using Managers::WalletManager;

namespace {

// The tier-up animation closes the popup.
VEXA_LINKED_HOOK const bool kHideHook = (
    ::Vexa::Game::ScreenHooks::HidePrestigePopup() =
        [] {
            // Looks the popup up at call time: the hook is installed during static initialisation,
            // so it must not rely on an instance existing yet.
            if (auto* popup = UIPopUpPrestige::TryGetInstance()) popup->Hide(true);
        },
    true);

using ::Vexa::UI::Core::SetText;

// Succeeds only if the whole text is one decimal int: "12" gives 12, while "", "1a", " 5" and a
// number outside the int range give nullopt. The end check is what rejects trailing characters,
// since from_chars itself stops quietly at the first one.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Compares row pointers. The check on Currency() keeps a balance without a currency from matching
// when E_Prestige() is null as well.
bool IsPrestigeBalance(const DB_CurrencyBalance* balance) {
    return balance && balance->Currency() && balance->Currency() == DB_Currency::E_Prestige();
}

}  // namespace

void UIPopUpPrestige::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopUpPrestige");
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

// Subscriptions last from enable to disable, so events fired while the popup is disabled are
// missed; the full refresh in OnShowStart catches up.
void UIPopUpPrestige::OnEnable() {
    UIPopup::OnEnable();
    SubscribeToEvents();
}

// Stopping the fill here also clears its handle, so the next enable does not start with the handle
// of an old animation.
void UIPopUpPrestige::OnDisable() {
    UIPopup::OnDisable();
    UnsubscribeFromEvents();
    StopSmoothFill();
}

// A manager whose instance is null at this moment is skipped and not tried again before the next
// enable. The handlers capture this, so they must be released before the popup goes away.
void UIPopUpPrestige::SubscribeToEvents() {
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        // One name is stored per purchase, so three levels of the same stat leave three entries.
        // The order of the refreshes matters: RefreshTierDisplay(false) writes the new count into
        // the label, and UpdateTierProgressFill(false) then reads that label and animates towards
        // it.
        statSub = prestige->ActionStatUpgraded.SubscribeScoped([this](DB_StatPrestige* stat, int) {
            upgradedPropertyNamesDuringSession.push_back(stat && !stat->name().empty() ? stat->name() : "Unknown");
            RefreshTierDisplay(false);
            RefreshPrestigeDamageLabelVisibility();
            UpdateTierProgressFill(false);
        });
        // A new prestige level redraws everything and snaps the fill instead of animating it.
        levelUpSub = prestige->ActionPrestigeLevelUp.SubscribeScoped([this](int) { RefreshAll(); });
        // Uses the same order as a stat upgrade, text before fill. With 5 upgrades and a
        // requirement going from 5 to 10, the fill glides back from 1 to 0.5.
        tierUpSub = prestige->ActionTierUp.SubscribeScoped([this](DB_PrestigeTier*) {
            RefreshPrestigeLevel();
            RefreshTierDisplay(false);
            RefreshCurrencyDisplay();
            RefreshPrestigeButton();
            RefreshPrestigeDamageLabelVisibility();
            UpdateTierProgressFill(false);
        });
        // The amount sent with the event is ignored; both refreshes read the current value again.
        pendingSub = prestige->ActionPendingCurrencyChanged.SubscribeScoped([this](std::int64_t) {
            RefreshCurrencyDisplay();
            RefreshPrestigeButton();
        });
    }
    if (WalletManager* wallet = WalletManager::Instance()) {
        addSub =
            wallet->ActionBalanceAdd.SubscribeScoped([this](DB_CurrencyBalance* b, engine::GameObject*, int, bool) {
                if (IsPrestigeBalance(b)) RefreshCurrencyDisplay();
            });
        spendSub = wallet->ActionBalanceSpend.SubscribeScoped([this](DB_CurrencyBalance* b) {
            if (IsPrestigeBalance(b)) RefreshCurrencyDisplay();
        });
    }
}

// The popup object outlives its enabled periods, so the subscriptions are dropped here and not
// left to the destructor.
void UIPopUpPrestige::UnsubscribeFromEvents() {
    statSub.Reset();
    levelUpSub.Reset();
    tierUpSub.Reset();
    pendingSub.Reset();
    addSub.Reset();
    spendSub.Reset();
}

// Initialize runs RefreshAll, so each showing begins with an empty name list and a snapped fill.
void UIPopUpPrestige::OnShowStart() {
    UIPopup::OnShowStart();
    upgradedPropertyNamesDuringSession.clear();
    Initialize();
}

// The feedback waits until the popup is fully hidden and plays only if something was upgraded. If
// the player, the spawner, the first weapon point or its character is missing it is skipped, and
// the names are cleared all the same.
void UIPopUpPrestige::OnHideComplete() {
    UIPopup::OnHideComplete();
    if (!upgradedPropertyNamesDuringSession.empty()) {
        auto* player = Components::Player::PlayerController::TryGetInstance();
        auto* spawner = player ? player->GetPlayerWeaponSpawner() : nullptr;
        if (spawner && !spawner->WeaponPoints().empty() && spawner->WeaponPoints().front()) {
            if (auto* character = spawner->WeaponPoints().front()->characterManager.get()) {
                // The feedback receives a pointer to this local copy, which ends with the block,
                // so the callee must not keep the pointer.
                const std::vector<std::string> names = upgradedPropertyNamesDuringSession;
                character->PlayUpgradeFeedback(&names);
            }
        }
    }
    upgradedPropertyNamesDuringSession.clear();
}

// Each step checks for the managers itself, so without a PrestigeManager the wallet balance is
// still drawn.
void UIPopUpPrestige::RefreshAll() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (prestige)
        engine::Debug::Log(fmt::format(
            "[UIPopUpPrestige] RefreshAll called. PrestigeLevel: {}, CurrentTier: {}, "
            "PendingCurrency: {}",
            prestige->GetCurrentPrestigeLevel(), prestige->GetCurrentTier(), prestige->GetPendingPrestigeCurrency()));
    RefreshPrestigeLevel();
    RefreshTierDisplay(true);
    RefreshCurrencyDisplay();
    RefreshPrestigeButton();
    RefreshPrestigeDamageLabelVisibility();
}

void UIPopUpPrestige::RefreshPrestigeLevel() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const int shown = IntExtensions::NextSaturated(prestige->GetCurrentPrestigeLevel());
    // A logged -1 means there is no default progress row; the displayed number comes from the
    // manager.
    engine::Debug::Log(
        fmt::format("[UIPopUpPrestige] RefreshPrestigeLevel: DB_PlayerProgress.PrestigeLevel = {}, "
                    "Displayed = {}",
                    progress ? progress->PrestigeLevel() : -1, shown));
    SetText(txtPrestigeLevel, fmt::format("LEVEL {}", shown));
}

// With _snapFill the fill jumps to the new ratio. Without it the fill is left alone, and the
// caller is expected to animate it with UpdateTierProgressFill(false). For tier index 1, a
// requirement of 10 and 7 upgrades the labels read "Tier 2", "Tier 3", "3 to go" and "7/10".
void UIPopUpPrestige::RefreshTierDisplay(bool _snapFill) {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    const int c = prestige->GetCurrentTier();
    DB_PrestigeTier* cur = prestige->GetCurrentTierData();
    DB_PrestigeTier* next = prestige->GetNextTierData();
    // The requirement belongs to the current tier, not the next one. Without tier data it is 0,
    // which the fill treats as complete.
    const int required = cur ? cur->RequiredUpgradeCount() : 0;
    const int total = prestige->GetTotalUpgradeCount();
    const int shownTier = IntExtensions::NextSaturated(c);
    SetText(txtCurrentTierLabel, fmt::format("Tier {}", shownTier));
    SetText(txtNextTierLabel, next ? fmt::format("Tier {}", next->TierIndex() + 1) : std::string("MAX"));
    // While a next tier exists this label names the upgrades still to buy in the current tier.
    SetText(txtTierProgress, next ? fmt::format("{} to go", std::max(0, required - total)) : std::string("MAX"));
    // At the top tier there is no next tier to describe, so the label keeps its previous text.
    if (next) SetText(txtTierDescription, next->Description());
    // UpdateTierProgressFill parses this text, so its "count/required" format must change together
    // with that parser.
    SetText(tierProgress, fmt::format("{}/{}", total, required));
    if (_snapFill) UpdateTierProgressFill(true);
    // Tier index 1 is shown as 2 and lights stars 0 and 1.
    for (std::size_t i = 0; i < imgCurrentTierStars.size(); ++i)
        if (imgCurrentTierStars[i]) imgCurrentTierStars[i]->SetActive(static_cast<int>(i) < shownTier);
    for (std::size_t i = 0; i < imgNextTierStars.size(); ++i)
        if (imgNextTierStars[i]) imgNextTierStars[i]->SetActive(!next || static_cast<int>(i) < next->TierIndex() + 1);
    UpdateTierProgressBoxes(total, required, next != nullptr);
}

// Turns the label text into a ratio: "7/10" gives 0.7, "12/10" is clamped to 1, and "3/0" gives 1
// without dividing. Empty text or "MAX" also counts as full, while text without exactly one slash,
// or with a part that is not an int, leaves the target at 0.
void UIPopUpPrestige::UpdateTierProgressFill(bool _snap) {
    if (!imgTierProgressFill || !tierProgress) return;
    const std::string& text = tierProgress->text();
    float target = 0.f;
    if (text.empty() || text == "MAX") {
        target = 1.f;
    } else if (const auto slash = text.find('/');
               slash != std::string::npos && text.find('/', slash + 1) == std::string::npos) {
        const auto a = ParseInt(std::string_view(text).substr(0, slash));
        const auto b = ParseInt(std::string_view(text).substr(slash + 1));
        if (a && b) target = *b >= 1 ? std::clamp(static_cast<float>(*a) / static_cast<float>(*b), 0.f, 1.f) : 1.f;
    }
    if (_snap) {
        imgTierProgressFill->SetFillAmount(target);
        return;
    }
    // The running animation ends first, so two coroutines do not write the fill at once; the new
    // one starts from wherever the fill stands.
    StopSmoothFill();
    progressFillCoroutine = StartCoroutine(SmoothUpdateFillAmount(target));
}

void UIPopUpPrestige::StopSmoothFill() {
    if (progressFillCoroutine) StopCoroutine(progressFillCoroutine);
    progressFillCoroutine = {};
}

// Eases from the current fill to the target over 0.3 s with a smoothstep curve. Going from 0.2 to
// 0.4, a quarter of the time gives s = 0.15625 and a fill of 0.23125.
engine::Routine UIPopUpPrestige::SmoothUpdateFillAmount(float _targetFillAmount) {
    if (!imgTierProgressFill) {
        progressFillCoroutine = {};
        co_return;
    }
    const float start = imgTierProgressFill->fillAmount();
    constexpr float duration = 0.3f;
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        // The clamp makes a long frame land on the target instead of passing it.
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        const float s = t * t * (3.f - 2.f * t);
        // The image is checked again on each pass because it may be destroyed between two yields.
        if (imgTierProgressFill) imgTierProgressFill->SetFillAmount(start + s * (_targetFillAmount - start));
        co_yield nullptr;
    }
    if (imgTierProgressFill) imgTierProgressFill->SetFillAmount(_targetFillAmount);
    // Clears the handle so that StopSmoothFill does not try to stop a finished coroutine.
    progressFillCoroutine = {};
}

// Spreads the progress over the boxes, with a as the number of boxes filled. Seven of 10 upgrades
// on 4 boxes give a = 2.8, so the fills are 1, 1, 0.8 and 0. Without a next tier all boxes are
// full; with a next tier and a requirement of 0 they are all empty.
void UIPopUpPrestige::UpdateTierProgressBoxes(int _currentUpgrades, int _requiredCount, bool _hasNextTier) {
    const std::size_t n = imgTierProgressBoxes.size();
    if (n == 0) return;
    float a = 0.f;
    if (!_hasNextTier) a = static_cast<float>(n);
    else if (_requiredCount >= 1)
        a = static_cast<float>(_currentUpgrades) * static_cast<float>(n) / static_cast<float>(_requiredCount);
    for (std::size_t i = 0; i < n; ++i) {
        engine::GameObject* box = imgTierProgressBoxes[i].get();
        if (!box) continue;
        engine::Image* image = box->GetComponent<engine::Image>();
        if (!image) image = box->GetComponentInChildren<engine::Image>(true);
        const float fi = static_cast<float>(i);
        if (image) image->SetFillAmount(a >= fi + 1.f ? 1.f : (a <= fi ? 0.f : a - fi));
        // Empty boxes are shown too, so the row keeps its full length.
        box->SetActive(true);
    }
}

// The balance and the pending amount come from different managers, and either half is skipped on
// its own if its manager is missing. A missing prestige balance reads as 0.
void UIPopUpPrestige::RefreshCurrencyDisplay() {
    WalletManager* wallet = WalletManager::Instance();
    if (txtMainCurrency && wallet) {
        DB_CurrencyBalance* balance =
            DB_Currency::E_Prestige() ? wallet->GetBalance(DB_Currency::E_Prestige()) : nullptr;
        txtMainCurrency->SetText(LongExtensions::GetPrettyValue(balance ? balance->Amount() : 0));
    }
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        const std::int64_t pending = prestige->GetPendingPrestigeCurrency();
        SetText(txtPendingCurrency, "+" + LongExtensions::GetPrettyValue(pending));
        if (pendingCurrencyContainer) pendingCurrencyContainer->SetActive(pending > 0);
    }
}

void UIPopUpPrestige::RefreshPrestigeButton() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    // The button stays pressable even when no prestige is possible, because the press is what
    // raises the alert with the levels left.
    if (btnPrestige) btnPrestige->SetInteractable(true);
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    SetText(txtPrestigeButtonCurrency,
            "+" + LongExtensions::GetPrettyValue(progress ? progress->PendingPrestigeCurrency() : 0));
    const int interval = PrestigeManager::LevelInterval();
    const int levels = prestige->GetPrestigeLevelProgress();
    SetText(txtLevelsProgress, fmt::format("{}/{}", levels, interval));
    // The slider shows the share still to play: 3 of 6 gives 0.5, and 12 of 6 is clamped to give
    // 0. An interval below 1 skips the division.
    if (sliderLevelsProgress)
        sliderLevelsProgress->SetValue(
            interval < 1 ? 1.f : 1.f - std::clamp(static_cast<float>(levels) / static_cast<float>(interval), 0.f, 1.f));
    SetText(txtPrestigeInfo, fmt::format("Prestige is\navailable every\n{} levels.", interval));
}

void UIPopUpPrestige::RefreshPrestigeDamageLabelVisibility() {
    if (auto* bar = Components::PlayerEquipmentBarController::TryGetInstance()) bar->RefreshPrestigeDamageDisplay();
}

// Does not prestige by itself: it either opens the confirmation or reports the levels left to
// whoever listens to the alert.
void UIPopUpPrestige::OnPrestigeButtonClicked() {
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (!prestige) return;
    if (!prestige->CanPerformPrestige()) {
        using Managers::Alert::PrestigeUpgradeAlertManager;
        const int levels = prestige->GetLevelsUntilNextPrestige();
        if (!PrestigeUpgradeAlertManager::ActionShowPrestigeUpgradeAlert.Empty())
            PrestigeUpgradeAlertManager::ActionShowPrestigeUpgradeAlert.Invoke(levels);
        return;
    }
    if (auto* confirm = Popups::Areyousure::UIPopUpAreYouSure::Instance()) confirm->Show(true);
}

}  // namespace Vexa::Game::UI::Popups::Prestige

namespace Vexa::Game::Helpers {

// Only ever raises the balance: with a cost of 10, a balance of 3 becomes 10 and one of 12 stays.
// Any missing link on the way logs a warning and leaves the balance untouched.
void PrestigeTutorialCurrencyHelper::SetPrestigeCurrencyToMinimumCost() {
    DB_StatPrestige* first = DB_StatPrestige::CountEntities() > 0 ? DB_StatPrestige::GetEntity(0) : nullptr;
    if (!first)
        return engine::Debug::LogWarning("PrestigeTutorialCurrencyHelper: First StatPrestige element not found.");
    const std::vector<DB_CostTable*> costs = first->CostTable();
    if (costs.size() < 2)
        return engine::Debug::LogWarning(
            "PrestigeTutorialCurrencyHelper: CostTable is null or doesn't have enough "
            "elements (need at least index 1).");
    // Index 1 is the second row, hence the size check above. The row's own currency decides which
    // balance is raised.
    DB_CostTable* row = costs[1];
    if (!row) return engine::Debug::LogWarning("PrestigeTutorialCurrencyHelper: CostTable entry at index 1 is null.");
    DB_Currency* currency = row->Currency();
    if (!currency)
        return engine::Debug::LogWarning("PrestigeTutorialCurrencyHelper: Currency is null in CostTable entry.");
    Managers::WalletManager* wallet = Managers::WalletManager::Instance();
    if (!wallet) return engine::Debug::LogWarning("PrestigeTutorialCurrencyHelper: WalletManager.Instance is null.");
    DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    if (!balance)
        return engine::Debug::LogWarning(
            "PrestigeTutorialCurrencyHelper: CurrencyBalance not found for prestige currency.");
    const std::int64_t was = balance->Amount();
    if (was >= row->Cost()) return;
    wallet->SetBalance(currency, row->Cost());
    engine::Debug::Log(
        fmt::format("PrestigeTutorialCurrencyHelper: Prestige currency set to {} (was {}).", row->Cost(), was));
}

}  // namespace Vexa::Game::Helpers
