// The shop's templates the tables name: the shop page's cards (item, energy pack, premium card,
// bundle, gear chest) and category label, the special offer's list row, the timed offers' button,
// and the offer popup's contents with the bundle line frame. Each is built fresh under its parent, so a copy
// carries every component; the template object itself serves the lookups by name.
#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/screens/ScreenKit.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIButtonShopItemBundle.h"
#include "shop/ui/UIButtonSpecialItem.h"
#include "shop/ui/UILabelShopCategory.h"
#include "shop/ui/UIPopupOffer.h"
#include "shop/ui/UIPopupOfferContent.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIRewardedAdChecker.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using screens::Button;
using screens::Label;
using screens::Rect;
using Vexa::Game::Components::Shop::BundleOffer::UI::UIButtonOffer;
using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIFrameBundleOfferItem;
using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOfferBundleContent;
using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOfferSingleContent;
using Vexa::Game::UI::UIRewardedAdChecker;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBase;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemBundle;
using Vexa::Game::UI::Screens::Shop::UIButtonShopItemGearChest;
using Vexa::Game::UI::Screens::Shop::UILabelShopCategory;
using Vexa::Game::UI::Screens::Shop::UIShopBundleSubItem;
using UIButton = Vexa::UI::Core::Components::Button::UIButton;

constexpr glm::vec2 kCardSize{330, 100};

using Builder = GameObject* (*)(const std::string& name, Transform* parent);

