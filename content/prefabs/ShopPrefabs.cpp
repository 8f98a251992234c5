// The shop's templates the tables name: the shop page's cards (item, energy pack, premium card,
// bundle, gear chest) and category label, the special offer's list row, the timed offers' button,
// and the offer popup's contents with the bundle line frame. Each is built fresh under its parent, so a copy
// carries every component; the template object itself serves the lookups by name.
#include <memory>
#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/screens/ScreenKit.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Sprite.h"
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
#include "ui/framework/UIElementKinds.h"
#include "ui/framework/UIRewardedAdChecker.h"
#include "ui/framework/UISlider.h"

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

// A tile of the shop's grids (the shop page lays its grids' cells at this size), and a bundle's
// wide card.
constexpr glm::vec2 kCardSize{330, 270};
constexpr glm::vec2 kBundleCardSize{760, 270};
// The smallest size a chest card's line shrinks to, so the longest lines still fit their boxes.
constexpr float kChestTextSmallest = 14.f;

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

// A card root: the pressable button with its face colour and the component T.
template <typename T>
T* CardButton(const std::string& name, Transform* parent, GameObject*& object, glm::vec2 size, glm::vec4 face) {
    UIButton* button = Button(name, parent, {0, 0}, size, "");
    object = button->gameObject();
    object->SetActive(false);  // wakes with its widgets set
    object->GetComponent<engine::Image>()->SetColor(face);
    T* card = object->AddComponent<T>();
    card->button = button;
    return card;
}

engine::Text* CentredLabel(const char* name, Transform* parent, glm::vec2 centre, glm::vec2 size, float fontSize) {
    engine::Text* text = Label(name, parent, centre, size, "", fontSize);
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    return text;
}

// A coloured plate with a centred text on it, built shown.
GameObject* Plate(const char* name, Transform* parent, glm::vec2 centre, glm::vec2 size, glm::vec4 colour,
                  engine::Ref<engine::Text>* text, float fontSize, const char* fixed = "") {
    engine::RectTransform* rect = Rect(name, parent, centre, size);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    engine::Text* label = CentredLabel("Text", rect, size * 0.5f, size, fontSize);
    label->SetText(fixed);
    if (text != nullptr) *text = label;
    return rect->gameObject();
}

// The price button along a card's bottom: its face, the price area (the currency's icon left of
// the price, so the icon never covers the figures) and the free area, one shown at a time; and the
// refill countdown with its bar in the same place while the item is sold out.
void PriceParts(UIButtonShopItemBase* card, Transform* root, glm::vec2 centre, glm::vec2 size) {
    engine::RectTransform* face = Rect("PriceButton", root, centre, size);
    auto* faceImage = face->gameObject()->AddComponent<engine::Image>();
    faceImage->SetColor({0.2f, 0.62f, 0.3f, 1.f});
    faceImage->SetRaycastTarget(false);
    card->priceButton = face->gameObject();
    engine::RectTransform* price = Rect("Price", root, centre, size);
    card->priceContainer = price->gameObject();
    const float iconSide = size.y - 16.f;
    card->imgCurrencyIcon = Icon("CurrencyIcon", price, {12.f + iconSide / 2.f, size.y / 2.f}, {iconSide, iconSide});
    const float textLeft = 16.f + iconSide;
    card->txtPrice = CentredLabel("Text", price, {(textLeft + size.x - 8.f) / 2.f, size.y / 2.f},
                                  {size.x - 8.f - textLeft, size.y}, size.y * 0.6f);
    card->freeContainer = Plate("Free", root, centre, size, {0.75f, 0.42f, 0.04f, 1.f}, nullptr, size.y * 0.6f, "FREE");
    card->freeContainer->SetActive(false);
    engine::RectTransform* time = Rect("Time", root, centre, size);
    auto* slider = screens::Slider("Bar", time, size * 0.5f, size);
    slider->GetComponent<engine::Image>()->SetColor({0.12f, 0.14f, 0.2f, 1.f});
    slider->fillRect()->GetComponent<engine::Image>()->SetColor({0.3f, 0.36f, 0.5f, 1.f});
    card->timeSlider = slider;
    card->txtTime = CentredLabel("Text", time, size * 0.5f, size, size.y * 0.5f);
    card->timeContainer = time->gameObject();
    time->gameObject()->SetActive(false);
}

// The badge's red dot, a plain sprite by name.
const engine::Sprite* AlertDotSprite() {
    constexpr const char* path = "Sprites/UI/icon_alert";
    if (const engine::Sprite* sprite = engine::Resources::Load<engine::Sprite>(path)) return sprite;
    engine::Resources::RegisterFactory<engine::Sprite>(path, [] {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "icon_alert";
        sprite->rect = engine::Rect(0.f, 0.f, 64.f, 64.f);
        return sprite;
    });
    return engine::Resources::Load<engine::Sprite>(path);
}

