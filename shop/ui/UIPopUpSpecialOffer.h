// The special offer: the queue of its section's items during the window, one list row each; only
// the head can be bought, and a bought head leaves the queue until the next window. The header
// shows the time left in the window and how many of the section's items are bought.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "ui/framework/CountdownText.h"
#include "ui/framework/UIPopup.h"

class DB_ShopItem;
class DB_SpecialOfferSettings;

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
namespace Vexa::UI::Core::Components {
class UISlider;
}

namespace Vexa::Game::Components::Shop::SpecialOffer::UI {

class UIButtonSpecialItem;

class UIPopUpSpecialOffer final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopUpSpecialOffer> {
public:
    void Show(bool _withFeedbacks, Callback _actionStart = {}, Callback _actionComplete = {}) override;
    void Initialize() override { RebuildList(); }
    void RebuildList();
    void RefreshOfferHeaderUi();
    // False once the window has ended: the popup then closes, so a late press buys nothing.
    bool ConfirmWindowOpen();
    bool WasShowBegun() const { return wasShowBegun; }
    std::vector<DB_ShopItem*> Queue() const;
    const std::vector<engine::Ref<engine::GameObject>>& SpawnedRows() const { return spawnedRows; }
    // "{h}:{mm}:{ss}" from one hour on, else "{m}:{ss}".
    static std::string FormatCountdown(float seconds);

    DB_SpecialOfferSettings* settingsOverride = nullptr;
    engine::Ref<engine::RectTransform> listRoot;
    engine::Ref<engine::ScrollRect> scrollRect;
    bool resetScrollToTopAfterRebuild = false;
    engine::Ref<engine::GameObject> emptyStateRoot;
    engine::Ref<engine::Text> offerEndTimeText, offerSliderText;
    engine::Ref<Vexa::UI::Core::Components::UISlider> offerSlider;
    float offerSliderLerpSpeed = 8.f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    DB_SpecialOfferSettings* Settings() const;
    engine::Transform* ListRoot() const;
    void OnPurchased(DB_ShopItem* item);
    bool TryRemoveHeadAndResyncRows(const std::vector<DB_ShopItem*>& newQueue);
    void ApplyRowLocks();
    void NameRows();

    std::vector<engine::Ref<engine::GameObject>> spawnedRows;
    std::string lastBuiltHeadName;
    bool wasShowBegun = false;
    float offerSliderTargetNormalized = 0.f;
    bool offerSliderSnapToTarget = false;
    bool lockRefreshDue = false;
    // A bought head keeps the list where it was scrolled, set again a frame after the rows moved up.
    bool scrollRestoreDue = false;
    float scrollRestorePosition = 1.f;
    engine::ScopedSubscription purchasedSubscription;
    // The window's time left, made again only when its whole second changes.
    Vexa::UI::Core::Components::CountdownText endTimeCountdown;
};

}  // namespace Vexa::Game::Components::Shop::SpecialOffer::UI