Transform* Holder() {
    static engine::Ref<GameObject> holder;
    if (!holder) {
        holder = GameObject::Create("Shop Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

void RegisterShopTemplate(const std::string& path, Builder build) {
    const std::string name = path.substr(path.rfind('/') + 1);
    auto object = std::make_shared<engine::Ref<GameObject>>();
    engine::Resources::RegisterFactory<GameObject>(path, [build, name, object]() -> std::shared_ptr<GameObject> {
        if (!*object) *object = build(name, Holder());
        // The holder owns the template; the registry only points at it.
        return std::shared_ptr<GameObject>(std::shared_ptr<void>{}, object->get());
    });
    engine::Prefabs::Register(path, [build, name](Transform* parent) { return build(name, parent); });
}

engine::Image* Icon(const char* name, Transform* parent, glm::vec2 centre, glm::vec2 size) {
    auto* image = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The overlay that covers a rewarded-ad price while no ad is ready.
UIRewardedAdChecker* AdChecker(Transform* parent, UIButton* target, glm::vec2 centre, glm::vec2 size) {
    engine::RectTransform* rect = Rect("AdChecker", parent, centre, size);
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* checker = object->AddComponent<UIRewardedAdChecker>();
    engine::RectTransform* container = Rect("Container", rect, size * 0.5f, size);
    auto* shade = container->gameObject()->AddComponent<engine::Image>();
    shade->SetColor({0.f, 0.f, 0.f, 0.6f});
    shade->SetRaycastTarget(false);
    Label("Text", container, size * 0.5f, size, "Loading ad...", 24.f);
    checker->Container = container->gameObject();
    checker->SetTargetButton(target);
    return checker;
}

// A card root: the pressable button, the component T, its name, price and state lines and icons.
template <typename T>
T* CardRoot(const std::string& name, Transform* parent, GameObject*& object, glm::vec2 size = kCardSize) {
    UIButton* button = Button(name, parent, {0, 0}, size, "");
    object = button->gameObject();
    object->SetActive(false);  // wakes with its widgets set
    T* card = object->AddComponent<T>();
    card->button = button;
    card->imgItemIcon = Icon("ItemIcon", object->transform(), {30, 60}, {48, 48});
    card->txtName = Label("Name", object->transform(), {165, 75}, {320, 40}, "", 30.f);
    card->imgCurrencyIcon = Icon("CurrencyIcon", object->transform(), {60, 45}, {30, 30});
    card->txtPrice = Label("Price", object->transform(), {165, 45}, {320, 34}, "", 30.f);
    card->txtState = Label("State", object->transform(), {165, 16}, {320, 28}, "", 24.f);
    return card;
}

GameObject* BuildItemButton(const std::string& name, Transform* parent) {
    GameObject* object = nullptr;
    auto* card = CardRoot<UIButtonShopItemBase>(name, parent, object);
    card->adChecker = AdChecker(object->transform(), card->button.get(), kCardSize * 0.5f, kCardSize);
    object->SetActive(true);
    return object;
}

// A premium card's card: the item card with the running card's time left.
GameObject* BuildCardButton(const std::string& name, Transform* parent) {
    GameObject* object = BuildItemButton(name, parent);
    auto* card = object->GetComponent<UIButtonShopItemBase>();
    card->txtBoostRemainingTime = Label("BoostTime", object->transform(), {165, 95}, {320, 20}, "", 16.f);
    card->txtBoostRemainingTime->SetEnabled(false);
    return object;
}

GameObject* BuildBundleButton(const std::string& name, Transform* parent) {
    GameObject* object = nullptr;
    auto* card = CardRoot<UIButtonShopItemBundle>(name, parent, object);
    engine::RectTransform* badge = Rect("BestValue", object->transform(), {290, 90}, {80, 24});
    Label("Text", badge, {40, 12}, {80, 24}, "BEST", 20.f);
    card->bestValueContainer = badge->gameObject();
    // Four line widgets along the card's right edge, each an icon with its amount.
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* slot = Rect("SubItem" + std::to_string(i), object->transform(), {300, 80.f - 20.f * i}, {56, 18});
        auto* line = slot->gameObject()->AddComponent<UIShopBundleSubItem>();
        line->imgItemIcon = Icon("Icon", slot, {9, 9}, {18, 18});
        line->txtItemAmount = Label("Amount", slot, {37, 9}, {38, 18}, "", 14.f);
        slot->gameObject()->SetActive(false);
        card->items.emplace_back(line);
    }
    object->SetActive(true);
    return object;
}

// A chest's card, wider than the others: the chest and its lines on the left, the price and the
// info button on the right, the three ways to open it along the bottom.
GameObject* BuildGearChestButton(const std::string& name, Transform* parent) {
    constexpr glm::vec2 size{760, 200};
    GameObject* object = nullptr;
    auto* card = CardRoot<UIButtonShopItemGearChest>(name, parent, object, size);
    Transform* root = object->transform();
    const auto place = [](engine::Component* part, glm::vec2 centre, glm::vec2 extent) {
        auto* rect = static_cast<engine::RectTransform*>(part->transform());
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(extent);
    };
    place(card->imgItemIcon.get(), {70, 130}, {100, 100});
    place(card->txtName.get(), {330, 175}, {340, 40});
    place(card->imgCurrencyIcon.get(), {525, 170}, {30, 30});
    place(card->txtPrice.get(), {605, 170}, {130, 34});
    place(card->txtState.get(), {605, 130}, {130, 28});
    card->btnInfo = Button("ButtonInfo", root, {718, 165}, {56, 56}, "i");
    // The pity banner under the name, the contents line under it.
    engine::RectTransform* pity = Rect("PityBanner", root, {330, 140}, {340, 26});
    card->txtPity = Label("Text", pity, {170, 13}, {340, 26}, "", 20.f);
    card->txtDescription = Label("Description", root, {330, 110}, {340, 26}, "", 18.f);
    card->pityBannerContainer = pity->gameObject();
    // The footer, below the chest's lines so a press on the card itself stays the card's.
    const auto footer = [&](const char* container, const char* label, float x) {
        engine::RectTransform* rect = Rect(container, root, {x, 40}, {200, 56});
        UIButton* button = Button("Button", rect, {100, 28}, {200, 56}, label);
        return std::pair{rect->gameObject(), button};
    };
    auto [free, btnFree] = footer("FreeButton", "Free", 130);
    auto [rewarded, btnRewarded] = footer("RewardedButton", "Ad", 370);
    auto [purchase, btnPurchase] = footer("PurchaseButton", "", 620);
    card->freeButtonContainer = free;
    card->btnFree = btnFree;
    card->rewardedButtonContainer = rewarded;
    card->btnRewarded = btnRewarded;
    card->purchaseButtonContainer = purchase;
    card->btnPurchase = btnPurchase;
    card->txtPurchasePrice = Label("Price", btnPurchase->transform(), {100, 28}, {200, 56}, "", 30.f);
    // The ads left, beside the ad button.
    engine::RectTransform* badge = Rect("Badge", rewarded->transform(), {218, 28}, {30, 30});
    card->txtRewardedBadge = Label("Text", badge, {15, 15}, {30, 30}, "", 20.f);
    card->rewardedBadgeContainer = badge->gameObject();
    card->rewardedAdChecker = AdChecker(btnRewarded->transform(), btnRewarded, {100, 28}, {200, 56});
    object->SetActive(true);
    return object;
}

GameObject* BuildCategoryLabel(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {540, 0}, {1000, 50});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* label = object->AddComponent<UILabelShopCategory>();
    label->txtCategory = Label("Text", rect, {500, 25}, {1000, 50}, "", 40.f);
    object->SetActive(true);
    return object;
}

GameObject* BuildOfferButton(const std::string& name, Transform* parent) {
    UIButton* button = Button(name, parent, {110, 620}, {200, 110}, "");
    GameObject* object = button->gameObject();
    object->SetActive(false);
    auto* offer = object->AddComponent<UIButtonOffer>();
    Label("Title", object->transform(), {100, 70}, {200, 40}, "Offer", 30.f);
    offer->txtTime = Label("Time", object->transform(), {100, 15}, {200, 30}, "", 26.f);
    object->SetActive(true);
    return object;
}

// The offer popup's content area sits between its title and its price.
GameObject* BuildSingleContent(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {380, 80}, {760, 160});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* content = object->AddComponent<UIPopupOfferSingleContent>();
    content->imgOfferIcon = Icon("Icon", rect, {80, 80}, {120, 120});
    content->txtDescription = Label("Description", rect, {440, 80}, {600, 140}, "", 32.f);
    object->SetActive(true);
    return object;
}

GameObject* BuildBundleContent(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {380, 80}, {760, 160});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* content = object->AddComponent<UIPopupOfferBundleContent>();
    content->rewardContainer = Rect("Rewards", rect, {380, 80}, {760, 160});
    object->SetActive(true);
    return object;
}

