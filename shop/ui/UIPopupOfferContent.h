// The offer popup's item-specific part, made from the offer's content template: a single item's
// description, or a bundle's lines, one frame a line from the line's own template.
#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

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

class UIPopupOfferContent : public engine::Behaviour {
public:
    virtual void Initialize(DB_ShopOffer* _offer);
    virtual void SetupTexts();
    DB_ShopItem* itemEntity() const;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Image> imgOfferIcon;

protected:
    DB_ShopOffer* offerEntity = nullptr;
};

class UIPopupOfferSingleContent final : public UIPopupOfferContent {
public:
    void SetupTexts() override;

    engine::Ref<engine::Text> txtDescription;
};

class UIFrameBundleOfferItem final : public engine::Behaviour {
public:
    void Initialize(DB_ShopBundleItem* _line);

    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtAmount;
};

class UIPopupOfferBundleContent final : public UIPopupOfferContent {
public:
    void Initialize(DB_ShopOffer* _offer) override;
    const std::vector<engine::Ref<UIFrameBundleOfferItem>>& SpawnedRewardItems() const { return spawnedRewardItems; }

    engine::Ref<engine::Transform> rewardContainer;

private:
    void CreateRewards();

    DB_ShopBundle* bundleEntity = nullptr;
    std::vector<engine::Ref<UIFrameBundleOfferItem>> spawnedRewardItems;
};

}  // namespace Vexa::Game::Components::Shop::BundleOffer::UI::Popup
