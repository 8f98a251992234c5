/*
 * Shows the sprites of the current and next era with random weapon icons from the next era's list,
 * and offers a free game speed claim through a rewarded ad. Two hooks set during static
 * initialisation let other code ask whether the popup exists and show it with a callback for when
 * it has hidden. Each Show refills the pictures and resets the claim button before the base class
 * starts the show. The button's click subscription is taken on init or enable and released on
 * disable.
 */
#include "ui/flow/popups/UIPopUpNextEra.h"

#include <functional>
#include <memory>
#include <vector>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_WeaponList.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Random.h"
#include "ui/flow/screens/ScreenShowLog.h"
#include "game/boot/ScreenHooks.h"
#include "game/runner/GameSpeedBonusModel.h"

namespace Vexa::Game::UI::Popups::NextEra {

using Vexa::Game::Components::Player::Progress::EraFromValue;

namespace {

// A win that moves to the next era shows the preview first and reports the win once it hides.
VEXA_LINKED_HOOK const bool kPreviewHooks = [] {
    ::Vexa::Game::ScreenHooks::NextEraPopupReady() = [] { return UIPopUpNextEra::Instance() != nullptr; };
    ::Vexa::Game::ScreenHooks::ShowNextEraPopup() = [](std::function<void()> hidden) {
        UIPopUpNextEra* popup = UIPopUpNextEra::Instance();
        // Without an instance nothing shows and hidden is not called; NextEraPopupReady lets a
        // caller test for that beforehand.
        if (popup == nullptr) return;
        // One shot: unsubscribed by its own first call.
        auto subscription = std::make_shared<engine::ScopedSubscription>();
        *subscription = popup->ActionHideComplete.SubscribeScoped([subscription, hidden = std::move(hidden)] {
            subscription->Reset();
            hidden();
        });
        // The subscription is made before this call, so a hide that follows the show cannot be
        // missed.
        popup->Show(true);
    };
    // The value only gives the constant an initialiser, whose run sets the two hooks.
    return true;
}();

}  // namespace

void UIPopUpNextEra::Show(bool _withFeedbacks, Callback _actionStart, Callback _actionComplete) {
    LogScreenShown("UIPopUpNextEra");
    // Runs before the base show, so the popup does not appear with the pictures of an earlier
    // view.
    Initialize();
    UIPopup::Show(_withFeedbacks, std::move(_actionStart), std::move(_actionComplete));
}

void UIPopUpNextEra::Init() {
    UIPopup::Init();
    SubscribeGameSpeedButton();
}

// The disable lets the button go: an enable after it takes the button back, once.
void UIPopUpNextEra::OnEnable() {
    UIPopup::OnEnable();
    SubscribeGameSpeedButton();
}

void UIPopUpNextEra::OnDisable() {
    UnsubscribeGameSpeedButton();
    UIPopup::OnDisable();
}

void UIPopUpNextEra::Initialize() {
    // Each fill opens a new view and allows one more claim attempt.
    gameSpeedClaimAttemptedInThisView = false;
    if (const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default()) {
        const DB_Era* current = Vexa::Data::EraTracks::CurrentEra();
        // A null next era is carried through: its icon is hidden and the weapon slots stay
        // cleared.
        const DB_Era* next = EraFromValue(progress->NextEra());
        ApplyEraSprites(current, next);
        FillWeaponSlotIconsFromEra(next);
    } else {
        engine::Debug::LogWarning("UIPopUpNextEra: DB_PlayerProgress.E_Default is null.");
        ClearEraIcons();
        ClearWeaponSlotIcons();
    }
    RefreshGameSpeedButtonState();
}

void UIPopUpNextEra::SubscribeGameSpeedButton() {
    // Init and OnEnable both come here, and the flag turns the second call into a no-op. A missing
    // button leaves the flag false, so a later enable can try again.
    if (gameSpeedClickSubscribed || !gameSpeedButton) return;
    _gameSpeedSubscription =
        gameSpeedButton->OnClickedEvent.SubscribeScoped([this] { HandleOnGameSpeedButtonClicked(); });
    gameSpeedClickSubscribed = true;
}

void UIPopUpNextEra::UnsubscribeGameSpeedButton() {
    if (!gameSpeedClickSubscribed) return;
    _gameSpeedSubscription.Reset();
    gameSpeedClickSubscribed = false;
}

void UIPopUpNextEra::RefreshGameSpeedButtonState() {
    if (gameSpeedButton)
        gameSpeedButton->SetInteractable(!gameSpeedClaimAttemptedInThisView &&
                                         Managers::GameSpeedBonusModel::HasFreeClaimAvailable());
}

void UIPopUpNextEra::HandleOnGameSpeedButtonClicked() {
    if (gameSpeedClaimAttemptedInThisView) return;
    // Set before the claim is requested, so a second tap while the ad is pending is dropped. The
    // attempt also counts when no free claim is available.
    gameSpeedClaimAttemptedInThisView = true;
    if (gameSpeedButton) gameSpeedButton->SetInteractable(false);
    if (!Managers::GameSpeedBonusModel::HasFreeClaimAvailable()) return;
    // The callback can run after this method has returned, so it holds a Ref and tests it before
    // hiding the popup.
    const engine::Ref<UIPopUpNextEra> self(this);
    Managers::GameSpeedBonusModel::TryClaimFreeWithRewardedAd({}, [self] {
        if (UIPopUpNextEra* popup = self.get()) popup->Hide(true);
    });
}

void UIPopUpNextEra::ApplyEraSprites(const DB_Era* current, const DB_Era* next) {
    SetImageSprite(eraIcon1.get(), current ? current->EraSprite() : nullptr);
    SetImageSprite(eraIcon2.get(), next ? next->EraSprite() : nullptr);
}

void UIPopUpNextEra::FillWeaponSlotIconsFromEra(const DB_Era* era) {
    // Clearing comes first, so an era that is null or has no usable icons leaves no weapons from
    // an earlier fill.
    ClearWeaponSlotIcons();
    if (era == nullptr) return;
    std::vector<const engine::Sprite*> icons;
    for (const DB_WeaponList* entry : era->WeaponList()) {
        const DB_Weapons* weapon = entry ? entry->weaponData() : nullptr;
        if (weapon != nullptr && weapon->DefaultIcon() != nullptr) icons.push_back(weapon->DefaultIcon());
    }
    if (icons.empty()) return;
    // Icons are drawn without putting them back, and the bag is refilled only once it is empty.
    // With icons A and B, the first two slots show both in some order and the third repeats one of
    // them. A missing image uses up no icon.
    std::vector<const engine::Sprite*> bag = icons;
    for (engine::Image* image : {weaponIcon1.get(), weaponIcon2.get(), weaponIcon3.get()}) {
        if (image == nullptr) continue;
        if (bag.empty()) bag = icons;
        // The pick indexes the bag directly, so the upper bound must be exclusive: with 3 icons
        // left it has to be 0, 1 or 2.
        const int pick = engine::Random::Range(0, static_cast<int>(bag.size()));
        SetImageSprite(image, bag[pick]);
        bag.erase(bag.begin() + pick);
    }
}

void UIPopUpNextEra::ClearEraIcons() {
    SetImageSprite(eraIcon1.get(), nullptr);
    SetImageSprite(eraIcon2.get(), nullptr);
}

void UIPopUpNextEra::ClearWeaponSlotIcons() {
    SetImageSprite(weaponIcon1.get(), nullptr);
    SetImageSprite(weaponIcon2.get(), nullptr);
    SetImageSprite(weaponIcon3.get(), nullptr);
}

// An image without a picture is not drawn: no empty box where no era or weapon is ahead.
void UIPopUpNextEra::SetImageSprite(engine::Image* image, const engine::Sprite* sprite) {
    if (image == nullptr) return;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

}  // namespace Vexa::Game::UI::Popups::NextEra
