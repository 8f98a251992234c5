// The only place where currency balances change. Amounts live in the CurrencyBalance rows and
// regeneration clocks in the CurrencyRegeneration rows; the wallet never writes the save file.
// Runs the loop that refills regenerating balances on wall-clock time.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/SingletonManager.h"
#include "core/EventListener.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Currency;
class DB_CurrencyBalance;
class DB_CurrencyRegeneration;

namespace engine {
class GameObject;
}

namespace Vexa::Game::Managers {

class WalletManager final : public engine::Cloneable<WalletManager, Core::Managers::SingletonManager<WalletManager>> {
public:
    static constexpr std::string_view LOG_KEY = "Wallet Manager";
    static constexpr std::string_view RegenerationSource = "BalanceRegeneration";
    static constexpr std::string_view InitResetSource = "WalletManager_Init_Reset";

    // Balances. Add never caps (it saturates at the 64-bit limits); a spend that would go below
    // 0 leaves 0 and raises nothing. Add and spend throw std::invalid_argument when the
    // currency has no balance row; set and the resets return quietly instead.
    void AddBalance(DB_Currency* _currencyType, std::int64_t _amount, std::string_view _source,
                    std::string_view _gaItemType, engine::GameObject* _sender = nullptr, int _particleAmount = 5,
                    bool _showUI = false);
    void SpendBalance(DB_Currency* _currencyType, std::int64_t _amount, std::string_view _source,
                      std::string_view _gaItemType, engine::GameObject* _sender = nullptr);
    DB_CurrencyBalance* GetBalance(DB_Currency* _currencyType) const;
    // The regeneration row of a balance, the first in table order (none for none); asked every
    // frame by the countdowns, so read through the relation's reverse index.
    static DB_CurrencyRegeneration* FindRegeneration(const DB_CurrencyBalance* balance);
    void SetBalance(DB_Currency* _currencyType, std::int64_t _amount);

    void ResetAllCurrenciesForNewEra();
    void ResetWaterCurrency();

    void AddPendingPrestigeCurrency(std::int64_t _amount, std::string_view _source);
    std::int64_t GetPendingPrestigeCurrency() const;

    // Start-up: starts the regeneration loop (first pass at once), waits a frame, spends all Water.
    engine::Routine DOInitialization() override;

    // One pass of the loop over one row; exceptions are the caller's to contain.
    void ProcessRegenerationRow(DB_CurrencyRegeneration* row);
    // One pass over every row; a row that throws is logged and the others still run.
    void ProcessAllRegenerationRows();

    // Listeners: (balance, sender, particle count, show UI), then (balance), (balance).
    engine::Transient<engine::Event<DB_CurrencyBalance*, engine::GameObject*, int, bool>> ActionBalanceAdd;
    engine::Transient<engine::Event<DB_CurrencyBalance*>> ActionBalanceSpend;
    engine::Transient<engine::Event<DB_CurrencyBalance*>> ActionBalanceSet;

    bool operator==(const WalletManager&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    tasks::Task<> DOProcessBalanceRegeneration();
    void HandleOnLevelLoad(const Core::EventPayload* payload);
    DB_CurrencyBalance* RequireBalance(DB_Currency* currency, std::string_view operation) const;

    engine::Transient<std::unique_ptr<tasks::CancellationTokenSource>> cts;
    engine::Transient<std::function<void(DB_CurrencyRegeneration*)>> processRegenerationRow;
    engine::ScopedSubscription _levelLoadListening;  // last: the listener uses the members above
};

}  // namespace Vexa::Game::Managers