// The badge in a card's top-right corner while the item can be taken for free.
void FreeBadge(UIButtonShopItemBase* card, Transform* root, glm::vec2 centre) {
    using Vexa::UI::Core::Components::Alert::UIAlert;
    engine::RectTransform* rect = Rect("Alert", root, centre, {36, 36});
    rect->gameObject()->SetActive(false);
    auto* badge = rect->gameObject()->AddComponent<UIAlert>();
    engine::RectTransform* dot = Rect("Container", rect, {18, 18}, {36, 36});
    auto* image = dot->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(AlertDotSprite());
    image->SetRaycastTarget(false);
    dot->gameObject()->SetActive(false);
    badge->Container = dot->gameObject();
    rect->gameObject()->SetActive(true);
    card->alert = badge;
}

// A tile of the shop's grids and lists: the name and subtitle on top, the item's icon with the
// discount on its left and the paid purchases left on its right, the amount with the reward's
// icon under it, and the price button along the bottom.
template <typename T>
T* ItemTile(const std::string& name, Transform* parent, GameObject*& object) {
    const glm::vec2 size = kCardSize;
    auto* card = CardButton<T>(name, parent, object, size, {0.17f, 0.23f, 0.37f, 1.f});
    Transform* root = object->transform();
    card->txtName = CentredLabel("Name", root, {size.x / 2, 242}, {size.x - 20, 40}, 26.f);
    card->txtSubTitle = CentredLabel("SubTitle", root, {size.x / 2, 206}, {size.x - 10, 24}, 16.f);
    card->txtSubTitle->SetBestFit(true, 11.f);  // the longest subtitles are a little wider than the tile
    engine::RectTransform* item = Rect("Item", root, {size.x / 2, 152}, {80, 80});
    card->itemIconContainer = item->gameObject();
    card->imgItemIcon = Icon("ItemIcon", item, {40, 40}, {80, 80});
    card->discountContainer =
        Plate("Discount", root, {58, 170}, {92, 40}, {0.86f, 0.2f, 0.22f, 1.f}, &card->txtDiscount, 26.f);
    card->discountContainer->SetActive(false);
    engine::RectTransform* limit = Rect("Limit", root, {size.x - 50, 170}, {84, 36});
    card->purchaseLimitContainer = limit->gameObject();
    card->txtPurchaseLimit = CentredLabel("Text", limit, {42, 18}, {84, 36}, 24.f);
    limit->gameObject()->SetActive(false);
    engine::RectTransform* amount = Rect("Amount", root, {size.x / 2, 92}, {size.x - 20, 44});
    card->amountContainer = amount->gameObject();
    card->imgAmountIcon = Icon("Icon", amount, {96, 22}, {38, 38});
    engine::Text* amountText = Label("Text", amount, {205, 22}, {170, 44}, "", 34.f);
    amountText->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->txtAmount = amountText;
    amount->gameObject()->SetActive(false);
    PriceParts(card, root, {size.x / 2, 36}, {size.x - 40, 54});
    FreeBadge(card, root, {size.x - 14, size.y - 14});
    return card;
}

GameObject* BuildItemButton(const std::string& name, Transform* parent) {
    GameObject* object = nullptr;
    auto* card = ItemTile<UIButtonShopItemBase>(name, parent, object);
    card->adChecker = AdChecker(object->transform(), card->button.get(), kCardSize * 0.5f, kCardSize);
    object->SetActive(true);
    return object;
}

// A premium card's card: the item tile with the running card's time left where an amount would be.
GameObject* BuildCardButton(const std::string& name, Transform* parent) {
    GameObject* object = BuildItemButton(name, parent);
    auto* card = object->GetComponent<UIButtonShopItemBase>();
    card->txtBoostRemainingTime =
        CentredLabel("BoostTime", object->transform(), {kCardSize.x / 2, 92}, {kCardSize.x - 20, 30}, 18.f);
    card->txtBoostRemainingTime->SetBestFit(true, 12.f);  // "Remaining Time:29d 23h 59m 59s" is near its width
    card->txtBoostRemainingTime->SetEnabled(false);
    return object;
}

