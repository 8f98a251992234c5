// The offer popup's item-specific part, made from the offer's content template: a single item's
// description, or a bundle's lines, one frame a line from the line's own template.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"
#include "ui/framework/UIElement.h"

class DB_ShopBundle;
class DB_ShopBundleItem;
class DB_ShopItem;
class DB_ShopOffer;

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::Shop::BundleOffer::UI::Popup {

// An element: the popup shows it, with its own feedback, once the popup has shown.
class UIPopupOfferContent
    : public engine::Cloneable<UIPopupOfferContent, Vexa::UI::Core::Components::Element::UIElement> {
public:
    virtual void Initialize(DB_ShopOffer* _offer);
    virtual void SetupTexts();
    DB_ShopItem* itemEntity() const;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Image> imgOfferIcon;

    bool operator==(const UIPopupOfferContent&) const = default;

protected:
    engine::Transient<DB_ShopOffer*> offerEntity{nullptr};
};

class UIPopupOfferSingleContent final : public engine::Cloneable<UIPopupOfferSingleContent, UIPopupOfferContent> {
public:
    void SetupTexts() override;

    engine::Ref<engine::Text> txtDescription;

    bool operator==(const UIPopupOfferSingleContent&) const = default;
};

class UIFrameBundleOfferItem final : public engine::Cloneable<UIFrameBundleOfferItem> {
public:
    void Initialize(DB_ShopBundleItem* _line);

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtAmount;

    bool operator==(const UIFrameBundleOfferItem&) const = default;
};

class UIPopupOfferBundleContent final : public engine::Cloneable<UIPopupOfferBundleContent, UIPopupOfferContent> {
public:
    void Initialize(DB_ShopOffer* _offer) override;
    const std::vector<engine::Ref<UIFrameBundleOfferItem>>& SpawnedRewardItems() const { return spawnedRewardItems; }

    engine::Ref<engine::Transform> rewardContainer;

    bool operator==(const UIPopupOfferBundleContent&) const = default;

private:
    void CreateRewards();

    engine::Transient<DB_ShopBundle*> bundleEntity{nullptr};
    engine::Transient<std::vector<engine::Ref<UIFrameBundleOfferItem>>> spawnedRewardItems;
};

}  // namespace Vexa::Game::Components::Shop::BundleOffer::UI::Popup
