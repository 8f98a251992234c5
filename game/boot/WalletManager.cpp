/*
 * Holds the rules for changing currency balances: a change is written to the CurrencyBalance row
 * first and announced through an action afterwards, so listeners read the new amount. Adding and
 * spending also report to analytics, while setting does not. A background loop credits regenerated
 * currency through the same AddBalance path about once a second, until its cancellation source is
 * cancelled. Widgets reach the wallet through hooks set during static initialisation, and prestige
 * currency is passed on to its own manager.
 */
#include "game/boot/WalletManager.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "core/EventManager.h"
#include "core/LongExtensions.h"
#include "core/LogSystem.h"
#include "data/core/BalanceRegenerationCalculators.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_PlayerProgress.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/HookSlot.h"
#include "platform/tasks/FrameAwaitables.h"
#include "ui/framework/FrameworkHooks.h"
#include "ui/framework/UIResourceBar.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "events/common/LiveOpsHooks.h"
#include "services/analytics/AnalyticManager.h"

namespace Vexa::Game::Managers {

using Core::Utilities::LogSystem;

namespace {

// Subtracts without wrapping. Overflow needs operands of opposite sign, so the sign of b tells
// which limit was passed: the minimum less 1 stays at the minimum, and 5 less the minimum gives
// the maximum.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

int CurrentLevelIndex() {
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    return progress != nullptr ? progress->CurrentLevelIndex() : 0;
}

std::string CurrencyName(const DB_Currency* currency) { return currency != nullptr ? currency->name() : "(none)"; }

// The framework's widgets read and spend balances through the wallet.
VEXA_LINKED_HOOK const bool kWalletHooks = [] {
    ::Vexa::UI::Core::FrameworkHooks::Balance() = [](DB_Currency* currency) -> DB_CurrencyBalance* {
        // Looked up on each call, because the hook is set before a wallet has to exist.
        const WalletManager* wallet = WalletManager::Instance();
        return wallet != nullptr ? wallet->GetBalance(currency) : nullptr;
    };
    ::Vexa::UI::Core::FrameworkHooks::Spend() = [](DB_Currency* currency, std::int64_t amount, std::string_view source,
                                                   std::string_view itemType) {
        if (WalletManager* wallet = WalletManager::Instance()) wallet->SpendBalance(currency, amount, source, itemType);
    };
    ::Vexa::UI::Core::FrameworkHooks::SubscribeBalanceChanges() =
        [](const ::Vexa::UI::Core::FrameworkHooks::BalanceListeners& listeners,
           std::vector<engine::ScopedSubscription>& subscriptions) {
            WalletManager* wallet = WalletManager::Instance();
            // False tells the caller that nothing was subscribed.
            if (wallet == nullptr) return false;
            // The caller's vector owns the subscriptions, so they last as long as it keeps them.
            subscriptions.push_back(wallet->ActionBalanceAdd.SubscribeScoped(listeners.added));
            subscriptions.push_back(wallet->ActionBalanceSpend.SubscribeScoped(listeners.spent));
            subscriptions.push_back(wallet->ActionBalanceSet.SubscribeScoped(listeners.set));
            return true;
        };
    return true;
}();

}  // namespace

DB_CurrencyBalance* WalletManager::GetBalance(DB_Currency* _currencyType) const {
    if (_currencyType == nullptr) return nullptr;
    // Asked every frame: the reverse index of the relation, not a walk of the table.
    return tabledb::FirstRowPointingAt<DB_CurrencyBalance>(
        *tabledb::Require(DB_CurrencyBalance::_Currency(), "Field CurrencyBalance.Currency"), _currencyType,
        [&](DB_CurrencyBalance* row) { return row->Currency() == _currencyType; });
}

// For operations that cannot go on without a row: a missing one is a content error and throws,
// where GetBalance returns null.
DB_CurrencyBalance* WalletManager::RequireBalance(DB_Currency* currency, std::string_view operation) const {
    DB_CurrencyBalance* balance = GetBalance(currency);
    if (balance == nullptr) {
        throw std::invalid_argument(std::string("WalletManager.") + std::string(operation) + ": currency '" +
                                    CurrencyName(currency) + "' has no CurrencyBalance row; add one to the content.");
    }
    return balance;
}

// Null means that the currency has no regeneration row.
DB_CurrencyRegeneration* WalletManager::FindRegeneration(const DB_CurrencyBalance* balance) {
    if (balance == nullptr) return nullptr;
    return tabledb::FirstRowPointingAt<DB_CurrencyRegeneration>(
        *tabledb::Require(DB_CurrencyRegeneration::_Balance(), "Field CurrencyRegeneration.Balance"), balance,
        [&](DB_CurrencyRegeneration* row) { return row->Balance() == balance; });
}

void WalletManager::AddBalance(DB_Currency* _currencyType, std::int64_t _amount, std::string_view _source,
                               std::string_view _gaItemType, engine::GameObject* _sender, int _particleAmount,
                               bool _showUI) {
    DB_CurrencyBalance* balance = RequireBalance(_currencyType, "AddBalance");
    // Balances never wrap: an addition past the 64-bit limits stops at the limit.
    balance->SetAmount(Core::Utilities::LongExtensions::SaturatingAdd(balance->Amount(), _amount));
    // Raised whatever _showUI says; the flag is passed along to listeners and here gates only the
    // effect below.
    ActionBalanceAdd.Invoke(balance, _sender, _particleAmount, _showUI);
    if (_showUI)
        UI::Core::Components::ResourceBar::UIResourceBar::TryPlayBalanceAddVfx(balance, _sender, _particleAmount);
    // Analytics receives the requested amount, even where the balance stopped at the 64-bit limit.
    if (auto* analytics = AnalyticManager::Instance())
        analytics->CurrencyEarned(_currencyType, _amount, _source, _gaItemType, CurrentLevelIndex());
}

void WalletManager::SpendBalance(DB_Currency* _currencyType, std::int64_t _amount, std::string_view _source,
                                 std::string_view _gaItemType, engine::GameObject* _sender) {
    (void)_sender;
    DB_CurrencyBalance* balance = RequireBalance(_currencyType, "SpendBalance");
    // Spending from a full balance starts the first cycle now.
    if (DB_CurrencyRegeneration* regeneration = FindRegeneration(balance);
        regeneration != nullptr && !regeneration->IsGenerating()) {
        // Runs before the amount is lowered, so IsGenerating has answered for the balance as it
        // stood before this spend.
        regeneration->SetLastUpdateTime(engine::DateTime::Now());
    }
    const std::int64_t result = SaturatingSub(balance->Amount(), _amount);
    // This method never leaves a negative balance: spending 50 from 30 gives -20 and stores 0. A
    // caller that wants to refuse such a spend has to compare the amounts first.
    if (result < 0) {
        balance->SetAmount(0);
        return;
    }
    balance->SetAmount(result);
    ActionBalanceSpend.Invoke(balance);
    if (auto* analytics = AnalyticManager::Instance())
        analytics->CurrencySpent(_currencyType, _amount, _source, _gaItemType, CurrentLevelIndex());
}

// A currency without a row is ignored here, unlike in AddBalance and SpendBalance, which throw.
void WalletManager::SetBalance(DB_Currency* _currencyType, std::int64_t _amount) {
    DB_CurrencyBalance* balance = GetBalance(_currencyType);
    if (balance == nullptr) return;
    balance->SetAmount(_amount);
    ActionBalanceSet.Invoke(balance);
}

// Writes the zeros directly and does not go through SpendBalance, so an era change is neither
// reported to analytics as spending nor restarts a regeneration clock. Listeners still get the
// spend action.
void WalletManager::ResetAllCurrenciesForNewEra() {
    struct Reset {
        DB_Currency* currency;
        const char* label;
    };
    for (const Reset& reset : {Reset{DB_Currency::E_Cash(), "Coin"}, Reset{DB_Currency::E_Diamond(), "Gem"},
                               Reset{DB_Currency::E_Water(), "Water"}}) {
        DB_CurrencyBalance* balance = GetBalance(reset.currency);
        // Balances already at zero are skipped, so they raise no action and no log line.
        if (balance == nullptr || balance->Amount() <= 0) continue;
        const std::int64_t was = balance->Amount();
        balance->SetAmount(0);
        ActionBalanceSpend.Invoke(balance);
        LogSystem::Log(LOG_KEY, "Currency " + std::string(reset.label) + " reset to 0 for new era (was " +
                                    std::to_string(was) + ")");
    }
}

void WalletManager::ResetWaterCurrency() {
    DB_Currency* water = DB_Currency::E_Water();
    DB_CurrencyBalance* balance = GetBalance(water);
    if (balance == nullptr || balance->Amount() <= 0) return;
    const std::int64_t was = balance->Amount();
    // Spending exactly the held amount gives 0 and takes the full spend path, with the
    // regeneration clock, the action and analytics. The amount is read beforehand because the log
    // line needs it afterwards.
    SpendBalance(water, was, InitResetSource, InitResetSource);
    LogSystem::Log(LOG_KEY, "WaterCurrency reset to 0 (was " + std::to_string(was) + ")");
}

void WalletManager::AddPendingPrestigeCurrency(std::int64_t _amount, std::string_view _source) {
    // Zero and negative amounts are dropped before the prestige manager is asked for.
    if (_amount <= 0) return;
    if (PrestigeManager* prestige = PrestigeManager::Instance()) {
        prestige->AddPendingPrestigeCurrency(_amount, _source);
        return;
    }
    LogSystem::LogWarning(LOG_KEY, "PrestigeManager not available. Cannot add pending prestige currency.");
}

std::int64_t WalletManager::GetPendingPrestigeCurrency() const {
    PrestigeManager* prestige = PrestigeManager::Instance();
    // Without a prestige manager nothing is pending, so the answer is 0.
    return prestige ? prestige->GetPendingPrestigeCurrency() : 0;
}

engine::Routine WalletManager::DOInitialization() {
    // The loop runs on its own and start-up does not wait for it. It needs the cancellation source
    // made in OnEnable and ends at once without one.
    DOProcessBalanceRegeneration().Forget();
    co_yield nullptr;
    ResetWaterCurrency();
    LogSystem::Log(LOG_KEY, "Initialized");
}

void WalletManager::ProcessRegenerationRow(DB_CurrencyRegeneration* row) {
    if (row == nullptr) return;
    const engine::DateTime now = engine::DateTime::Now();
    const BalanceRegeneration::RefillStep step = BalanceRegeneration::ComputeRefill(*row, now);
    // Leaves the stored time alone, so the time passed since then still counts at the next check.
    if (!step.restartClock) return;
    // Written before the payment: if AddBalance throws, the same stretch of time is not computed
    // again on the next pass.
    row->SetLastUpdateTime(now);
    // The clock can restart with nothing to pay.
    if (step.pay <= 0) return;
    DB_CurrencyBalance* balance = row->Balance();
    // No sender, no particles and _showUI off: the credit plays no effect, but ActionBalanceAdd
    // still reaches its listeners.
    AddBalance(balance->Currency(), step.pay, RegenerationSource, RegenerationSource, nullptr, 0, false);
    // A regenerated ticket currency gives its events' rewarded-ticket allowance back.
    if (LiveOps::LiveOpsHooks::OnRegenerationCredited)
        LiveOps::LiveOpsHooks::OnRegenerationCredited(balance->Currency());
}

void WalletManager::ProcessAllRegenerationRows() {
    // Built on the first pass and kept, so the callback is not made anew every second.
    if (!processRegenerationRow) {
        processRegenerationRow = [this](DB_CurrencyRegeneration* row) {
            // Caught per row, so one bad row, such as a currency for which RequireBalance throws,
            // is logged and the remaining rows are still processed.
            try {
                ProcessRegenerationRow(row);
            } catch (const std::exception& e) {
                LogSystem::LogError(LOG_KEY, "Error in ProcessRegenerationRow: " + row->name() + ": " + e.what());
            }
        };
    }
    DB_CurrencyRegeneration::ForEachEntity(processRegenerationRow);
}

tasks::Task<> WalletManager::DOProcessBalanceRegeneration() {
    if (!cts) co_return;
    // The loop keeps its own token. When OnEnable replaces cts, this token still belongs to the
    // old, cancelled source, so the old loop ends and does not run on beside a new one.
    const tasks::CancellationToken token = cts->Token();
    // Cancelling during the delay surfaces as OperationCanceled, which is the normal way out of
    // the loop and is swallowed below.
    try {
        while (!token.IsCancellationRequested()) {
            ProcessAllRegenerationRows();
            // The interval only sets how often rows are checked. ComputeRefill is given the
            // current date and time, so ticks need not be exactly a second apart.
            co_await tasks::Delay(1000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, token);
        }
    } catch (const tasks::OperationCanceled&) {}
}

void WalletManager::HandleOnLevelLoad(const Core::EventPayload* payload) {
    (void)payload;
    // Announces each balance as set without changing it, so listeners can show current amounts
    // after a level load.
    DB_CurrencyBalance::ForEachEntity([this](DB_CurrencyBalance* row) { ActionBalanceSet.Invoke(row); });
}

void WalletManager::OnEnable() {
    // Cancels the source of an earlier enable before it is replaced, since a loop may still be
    // running on its token.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
    }
    cts = std::make_unique<tasks::CancellationTokenSource>();
    DB_EventBus* levelLoad = DB_EventBus::E_OnLevelLoad();
    if (levelLoad != nullptr && Core::Managers::EventManager::Current() != nullptr) {
        _levelLoadListening = Core::Managers::EventManager::Listen(
            levelLoad, [this](const Core::EventPayload* p) { HandleOnLevelLoad(p); });
    } else {
        LogSystem::LogWarning(LOG_KEY, "No event bus or OnLevelLoad row; balances are not refreshed on level load.");
    }
}

void WalletManager::OnDisable() {
    // The listener captures this, so it is dropped as soon as the wallet is disabled.
    _levelLoadListening.Reset();
    if (cts) {
        cts->Cancel();
        cts->Dispose();
    }
}

void WalletManager::OnDestroy() {
    // The loop uses this object's members, so it is told to stop before the object goes away.
    if (cts) {
        cts->Cancel();
        cts->Dispose();
    }
}

}  // namespace Vexa::Game::Managers
