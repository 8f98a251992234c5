// Previews the era ahead when the squad reaches the era portal: the current and next era icons
// and three weapon icons drawn from the next era's weapon list.
#pragma once
#include "platform/engine/Ref.h"
#include "ui/framework/UIPopup.h"

class DB_Era;

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Vexa::Game::UI::Popups::NextEra {

class UIPopUpNextEra : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpNextEra> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override;

    void SubscribeGameSpeedButton();
    void UnsubscribeGameSpeedButton();
    void RefreshGameSpeedButtonState();
    void ApplyEraSprites(const DB_Era* current, const DB_Era* next);
    void FillWeaponSlotIconsFromEra(const DB_Era* era);
    void ClearEraIcons();
    void ClearWeaponSlotIcons();
    static void SetImageSprite(engine::Image* image, const engine::Sprite* sprite);

    engine::Ref<engine::Image> eraIcon1, eraIcon2;
    engine::Ref<engine::Image> weaponIcon1, weaponIcon2, weaponIcon3;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> gameSpeedButton;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Init() override;

private:
    void HandleOnGameSpeedButtonClicked();

    bool gameSpeedClickSubscribed = false;
    bool gameSpeedClaimAttemptedInThisView = false;
    engine::ScopedSubscription _gameSpeedSubscription;
};

}  // namespace Vexa::Game::UI::Popups::NextEra
