// What the framework's widgets ask of the game. The game side fills each in beside the manager
// that answers it; an empty one reads as that manager being absent (no click sound, no ad
// ready, no balance).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

class DB_Currency;
class DB_CurrencyBalance;
namespace engine {
class GameObject;
}
namespace Vexa::UI::Core::Components::Button {
class UIButton;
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
