/*
 * Draws one blessing and carries out its free or paid activation. Setup binds the blessing, and
 * Refresh then rebuilds the texts, slider and buttons from the blessing and its level rows. The
 * busy flag blocks a second activation while one is running, and each finished attempt clears it
 * and refreshes. The paid path also depends on shownPaidPrice, which RefreshActions records, so
 * that a tap is charged only at the price on display.
 */
#include "ui/flow/blessings/UIBlessingCard.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/skills/DB_BlessingLevelTable.h"
#include "data/skills/DB_Blessings.h"
#include "data/weapons/DB_StatParameters.h"
#include "events/blessings/BlessingsManager.h"
#include "game/boot/WalletManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/flow/blessings/UIPopUpBlessings.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"

namespace Vexa::Game::UI::Popups::Blessings {

using Managers::Blessings::BlessingsManager;

void UIBlessingCard::Setup(DB_Blessings* _blessing) {
    blessing = _blessing;
    busy = false;
    Refresh();
}

std::string UIBlessingCard::FormatValue(const DB_Blessings* _blessing, float value) {
    // The null test on Stat matters because a missing troop count entry would otherwise compare
    // equal to a missing stat.
    if (_blessing != nullptr && _blessing->Stat() != nullptr && _blessing->Stat() == DB_StatParameters::E_TroopCount())
        return fmt::format("+{0}", static_cast<int>(std::nearbyint(value)));
    return fmt::format("+{0}%", static_cast<int>(std::nearbyint(value * 100.f)));
}

void UIBlessingCard::Refresh() {
    if (blessing == nullptr) return;
    if (icon) icon->SetSprite(blessing->DefaultIcon());
    if (txtTitle) txtTitle->SetText(blessing->Title().empty() ? blessing->name() : blessing->Title());
    // Null when the blessing has no row for its level; the value then reads as 0 and the threshold
    // below as 1.
    const DB_BlessingLevelTable* current = BlessingsManager::GetCurrentLevelRow(blessing);
    if (txtValue) txtValue->SetText(FormatValue(blessing, current != nullptr ? current->Value() : 0.f));
    const bool active = blessing->IsActive();
    if (txtStatus) {
        txtStatus->SetText(active ? "ACTIVE" : "INACTIVE");
        txtStatus->SetColor(active ? glm::vec4(0.2f, 0.75f, 0.35f, 1.f) : glm::vec4(0.55f, 0.55f, 0.55f, 1.f));
    }
    if (activeHighlight) activeHighlight->SetActive(active);
    if (txtLevel) txtLevel->SetText(fmt::format("{0}", std::max(blessing->CurrentLevel(), 1)));
    // At least 1, so the slider range is never empty. Experience is clamped into it: 70 points
    // against a threshold of 50 read "50/50".
    const int threshold = current != nullptr ? std::max(current->XPThreshold(), 1) : 1;
    const int xp = std::clamp(blessing->CurrentXP(), 0, threshold);
    if (xpSlider) {
        xpSlider->SetMinValue(0.f);
        xpSlider->SetMaxValue(static_cast<float>(threshold));
        xpSlider->SetValueWithoutNotify(static_cast<float>(xp));
    }
    if (txtXp) txtXp->SetText(fmt::format("{0}/{1}", xp, threshold));
    if (txtNextLevel) {
        // No next row means the last level is reached, which the text shows as MAX.
        const DB_BlessingLevelTable* next = BlessingsManager::GetNextLevelRow(blessing);
        txtNextLevel->SetText(next != nullptr
                                  ? fmt::format("Level {0}: {1}", next->Level(), FormatValue(blessing, next->Value()))
                                  : std::string("MAX"));
    }
    RefreshActions(active);
}

void UIBlessingCard::RefreshActions(bool active) {
    // An active blessing offers neither claim, so both buttons hide until it runs out.
    const bool free = !active && BlessingsManager::CanClaimFree(blessing);
    const bool paid = !active && BlessingsManager::CanClaimPaid(blessing);
    if (paidContainer) paidContainer->SetActive(true);
    if (remainingInfo) remainingInfo->SetActive(active);
    if (active && txtRemainingLevels)
        txtRemainingLevels->SetText(fmt::format("{0} Levels", blessing->RemainingLevels()));
    if (btnActivateFree) {
        btnActivateFree->gameObject()->SetActive(free);
        // While busy the button stays visible but cannot be pressed, so the layout does not jump
        // during an activation.
        btnActivateFree->SetInteractable(free && !busy);
    }
    if (btnActivatePaid) {
        btnActivatePaid->gameObject()->SetActive(paid);
        btnActivatePaid->SetInteractable(paid && !busy);
    }
    // Becomes -1 when no paid claim is offered or there is no price text. A value of 0 or more
    // therefore also proves that txtPaidPrice exists, which the next line relies on.
    shownPaidPrice = paid && txtPaidPrice ? BlessingsManager::GetDiscountedPrice(blessing) : -1;
    if (shownPaidPrice >= 0) txtPaidPrice->SetText(fmt::format("{0}", shownPaidPrice.get()));
}

void UIBlessingCard::HandleActivateFree() {
    BlessingsManager* manager = BlessingsManager::TryGetInstance();
    if (busy || blessing == nullptr || manager == nullptr) return;
    // Set before the call, so that a callback running at once still leaves the flag cleared.
    busy = true;
    // The popup destroys and respawns its cards at each opening, so the callback may outlive this
    // card and has to check the reference first.
    engine::Ref<UIBlessingCard> self(this);
    manager->TryActivateFree(blessing, [self] {
        if (!self) return;
        self->busy = false;
        self->Refresh();
    });
}

void UIBlessingCard::HandleActivatePaid() {
    BlessingsManager* manager = BlessingsManager::TryGetInstance();
    if (busy || blessing == nullptr || manager == nullptr) return;
    // A card that ran out while the popup stood open ends first, and the popup shows full prices.
    // A price other than the one shown is shown now and not charged; the next tap pays it.
    const std::int32_t shown = shownPaidPrice;
    // The shown price is copied before this call because a card change makes the popup refresh its
    // cards, which overwrites shownPaidPrice.
    manager->CheckAndDeactivateExpiredCard();
    // With 80 on display and a price now back at 100, the tap only redraws the card with 100. A
    // shown price of -1 skips the comparison.
    if (shown >= 0 && BlessingsManager::GetDiscountedPrice(blessing) != shown) {
        Refresh();
        return;
    }
    busy = true;
    // A refusal has more than one possible cause, so the balance is looked up to tell them apart.
    // If it covers the price, the card is just redrawn; a short or missing balance leads to the
    // shop.
    if (!manager->TryActivatePaid(blessing) && blessing->PriceCurrency() != nullptr) {
        if (auto* wallet = Managers::WalletManager::TryGetInstance()) {
            const DB_CurrencyBalance* balance = wallet->GetBalance(blessing->PriceCurrency());
            if (balance != nullptr &&
                balance->Amount() >= static_cast<std::int64_t>(BlessingsManager::GetDiscountedPrice(blessing))) {
                busy = false;
                Refresh();
                return;
            }
            // Not enough currency: off to the shop.
            if (UIPopUpBlessings* popup = UIPopUpBlessings::Instance()) popup->Hide(false);
            if (auto* main = Screens::Main::UIScreenMain::Instance()) main->GoToShopPage();
        }
    }
    // Reached after a success and after the way to the shop alike, so neither leaves the card
    // locked.
    busy = false;
    Refresh();
}

void UIBlessingCard::OnEnable() {
    if (btnActivateFree) _freeSub = btnActivateFree->OnClickedEvent.SubscribeScoped([this] { HandleActivateFree(); });
    if (btnActivatePaid) _paidSub = btnActivatePaid->OnClickedEvent.SubscribeScoped([this] { HandleActivatePaid(); });
}

void UIBlessingCard::OnDisable() {
    _freeSub.Reset();
    _paidSub.Reset();
}

}  // namespace Vexa::Game::UI::Popups::Blessings
