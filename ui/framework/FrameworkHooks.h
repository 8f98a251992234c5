// What the framework's widgets ask of the game. The game side fills each in beside the manager
// that answers it; an empty one reads as that manager being absent (no click sound, no ad
// ready, no balance).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"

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

// A button was pressed: its click sound, then its haptic.
inline std::function<void()>& ButtonClickSound() {
    static std::function<void()> hook;
    return hook;
}
inline std::function<void()>& ButtonClickHaptic() {
    static std::function<void()> hook;
    return hook;
}

// Whether a rewarded ad is ready to show.
inline std::function<bool()>& RewardedAdReady() {
    static std::function<bool()> hook;
    return hook;
}

// The wallet's balance row of a currency (none without a wallet), and a spend from it.
inline std::function<DB_CurrencyBalance*(DB_Currency*)>& Balance() {
    static std::function<DB_CurrencyBalance*(DB_Currency*)> hook;
    return hook;
}
inline std::function<void(DB_Currency*, std::int64_t, std::string_view source, std::string_view itemType)>& Spend() {
    static std::function<void(DB_Currency*, std::int64_t, std::string_view, std::string_view)> hook;
    return hook;
}

// The wallet's balance changes: an add (row, sender, particle count, shown with particles), a
// spend and a set. Subscribing fills `subscriptions` and is false without a wallet.
struct BalanceListeners {
    std::function<void(DB_CurrencyBalance*, engine::GameObject*, int, bool)> added;
    std::function<void(DB_CurrencyBalance*)> spent;
    std::function<void(DB_CurrencyBalance*)> set;
};
inline std::function<bool(const BalanceListeners&, std::vector<engine::ScopedSubscription>& subscriptions)>&
SubscribeBalanceChanges() {
    static std::function<bool(const BalanceListeners&, std::vector<engine::ScopedSubscription>&)> hook;
    return hook;
}
// The premium cards' change of the Energy maximum (an empty subscription without the cards).
inline std::function<engine::ScopedSubscription(std::function<void()>)>& SubscribeEnergyMaxChanged() {
    static std::function<engine::ScopedSubscription(std::function<void()>)> hook;
    return hook;
}

// The top-layer UI: its canvas, and its real buttons the reward animations fly to; `found`
// says whether there is a top-layer UI.
enum class TopLayerButton { EraUpgrades, Prestige, Skills, Funds, Event, Gear, Shop };
inline std::function<engine::Transform*()>& TopLayerCanvas() {
    static std::function<engine::Transform*()> hook;
    return hook;
}
inline std::function<engine::GameObject*(TopLayerButton, bool& found)>& TopLayerButtonObject() {
    static std::function<engine::GameObject*(TopLayerButton, bool&)> hook;
    return hook;
}

// The centre of the run screen and of the main screen (none without the screen), and the main
// screen shown on a page.
inline std::function<engine::Transform*()>& RunScreenCenter() {
    static std::function<engine::Transform*()> hook;
    return hook;
}
inline std::function<engine::Transform*()>& MainScreenCenter() {
    static std::function<engine::Transform*()> hook;
    return hook;
}
inline std::function<void(int page)>& ShowMainScreenPage() {
    static std::function<void(int)> hook;
    return hook;
}

// The pooled world particles of a bar's add: `amount` copies of the bar's particle template at
// the emitter, flying to the bar that shows `endValue`. False (logged) when none could fly; the
// bar then counts up instead.
inline std::function<bool(Components::ResourceBar::UIResourceBar* bar, engine::GameObject* particleTemplate,
                          engine::Transform* emitter, int amount, std::int64_t endValue)>&
SpawnCurrencyParticles() {
    static std::function<bool(Components::ResourceBar::UIResourceBar*, engine::GameObject*, engine::Transform*, int,
                              std::int64_t)>
        hook;
    return hook;
}

// The shop page's scene object of an item by name; `shopFound` says whether there is a shop page.
inline std::function<engine::GameObject*(std::string_view item, bool& shopFound)>& ShopItemObject() {
    static std::function<engine::GameObject*(std::string_view, bool&)> hook;
    return hook;
}
// The button of the shop card on an object; `hasCard` says whether the object holds a card.
inline std::function<Components::Button::UIButton*(engine::GameObject*, bool& hasCard)>& ShopCardButton() {
    static std::function<Components::Button::UIButton*(engine::GameObject*, bool&)> hook;
    return hook;
}

}  // namespace Vexa::UI::Core::FrameworkHooks
