// What the framework's widgets ask of the game. The game side fills each in beside the manager
// that answers it; an empty one reads as that manager being absent (no click sound, no ad
// ready, no balance).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/HookSlot.h"

class DB_Currency;
class DB_CurrencyBalance;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}
namespace Vexa::UI::Core::Components::ResourceBar {
class UIResourceBar;
}

namespace Vexa::UI::Core::FrameworkHooks {

enum class Name {
    ButtonClickSound,
    ButtonClickHaptic,
    RewardedAdReady,
    Balance,
    Spend,
    SubscribeBalanceChanges,
    SubscribeEnergyMaxChanged,
    TopLayerCanvas,
    TopLayerButtonObject,
    RunScreenCenter,
    MainScreenCenter,
    ShowMainScreenPage,
    SpawnCurrencyParticles,
    ShopItemObject,
    ShopCardButton,
};

// A button was pressed: its click sound, then its haptic.
inline auto& ButtonClickSound() { return engine::HookSlot<Name::ButtonClickSound, void()>(); }
inline auto& ButtonClickHaptic() { return engine::HookSlot<Name::ButtonClickHaptic, void()>(); }

// Whether a rewarded ad is ready to show.
inline auto& RewardedAdReady() { return engine::HookSlot<Name::RewardedAdReady, bool()>(); }

// The wallet's balance row of a currency (none without a wallet), and a spend from it.
inline auto& Balance() { return engine::HookSlot<Name::Balance, DB_CurrencyBalance*(DB_Currency*)>(); }
inline auto& Spend() {
    return engine::HookSlot<Name::Spend,
                            void(DB_Currency*, std::int64_t, std::string_view source, std::string_view itemType)>();
}

// The wallet's balance changes: an add (row, sender, particle count, shown with particles), a
// spend and a set. Subscribing fills `subscriptions` and is false without a wallet.
struct BalanceListeners {
    std::function<void(DB_CurrencyBalance*, engine::GameObject*, int, bool)> added;
    std::function<void(DB_CurrencyBalance*)> spent;
    std::function<void(DB_CurrencyBalance*)> set;
};
inline auto& SubscribeBalanceChanges() {
    return engine::HookSlot<Name::SubscribeBalanceChanges,
                            bool(const BalanceListeners&, std::vector<engine::ScopedSubscription>& subscriptions)>();
}
// The premium cards' change of the Energy maximum (an empty subscription without the cards).
inline auto& SubscribeEnergyMaxChanged() {
    return engine::HookSlot<Name::SubscribeEnergyMaxChanged, engine::ScopedSubscription(std::function<void()>)>();
}

// The top-layer UI: its canvas, and its real buttons the reward animations fly to; `found`
// says whether there is a top-layer UI.
enum class TopLayerButton { EraUpgrades, Prestige, Skills, Funds, Event, Gear, Shop };
inline auto& TopLayerCanvas() { return engine::HookSlot<Name::TopLayerCanvas, engine::Transform*()>(); }
inline auto& TopLayerButtonObject() {
    return engine::HookSlot<Name::TopLayerButtonObject, engine::GameObject*(TopLayerButton, bool& found)>();
}

// The centre of the run screen and of the main screen (none without the screen), and the main
// screen shown on a page.
inline auto& RunScreenCenter() { return engine::HookSlot<Name::RunScreenCenter, engine::Transform*()>(); }
inline auto& MainScreenCenter() { return engine::HookSlot<Name::MainScreenCenter, engine::Transform*()>(); }
inline auto& ShowMainScreenPage() { return engine::HookSlot<Name::ShowMainScreenPage, void(int page)>(); }

// The pooled world particles of a bar's add: `amount` copies of the bar's particle template at
// the emitter, flying to the bar that shows `endValue`. False (logged) when none could fly; the
// bar then counts up instead.
inline auto& SpawnCurrencyParticles() {
    return engine::HookSlot<Name::SpawnCurrencyParticles,
                            bool(Components::ResourceBar::UIResourceBar * bar, engine::GameObject * particleTemplate,
                                 engine::Transform * emitter, int amount, std::int64_t endValue)>();
}

// The shop page's scene object of an item by name; `shopFound` says whether there is a shop page.
inline auto& ShopItemObject() {
    return engine::HookSlot<Name::ShopItemObject, engine::GameObject*(std::string_view item, bool& shopFound)>();
}
// The button of the shop card on an object; `hasCard` says whether the object holds a card.
inline auto& ShopCardButton() {
    return engine::HookSlot<Name::ShopCardButton, Components::Button::UIButton*(engine::GameObject*, bool& hasCard)>();
}

}  // namespace Vexa::UI::Core::FrameworkHooks
