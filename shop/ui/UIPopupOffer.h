// The timed offers on screen: the offer popup with the item, its price and the time left, and
// one main-screen button per running offer, made and removed by the offer start and end events.
#pragma once
#include <optional>
#include <vector>

#include "core/EventListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "ui/framework/UIPopup.h"

class DB_ShopItem;
class DB_ShopOffer;

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
namespace Vexa::UI::Core::Components::Button {
class UIButton;
}

namespace Vexa::Game::Components::Shop::BundleOffer::UI {

namespace Popup {

class UIPopupOfferContent;

class UIPopupOffer final : public Vexa::UI::Core::Components::Popup::UIPopup<UIPopupOffer> {
public:
    using UIPopup<UIPopupOffer>::Show;  // the popup's own show stays beside the offer's
    void Show(DB_ShopOffer* offer);
    void Initialize() override;
    void OnClickButtonPurchase();
    DB_ShopOffer* OfferEntity() const { return offerEntity; }

    engine::Ref<engine::Text> txtTitle, txtPrice, txtOldPrice, txtDiscount, txtOfferDuration;
    // The discount's badge, shown and hidden with its percent.
    engine::Ref<engine::GameObject> labelDiscount;
    engine::Ref<Vexa::UI::Core::Components::Button::UIButton> buttonPurchase;
    // Where the offer's content template goes; the content of the offer shown last.
    engine::Ref<engine::Transform> contentHolder;
    UIPopupOfferContent* Content() const { return content.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupPrice(const DB_ShopItem* item);

    DB_ShopOffer* offerEntity = nullptr;
    engine::Ref<UIPopupOfferContent> content;
    engine::ScopedSubscription purchaseSubscription;
};

}  // namespace Popup

class UIButtonOffer final : public engine::Cloneable<UIButtonOffer> {
public:
    void Show(DB_ShopOffer* offer);
    void UpdateTime();
    void ShowOfferPopup();
    DB_ShopOffer* OfferEntity() const { return offerEntity; }

    engine::Ref<engine::Text> txtTime;
    // Holds the time left; hidden for an offer without an end.
    engine::Ref<engine::GameObject> timeContainer;

    bool operator==(const UIButtonOffer&) const = default;

private:
    engine::Transient<DB_ShopOffer*> offerEntity{nullptr};
    engine::Transient<bool> clickBound{false};
};

class UIOfferButtonController final : public engine::Behaviour {
public:
    const std::vector<engine::Ref<UIButtonOffer>>& OfferButtons() const { return offerButtons; }

    engine::Ref<engine::Transform> container;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnOfferStart(const Core::EventPayload* payload);
    void OnOfferEnd(const Core::EventPayload* payload);
    tasks::Task<> DOUpdateTimes(tasks::CancellationToken token);
    // Each button at its place in the row, by its position in the list.
    void PlaceButtons();

    std::vector<engine::Ref<UIButtonOffer>> offerButtons;
    engine::ScopedSubscription startListening, endListening;
    bool listening = false;
    std::optional<tasks::CancellationTokenSource> cts;
};

}  // namespace Vexa::Game::Components::Shop::BundleOffer::UI
