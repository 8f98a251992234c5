// The options container of the debug panel: level, currency, remote-configuration, cloud-save,
// notification, ad and memory options for testers. Registered for everybody once the first scene has
// loaded; the panel itself comes up for debug users only (SettingsManager::SetupDebugger).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/DebugPanel.h"

class DB_Currency;

namespace Vexa::Game::Managers {
class NotificationManager;
}

namespace Vexa::Game {

class DebugOptions {
public:
    enum class DebugCurrencyType {
        Cash = 0,
        Diamond = 1,
        Energy = 2,
        Water = 3,
        Gold = 4,
        SilverCoin = 5,
        Prestige = 6,
        SkipIt = 7,
        GiantHuntTicket = 8,
    };
    static constexpr std::string_view LOG_TAG = "DebugOptions";
    static constexpr std::string_view LastSyncedCloudVersionKey = "cloudsave.lastSyncedCloudVersion";
    static constexpr std::string_view LocalDirtyKey = "cloudsave.localDirty";
    static constexpr std::string_view LocalVersionKey = "cloudsave.localVersion";
    static constexpr std::string_view HeroCategory = "Hero";

    // Makes a new container current and registers it with the panel; called once, after the
    // first scene has loaded (InstallRegistration arranges it).
    static DebugOptions* Register();
    static DebugOptions* Current();
    static void InstallRegistration();

    // Level settings.
    void GoToLevel();
    // Currency settings.
    void AddCurrency();
    void SpendCurrency();
    void SetBalance();
    std::string CurrentBalance() const;
    static DB_Currency* ResolveCurrency(DebugCurrencyType type);
    static std::string_view CurrencyName(DebugCurrencyType type);

    void SetSelectedCurrency(DebugCurrencyType type);

    // Cloud save, remote configuration and memory tools.
    static void SeedDivergentCloudSave();
    static void SimulateConflict();
    static void ForceFetchNow();
    static std::string AttributionRecordText();
    // Writes "mem_HHmmss.snap" into the data folder; the path.
    static std::string TakeMemorySnapshot();

    int level = 1;
    DebugCurrencyType selectedCurrency = DebugCurrencyType::Cash;
    int currencyAmount = 100;

    std::vector<sdk::DebugOption> BuildOptions();

private:
    enum class eCurrencyOperation { Add, Spend, Set };
    void RunCurrencyOperation(eCurrencyOperation operation);
    // The panel's sections, one topic each, in the order BuildOptions lists them.
    static void AddCloudSaveOptions(std::vector<sdk::DebugOption>& options);
    static void AddRemoteConfigOptions(std::vector<sdk::DebugOption>& options);
    void AddLevelOptions(std::vector<sdk::DebugOption>& options);
    void AddCurrencyOptions(std::vector<sdk::DebugOption>& options);
    static void AddNotificationOptions(std::vector<sdk::DebugOption>& options);
    static void AddAdOptions(std::vector<sdk::DebugOption>& options);
    static void AddOfferPopupOptions(std::vector<sdk::DebugOption>& options);
    static void ClearLocalSyncState();
    static void WithNotifications(const std::function<void(Managers::NotificationManager&)>& action);
};

}  // namespace Vexa::Game
