#include "game/boot/DebugOptions.h"

#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_GameSettings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/shop/DB_AdSettings.h"
#include "game/boot/NotificationManager.h"
#include "game/boot/WalletManager.h"
#include "game/meta/gear/GearDebugOptions.h"
#include "platform/engine/App.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Game {

using Core::Utilities::LogSystem;
using Managers::NotificationManager;
using Managers::WalletManager;
using sdk::DebugOption;
using sdk::DebugOptionKind;

namespace {

std::unique_ptr<DebugOptions>& Slot() {
    static std::unique_ptr<DebugOptions> current;
    static const bool hooked = [] {
        engine::App::AddResetHook([] { Slot().reset(); });
        return true;
    }();
    (void)hooked;
    return current;
}

// Leaves out as it was unless the whole text is a number.
bool ParseInt(std::string_view text, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

std::string Bool(bool value) { return value ? "true" : "false"; }

constexpr DebugOptions::DebugCurrencyType kCurrencies[] = {
    DebugOptions::DebugCurrencyType::Cash,       DebugOptions::DebugCurrencyType::Diamond,
    DebugOptions::DebugCurrencyType::Energy,     DebugOptions::DebugCurrencyType::Water,
    DebugOptions::DebugCurrencyType::Gold,       DebugOptions::DebugCurrencyType::SilverCoin,
    DebugOptions::DebugCurrencyType::Prestige,   DebugOptions::DebugCurrencyType::SkipIt,
    DebugOptions::DebugCurrencyType::GiantHuntTicket,
};

DebugOption Value(std::string category, std::string name, std::function<std::string()> get) {
    return {std::move(category), std::move(name), DebugOptionKind::Value, 0, std::move(get), {}, {}};
}
DebugOption Button(std::string category, std::string name, std::function<void()> invoke) {
    return {std::move(category), std::move(name), DebugOptionKind::Button, 0, {}, {}, std::move(invoke)};
}
DebugOption Edit(std::string category, std::string name, std::function<std::string()> get,
                 std::function<bool(std::string_view)> set) {
    return {std::move(category), std::move(name), DebugOptionKind::Edit, 0, std::move(get), std::move(set), {}};
}

}  // namespace

DebugOptions* DebugOptions::Register() {
    Slot() = std::make_unique<DebugOptions>();
    sdk::DebugPanel::AddOptions(LOG_TAG, Slot()->BuildOptions());
    return Slot().get();
}

DebugOptions* DebugOptions::Current() { return Slot().get(); }

void DebugOptions::InstallRegistration() {
    engine::App::AddStartupHook([] {
        auto subscription = std::make_shared<engine::Subscription>(0);
        *subscription = engine::SceneManager::sceneLoaded().Subscribe([subscription](engine::Scene&) {
            engine::SceneManager::sceneLoaded().Unsubscribe(*subscription);
            if (!Current()) Register();
        });
    });
}

std::string_view DebugOptions::CurrencyName(DebugCurrencyType type) {
    switch (type) {
        case DebugCurrencyType::Cash: return "Cash";
        case DebugCurrencyType::Diamond: return "Diamond";
        case DebugCurrencyType::Energy: return "Energy";
        case DebugCurrencyType::Water: return "Water";
        case DebugCurrencyType::Gold: return "Gold";
        case DebugCurrencyType::SilverCoin: return "SilverCoin";
        case DebugCurrencyType::Prestige: return "Prestige";
        case DebugCurrencyType::SkipIt: return "SkipIt";
        case DebugCurrencyType::GiantHuntTicket: return "GiantHuntTicket";
    }
    return "Cash";
}

DB_Currency* DebugOptions::ResolveCurrency(DebugCurrencyType type) {
    switch (type) {
        case DebugCurrencyType::Cash: return DB_Currency::E_Cash();
        case DebugCurrencyType::Diamond: return DB_Currency::E_Diamond();
        case DebugCurrencyType::Energy: return DB_Currency::E_Energy();
        case DebugCurrencyType::Water: return DB_Currency::E_Water();
        case DebugCurrencyType::Gold: return DB_Currency::E_Gold();
        case DebugCurrencyType::SilverCoin: return DB_Currency::E_SilverCoin();
        case DebugCurrencyType::Prestige: return DB_Currency::E_Prestige();
        case DebugCurrencyType::SkipIt: return DB_Currency::E_SkipIt();
        case DebugCurrencyType::GiantHuntTicket: return DB_Currency::E_GiantHuntTicket();
    }
    return nullptr;
}

void DebugOptions::SetSelectedCurrency(DebugCurrencyType type) {
    selectedCurrency = type;
    sdk::DebugPanel::NotifyChanged("CurrentBalance");
}

// The level is rebuilt by the level manager; without one the new index applies at the next load.
void DebugOptions::GoToLevel() {
    if (level < 1) {
        LogSystem::LogError(LOG_TAG, "Level out of range");
        return;
    }
    if (DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) progress->SetCurrentLevelIndex(level - 1);
}

std::string DebugOptions::CurrentBalance() const {
    DB_Currency* currency = ResolveCurrency(selectedCurrency);
    WalletManager* wallet = WalletManager::Instance();
    if (currency == nullptr || wallet == nullptr) return "0";
    const DB_CurrencyBalance* balance = wallet->GetBalance(currency);
    return balance != nullptr ? std::to_string(balance->Amount()) : "0";
}

void DebugOptions::AddCurrency() { RunCurrencyOperation(eCurrencyOperation::Add); }
void DebugOptions::SpendCurrency() { RunCurrencyOperation(eCurrencyOperation::Spend); }
void DebugOptions::SetBalance() { RunCurrencyOperation(eCurrencyOperation::Set); }

void DebugOptions::RunCurrencyOperation(eCurrencyOperation operation) {
    WalletManager* wallet = WalletManager::Instance();
    if (wallet == nullptr) {
        LogSystem::LogError(LOG_TAG, "WalletManager instance not found!");
        return;
    }
    DB_Currency* currency = ResolveCurrency(selectedCurrency);
    if (currency == nullptr) {
        LogSystem::LogError(LOG_TAG, "Selected currency could not be resolved.");
        return;
    }
    if (operation != eCurrencyOperation::Set && currencyAmount <= 0) {
        LogSystem::LogError(LOG_TAG, "Amount must be greater than zero.");
        return;
    }
    if (operation == eCurrencyOperation::Set && currencyAmount < 0) {
        LogSystem::LogError(LOG_TAG, "Amount cannot be negative.");
        return;
    }
    switch (operation) {
        case eCurrencyOperation::Add:
            wallet->AddBalance(currency, currencyAmount, "Debugger", "Debugger", nullptr, 5, false);
            break;
        case eCurrencyOperation::Spend:
            wallet->SpendBalance(currency, currencyAmount, "Debugger", "Debugger", nullptr);
            break;
        case eCurrencyOperation::Set: wallet->SetBalance(currency, currencyAmount); break;
    }
    sdk::DebugPanel::NotifyChanged("CurrentBalance");
}

// Without a cloud save manager the three sync keys go; the user's own switch stays.
void DebugOptions::ClearLocalSyncState() {
    engine::PlayerPrefs::DeleteKey(LastSyncedCloudVersionKey);
    engine::PlayerPrefs::DeleteKey(LocalDirtyKey);
    engine::PlayerPrefs::DeleteKey(LocalVersionKey);
    engine::PlayerPrefs::Save();
    LogSystem::Log("CloudSaveDebug", "Local sync state cleared.");
}

void DebugOptions::WithNotifications(const std::function<void(NotificationManager&)>& action) {
    NotificationManager* manager = NotificationManager::Instance();
    if (manager == nullptr) {
        LogSystem::LogError(LOG_TAG, "NotificationManager instance not found!");
        return;
    }
    action(*manager);
}

std::vector<DebugOption> DebugOptions::BuildOptions() {
    std::vector<DebugOption> options;
    const std::string cloud = "Cloud Save";
    options.push_back(Value(cloud, "Last Synced", [] {
        return std::to_string(engine::PlayerPrefs::GetInt(LastSyncedCloudVersionKey, 0));
    }));
    options.push_back(Value(cloud, "Local Dirty", [] { return Bool(engine::PlayerPrefs::GetInt(LocalDirtyKey, 0) == 1); }));
    options.push_back(Button(cloud, "Clear Local Sync State", &DebugOptions::ClearLocalSyncState));

    options.push_back(Value("Remote Config", "Config Ver (applied)", [] {
        const DB_GameSettings* settings = DB_GameSettings::E_Default();
        return settings != nullptr ? settings->RemoteConfigVersion() : std::string();
    }));

    const std::string levels = "Level Settings";
    options.push_back(Edit(
        levels, "Level", [this] { return std::to_string(level); },
        [this](std::string_view text) { return ParseInt(text, level); }));
    options.push_back(Button(levels, "GoToLevel", [this] { GoToLevel(); }));

    const std::string currency = "Currency Settings";
    options.push_back(Edit(
        currency, "Currency", [this] { return std::string(CurrencyName(selectedCurrency)); },
        [this](std::string_view text) {
            for (DebugCurrencyType type : kCurrencies)
                if (CurrencyName(type) == text) {
                    SetSelectedCurrency(type);
                    return true;
                }
            return false;
        }));
    options.push_back(Edit(
        currency, "Amount", [this] { return std::to_string(currencyAmount); },
        [this](std::string_view text) { return ParseInt(text, currencyAmount); }));
    options.push_back(Value(currency, "Current Balance", [this] { return CurrentBalance(); }));
    options.push_back(Button(currency, "Add Currency", [this] { AddCurrency(); }));
    options.push_back(Button(currency, "Spend Currency", [this] { SpendCurrency(); }));
    options.push_back(Button(currency, "Set Balance", [this] { SetBalance(); }));

    const std::string notification = "Notification";
    options.push_back(Button(notification, "Send Test Notification", [] {
        WithNotifications([](NotificationManager& n) {
            n.SendTestNotification();
            LogSystem::Log(LOG_TAG, "Test notification scheduled – will fire in ~5 seconds.");
        });
    }));
    options.push_back(Button(notification, "Request Notification Permission", [] {
        WithNotifications([](NotificationManager& n) {
            n.RequestPermission();
            LogSystem::Log(LOG_TAG, "Notification permission request triggered.");
        });
    }));
    options.push_back(Button(notification, "Schedule All Notifications", [] {
        WithNotifications([](NotificationManager& n) {
            LogSystem::Log(LOG_TAG, "Manually triggering ScheduleAllNotifications...");
            n.ScheduleAllNotifications();
        });
    }));
    options.push_back(Button(notification, "Check Permission Status", [] {
        WithNotifications([](NotificationManager& n) {
            LogSystem::Log(LOG_TAG, fmt::format("Android Permission Status: {}",
                                                n.IsNotificationPermissionGranted() ? "Granted" : "Denied"));
        });
    }));

    options.push_back(Edit(
        "Ad Settings", "Auto Bid System (Auction)",
        [] {
            const DB_AdSettings* ads = DB_AdSettings::E_Default();
            return Bool(ads != nullptr && ads->AutoBidSystem());
        },
        [](std::string_view text) {
            DB_AdSettings* ads = DB_AdSettings::E_Default();
            if (ads == nullptr || (text != "true" && text != "false")) return false;
            ads->SetAutoBidSystem(text == "true");
            return true;
        }));
    for (DebugOption& option : Components::Gear::BuildGearDebugOptions()) options.push_back(std::move(option));
    return options;
}

}  // namespace Vexa::Game