// A bundle's card, as wide as a list: the name, subtitle and best-value ribbon on top, the
// bundle's lines in a row below them (each line's icon over its amount), and on the right the
// discount, the paid purchases left and the price button.
GameObject* BuildBundleButton(const std::string& name, Transform* parent) {
    constexpr glm::vec2 size = kBundleCardSize;
    GameObject* object = nullptr;
    auto* card = CardButton<UIButtonShopItemBundle>(name, parent, object, size, {0.22f, 0.2f, 0.4f, 1.f});
    Transform* root = object->transform();
    engine::Text* title = Label("Name", root, {290, 236}, {540, 44}, "", 32.f);
    title->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->txtName = title;
    engine::Text* subtitle = Label("SubTitle", root, {290, 200}, {540, 24}, "", 18.f);
    subtitle->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->txtSubTitle = subtitle;
    card->bestValueContainer =
        Plate("BestValue", root, {660, 236}, {170, 38}, {0.8f, 0.38f, 0.05f, 1.f}, nullptr, 22.f, "BEST VALUE");
    // Four line widgets across the card's middle, each an icon over its amount.
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* slot =
            Rect("SubItem" + std::to_string(i), root, {85.f + 140.f * static_cast<float>(i), 110}, {130, 130});
        auto* back = slot->gameObject()->AddComponent<engine::Image>();
        back->SetColor({0.f, 0.f, 0.f, 0.25f});
        back->SetRaycastTarget(false);
        auto* line = slot->gameObject()->AddComponent<UIShopBundleSubItem>();
        line->imgItemIcon = Icon("Icon", slot, {65, 80}, {64, 64});
        line->txtItemAmount = CentredLabel("Amount", slot, {65, 24}, {126, 36}, 28.f);
        slot->gameObject()->SetActive(false);
        card->items.emplace_back(line);
    }
    card->discountContainer =
        Plate("Discount", root, {660, 168}, {110, 44}, {0.86f, 0.2f, 0.22f, 1.f}, &card->txtDiscount, 28.f);
    card->discountContainer->SetActive(false);
    engine::RectTransform* limit = Rect("Limit", root, {660, 118}, {150, 36});
    card->purchaseLimitContainer = limit->gameObject();
    card->txtPurchaseLimit = CentredLabel("Text", limit, {75, 18}, {150, 36}, 24.f);
    limit->gameObject()->SetActive(false);
    PriceParts(card, root, {660, 56}, {170, 64});
    FreeBadge(card, root, {size.x - 14, size.y - 14});
    object->SetActive(true);
    return object;
}

// The chest card's root: its name, price and state lines and icons, placed by the chest card.
template <typename T>
T* CardRoot(const std::string& name, Transform* parent, GameObject*& object, glm::vec2 size) {
    T* card = CardButton<T>(name, parent, object, size, {0.16f, 0.42f, 0.78f, 1.f});
    card->imgItemIcon = Icon("ItemIcon", object->transform(), {30, 60}, {48, 48});
    card->txtName = Label("Name", object->transform(), {165, 75}, {320, 40}, "", 30.f);
    card->imgCurrencyIcon = Icon("CurrencyIcon", object->transform(), {60, 45}, {30, 30});
    card->txtPrice = Label("Price", object->transform(), {165, 45}, {320, 34}, "", 30.f);
    card->txtState = Label("State", object->transform(), {165, 16}, {320, 28}, "", 24.f);
    return card;
}

// A chest's card, wider than the others: the chest on the left; its name with the price and the
// pity banner with the state beside it, the contents line across under them, the info button in
// the corner and the three ways to open it along the bottom. Every line shrinks to fit its box.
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
    const auto fitted = [](engine::Text* text, float fontSize, engine::TextAlignment alignment) {
        text->SetFontSize(fontSize);
        text->SetAlignment(alignment);
        text->SetBestFit(true, kChestTextSmallest);
        return text;
    };
    place(card->imgItemIcon.get(), {85, 125}, {110, 110});
    place(card->txtName.get(), {335, 176}, {330, 40});
    fitted(card->txtName.get(), 30.f, engine::TextAlignment::MiddleLeft);
    place(card->imgCurrencyIcon.get(), {525, 176}, {30, 30});
    place(card->txtPrice.get(), {605, 176}, {150, 34});
    fitted(card->txtPrice.get(), 24.f, engine::TextAlignment::MiddleLeft);
    place(card->txtState.get(), {605, 140}, {150, 28});
    fitted(card->txtState.get(), 22.f, engine::TextAlignment::MiddleLeft);
    card->btnInfo = Button("ButtonInfo", root, {718, 165}, {56, 56}, "i");
    // The pity banner under the name, on its own strip; the contents line under both columns.
    engine::RectTransform* pity = Rect("PityBanner", root, {335, 140}, {330, 28});
    auto* strip = pity->gameObject()->AddComponent<engine::Image>();
    strip->SetColor({0.f, 0.f, 0.f, 0.3f});
    strip->SetRaycastTarget(false);
    card->txtPity =
        fitted(Label("Text", pity, {165, 14}, {320, 28}, "", 20.f), 20.f, engine::TextAlignment::MiddleCenter);
    card->txtDescription =
        fitted(Label("Description", root, {430, 106}, {520, 28}, "", 20.f), 20.f, engine::TextAlignment::MiddleLeft);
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
    card->txtPurchasePrice = CentredLabel("Price", btnPurchase->transform(), {100, 28}, {190, 56}, 30.f);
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
    auto* row =
        screens::FacedButton<UIButtonSpecialItem>(name, parent, {0, 0}, size, {0.22f, 0.3f, 0.45f, 1.f}, true, face);
    GameObject* object = row->gameObject();
    const auto slot = [&](const char* slotName, float x, engine::Ref<GameObject>& container,
                          engine::Ref<engine::Image>& icon, engine::Ref<engine::Text>& amount) {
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