GameObject* BuildBundleItemFrame(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {80, 80}, {150, 150});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* frame = object->AddComponent<UIFrameBundleOfferItem>();
    frame->imgIcon = Icon("Icon", rect, {75, 95}, {100, 100});
    frame->txtAmount = Label("Amount", rect, {75, 20}, {150, 36}, "", 30.f);
    object->SetActive(true);
    return object;
}

// A row of the special offer's list: two reward slots, and on the right the price on the head's
// face or under a lock on the others'.
GameObject* BuildSpecialItemButton(const std::string& name, Transform* parent) {
    using Vexa::Game::Components::Shop::SpecialOffer::UI::UIButtonSpecialItem;
    constexpr glm::vec2 size{760, 150};
    Transform* face = nullptr;
    auto* row = screens::FacedButton<UIButtonSpecialItem>(name, parent, {0, 0}, size, {0.22f, 0.3f, 0.45f, 1.f}, true, face);
    GameObject* object = row->gameObject();
    const auto slot = [&](const char* slotName, float x, engine::Ref<GameObject>& container, engine::Ref<engine::Image>& icon,
                          engine::Ref<engine::Text>& amount) {
        engine::RectTransform* rect = Rect(slotName, face, {x, 75}, {170, 140});
        container = rect->gameObject();
        icon = Icon("Icon", rect, {85, 90}, {80, 80});
        amount = Label("Amount", rect, {85, 25}, {170, 40}, "", 30.f);
    };
    slot("Slot1", 100, row->slot1Container, row->slot1Icon, row->slot1AmountText);
    slot("Slot2", 280, row->slot2Container, row->slot2Icon, row->slot2AmountText);
    engine::RectTransform* unlocked = Rect("Unlocked", face, {590, 75}, {300, 120});
    row->unlockedContent = unlocked->gameObject();
    row->txtPriceUnlocked = Label("Price", unlocked, {150, 60}, {300, 80}, "", 40.f);
    engine::RectTransform* locked = Rect("Locked", face, {590, 75}, {300, 120});
    row->lockedContent = locked->gameObject();
    Label("Lock", locked, {150, 95}, {300, 40}, "Locked", 28.f);
    row->txtPrice = Label("Price", locked, {150, 40}, {300, 60}, "", 34.f);
    locked->gameObject()->SetActive(false);
    object->SetActive(true);
    return object;
}

}  // namespace

void RegisterShopPrefabs() {
    RegisterShopTemplate("Prefabs/Shop/shop_item_button", &BuildItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_special_item_button", &BuildSpecialItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_energy_pack_button", &BuildItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_card_button", &BuildCardButton);
    RegisterShopTemplate("Prefabs/Shop/shop_bundle_button", &BuildBundleButton);
    RegisterShopTemplate("Prefabs/Shop/shop_gear_chest_button", &BuildGearChestButton);
    RegisterShopTemplate("Prefabs/Shop/shop_category_label", &BuildCategoryLabel);
    RegisterShopTemplate("Prefabs/Shop/offer_button", &BuildOfferButton);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_single_content", &BuildSingleContent);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_bundle_content", &BuildBundleContent);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_bundle_item", &BuildBundleItemFrame);
}

}  // namespace content
