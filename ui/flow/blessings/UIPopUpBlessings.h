// The blessings popup: one card per enabled blessing, rebuilt at every opening, the free-refresh
// countdown, the current discount and the blessings card offer.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TimeSpan.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIPopup.h"

class DB_ShopItem;

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::UI::Popups::Blessings {

class UIBlessingCard;

class UIPopUpBlessings : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpBlessings> {
public:
    void Initialize() override;
    void SpawnCards();
    void ClearSpawnedCards();
    void RefreshAll();
    void RefreshFooter();
    void RefreshCardSection();
    // Update calls this and UpdateCardRemaining on each frame while the popup is visible, so both
    // should stay cheap.
    void UpdateRefreshCountdown();
    void UpdateCardRemaining();
    void UpdateCardPrice();
    static std::string FormatHms(engine::TimeSpan duration);
    void HandlePurchaseCard();

    DB_ShopItem* CardShopItem() const { return cardShopItemRef; }
    const std::vector<engine::Ref<UIBlessingCard>>& SpawnedCards() const { return spawnedCards; }

    // The registered card template each card is built from.
    std::string cardPrefab;
    // Everything under this transform is destroyed when the cards are rebuilt, so keep no fixed
    // content there.
    engine::Ref<engine::Transform> cardsContainer;
    // The scene references in this class may be left unset; the code tests each one before using
    // it.
    engine::Ref<engine::Text> txtRefreshCountdown, txtDiscount;
    // Not owned here, and may be null: the purchase button then cannot be pressed, and the price
    // can come only from the card settings' product.
    DB_ShopItem* cardShopItemRef = nullptr;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> btnPurchaseCard;
    engine::Ref<engine::Text> txtCardPrice, txtCardDuration, txtCardRemaining;
    engine::Ref<engine::GameObject> cardPurchaseContainer, cardActiveContainer;
    engine::Ref<engine::Text> txtCardXpBonus, txtCardDiscountBonus;

    void Update() override;
    void OnDisable() override;

protected:
    void Init() override;
    void OnShowStart() override;

private:
    void SubscribeManager();
    void UnsubscribeManager();

    // Checked references, so RefreshAll can skip a card that was destroyed elsewhere.
    std::vector<engine::Ref<UIBlessingCard>> spawnedCards;
    // Set before the purchase starts and cleared by its callback; it blocks further taps and
    // disables the button.
    bool purchaseInFlight = false;
    engine::ScopedSubscription _purchaseSub, _changedSub, _cardChangedSub;
    // Covers both manager subscriptions together. It stays false when no manager was found, so the
    // next opening tries again.
    bool _managerSubscribed = false;
    Vexa::UI::Core::Components::CountdownText refreshCountdown, cardCountdown;
};

}  // namespace Vexa::Game::UI::Popups::Blessings
