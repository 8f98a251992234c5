// The shop's screens, as the shop's managers and the rewards ask for them. Each screen fills its
// slots beside its own code; the managers read them without including the screens, and an empty
// slot means that screen is not in the game.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/meta/gear/GearManager.h"
#include "platform/engine/HookSlot.h"

class DB_GearChest;
class DB_ShopOffer;
namespace Vexa::UI::Core::Components::Element {
class UIElement;
}

namespace Vexa::Game::Components::Shop::Screens {

enum class Name {
    DescribeShopPage,
    ShowOutOfEnergy,
    ShowGearChestRewards,
    OfferPopupVisible,
    ShowOfferPopup,
    SpecialOfferNotBegun,
    RefreshShopPage,
};

// What the shop page redoes when the shop's rows change: spawn the cards of items unlocked since,
// or update every card's price and state.
enum class PageRefresh { SpawnUnlockedItems, UpdateItems };

using ChestRewards = std::vector<Gear::GearChestOpenReward>;

// The shop page's items, a line each: category | item | price | state.
inline auto& DescribeShopPage() { return engine::HookSlot<Name::DescribeShopPage, std::vector<std::string>()>(); }
// The out-of-energy screen; false without it.
inline auto& ShowOutOfEnergy() { return engine::HookSlot<Name::ShowOutOfEnergy, bool()>(); }
// Opened chests' rewards: the reveal popup, or failing that the summary; false when neither shows.
inline auto& ShowGearChestRewards() {
    return engine::HookSlot<Name::ShowGearChestRewards, bool(const ChestRewards&, DB_GearChest*, bool animate)>();
}

// The timed offer's popup: whether it is there and visible, and showing it for an offer (false
// without it).
enum class PopupState { Missing, Hidden, Visible };
inline auto& OfferPopupVisible() { return engine::HookSlot<Name::OfferPopupVisible, PopupState()>(); }
inline auto& ShowOfferPopup() { return engine::HookSlot<Name::ShowOfferPopup, bool(DB_ShopOffer*)>(); }
// True when the popup is the special offer's and its show did not begin (an inactive window).
inline auto& SpecialOfferNotBegun() {
    return engine::HookSlot<Name::SpecialOfferNotBegun,
                            bool(const ::Vexa::UI::Core::Components::Element::UIElement*)>();
}
inline PopupState OfferPopupState() {
    const auto& state = OfferPopupVisible();
    return state ? state() : PopupState::Missing;
}
inline bool IsOfferPopupVisible() { return OfferPopupState() == PopupState::Visible; }

inline auto& RefreshShopPageSlot() { return engine::HookSlot<Name::RefreshShopPage, void(PageRefresh)>(); }
inline void RefreshShopPage(PageRefresh what) {
    if (const auto& refresh = RefreshShopPageSlot()) refresh(what);
}

// The rewards shown as the chest opens them; nothing without the popups.
inline void ShowChestRewards(const ChestRewards& rewards, DB_GearChest* chest) {
    if (const auto& show = ShowGearChestRewards()) show(rewards, chest, true);
}

}  // namespace Vexa::Game::Components::Shop::Screens
