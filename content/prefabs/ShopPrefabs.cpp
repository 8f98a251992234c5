// The shop's templates the tables name: the shop page's cards (item, energy pack, premium card,
// bundle, gear chest) and category label, the special offer's list row, the timed offers' button,
// and the offer popup's contents with the bundle line frame. Each is built fresh under its parent, so a copy
// carries every component; the template object itself serves the lookups by name.
#include <memory>
#include <string>

#include "content/prefabs/Prefabs.h"
#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoLookClips.h"
#include "content/screens/ScreenKit.h"
#include "platform/canvas/CanvasGroup.h"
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
// What a made copy gets beyond its template: its feedback players, which a template copy cannot
// carry (a player is not copied), built afresh on each copy the game makes.
using Decorator = void (*)(GameObject* made);

Transform* Holder() {
    static engine::Ref<GameObject> holder;
    if (!holder) {
        holder = GameObject::Create("Shop Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

void RegisterShopTemplate(const std::string& path, Builder build, Decorator decorate = nullptr) {
    const std::string name = path.substr(path.rfind('/') + 1);
    auto object = std::make_shared<engine::Ref<GameObject>>();
    engine::Resources::RegisterFactory<GameObject>(path, [build, name, object]() -> std::shared_ptr<GameObject> {
        if (!*object) *object = build(name, Holder());
        // The holder owns the template; the registry only points at it.
        return std::shared_ptr<GameObject>(std::shared_ptr<void>{}, object->get());
    });
    engine::Prefabs::Register(path, [build, decorate, name](Transform* parent) {
        GameObject* made = build(name, parent);
        if (made != nullptr && decorate != nullptr) decorate(made);
        return made;
    });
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

// The badge on a corner (a card's or a button's) while the item can be taken for free.
Vexa::UI::Core::Components::Alert::UIAlert* FreeBadge(Transform* root, glm::vec2 centre) {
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
    return badge;
}

// A tile of the shop's grids and lists: the name and a subtitle of up to two lines on top, the
// item's icon with the discount on its left and the paid purchases left on its right, the amount
// with the reward's icon under it, and the price button along the bottom; every text at a size a
// player reads in the window.
template <typename T>
T* ItemTile(const std::string& name, Transform* parent, GameObject*& object) {
    const glm::vec2 size = kCardSize;
    auto* card = CardButton<T>(name, parent, object, size, {0.17f, 0.23f, 0.37f, 1.f});
    Transform* root = object->transform();
    card->txtName = CentredLabel("Name", root, {size.x / 2, 246}, {size.x - 20, 36}, 26.f);
    card->txtName->SetBestFit(true, 24.f);
    card->txtSubTitle = CentredLabel("SubTitle", root, {size.x / 2, 198}, {size.x - 10, 58}, 24.f);
    card->txtSubTitle->SetWrap(true);
    engine::RectTransform* item = Rect("Item", root, {size.x / 2, 144}, {50, 50});
    card->itemIconContainer = item->gameObject();
    card->imgItemIcon = Icon("ItemIcon", item, {25, 25}, {50, 50});
    card->discountContainer =
        Plate("Discount", root, {58, 140}, {92, 40}, {0.86f, 0.2f, 0.22f, 1.f}, &card->txtDiscount, 26.f);
    card->discountContainer->SetActive(false);
    engine::RectTransform* limit = Rect("Limit", root, {size.x - 50, 140}, {84, 36});
    card->purchaseLimitContainer = limit->gameObject();
    card->txtPurchaseLimit = CentredLabel("Text", limit, {42, 18}, {84, 36}, 24.f);
    limit->gameObject()->SetActive(false);
    engine::RectTransform* amount = Rect("Amount", root, {size.x / 2, 88}, {size.x - 20, 44});
    card->amountContainer = amount->gameObject();
    card->imgAmountIcon = Icon("Icon", amount, {96, 22}, {38, 38});
    engine::Text* amountText = Label("Text", amount, {205, 22}, {170, 44}, "", 34.f);
    amountText->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->txtAmount = amountText;
    amount->gameObject()->SetActive(false);
    PriceParts(card, root, {size.x / 2, 36}, {size.x - 40, 54});
    card->alert = FreeBadge(root, {size.x - 14, size.y - 14});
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
    // "Remaining Time:29d 23h 59m 59s" in two lines.
    card->txtBoostRemainingTime =
        CentredLabel("BoostTime", object->transform(), {kCardSize.x / 2, 90}, {kCardSize.x - 20, 58}, 24.f);
    card->txtBoostRemainingTime->SetWrap(true);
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
    engine::Text* subtitle = Label("SubTitle", root, {290, 200}, {540, 30}, "", 24.f);
    subtitle->SetAlignment(engine::TextAlignment::MiddleLeft);
    card->txtSubTitle = subtitle;
    card->bestValueContainer =
        Plate("BestValue", root, {660, 236}, {170, 38}, {0.8f, 0.38f, 0.05f, 1.f}, nullptr, 24.f, "BEST VALUE");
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
    card->alert = FreeBadge(root, {size.x - 14, size.y - 14});
    object->SetActive(true);
    return object;
}

// A badge on a corner: a round plate with the count on it.
engine::Text* CornerBadge(Transform* parent, glm::vec2 centre, engine::Ref<GameObject>& container) {
    engine::Ref<engine::Text> text;
    container = Plate("Badge", parent, centre, {34, 34}, {0.86f, 0.2f, 0.22f, 1.f}, &text, 24.f);
    return text.get();
}

// A chest's card, wider than the others: the chest on its sunburst on the left; its name, the
// pity banner and the contents line beside it, the info button in the corner and the three ways
// to open it along the bottom, each on its own button (the free one with its badge, the ad one
// with the ads left, the purchase one with the keys or the price beside their currency). Every
// line shrinks to fit its box.
GameObject* BuildGearChestButton(const std::string& name, Transform* parent) {
    constexpr glm::vec2 size{760, 200};
    GameObject* object = nullptr;
    auto* card = CardButton<UIButtonShopItemGearChest>(name, parent, object, size, {0.16f, 0.42f, 0.78f, 1.f});
    Transform* root = object->transform();
    const auto fitted = [](engine::Text* text, engine::TextAlignment alignment) {
        text->SetAlignment(alignment);
        text->SetBestFit(true, kChestTextSmallest);
        return text;
    };
    engine::RectTransform* area = Rect("ChestArea", root, {85, 125}, {140, 140});
    card->chestAreaContainer = area->gameObject();
    card->imgSunburst = Icon("Sunburst", area, {70, 70}, {140, 140});
    card->imgSunburst->SetSprite(screens::UISprite("shop_chest_sunburst"));
    card->imgSunburst->SetColor({1.f, 1.f, 1.f, 0.55f});
    card->imgChest = Icon("Chest", area, {70, 70}, {104, 104});
    card->txtName = fitted(Label("Name", root, {415, 176}, {490, 40}, "", 30.f), engine::TextAlignment::MiddleLeft);
    card->btnInfo = Button("ButtonInfo", root, {718, 165}, {56, 56}, "i");
    // The pity banner under the name, on its own strip; the contents line under it.
    engine::RectTransform* pity = Rect("PityBanner", root, {415, 140}, {490, 28});
    auto* strip = pity->gameObject()->AddComponent<engine::Image>();
    strip->SetColor({0.f, 0.f, 0.f, 0.3f});
    strip->SetRaycastTarget(false);
    card->txtPity = fitted(Label("Text", pity, {245, 14}, {480, 28}, "", 24.f), engine::TextAlignment::MiddleCenter);
    card->pityBannerContainer = pity->gameObject();
    card->txtDescription =
        fitted(Label("Description", root, {430, 106}, {520, 28}, "", 24.f), engine::TextAlignment::MiddleLeft);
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
    card->freeAlert = FreeBadge(free->transform(), {194, 50});
    // The currency's icon left of the keys or the price, so it never covers the figures.
    card->imgPurchaseCurrency = Icon("CurrencyIcon", btnPurchase->transform(), {34, 28}, {40, 40});
    card->txtPurchasePrice = CentredLabel("Price", btnPurchase->transform(), {118, 28}, {140, 56}, 30.f);
    // The ads left, on the ad button's corner.
    card->txtRewardedBadge = CornerBadge(rewarded->transform(), {194, 50}, card->rewardedBadgeContainer);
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

// A fade of the group over a quarter second: the offer popup's content coming in or going.
Qd::Zelvo::Runtime::ZelvoPlayer* Fade(const std::string& name, Transform* parent, engine::CanvasGroup* group,
                                      float from, float to) {
    constexpr float kSeconds = 0.25f;
    auto* player = GameObject::Create(name, parent)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(kSeconds);
    auto& clip =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipCanvasGroupAlpha>(*player, 0.f, kSeconds, "Fade");
    clip.Targets().AddTarget(group);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Alpha(), from, to);
    return player;
}

// Hidden until its offer starts: it pops in then, and a press punches it (AddOfferButtonFeedbacks).
GameObject* BuildOfferButton(const std::string& name, Transform* parent) {
    Transform* face = nullptr;
    auto* button =
        screens::FacedButton<UIButton>(name, parent, {110, 55}, {200, 110}, {0.16f, 0.42f, 0.78f, 1.f}, false, face);
    GameObject* object = button->gameObject();
    auto* offer = object->AddComponent<UIButtonOffer>();
    Label("Title", face, {100, 75}, {200, 40}, "Offer", 30.f)->SetAlignment(engine::TextAlignment::MiddleCenter);
    // The time left on a dark strip along the bottom.
    engine::RectTransform* time = Rect("TimeContainer", face, {100, 25}, {190, 36});
    time->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.45f});
    time->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    offer->timeContainer = time->gameObject();
    offer->txtTime = Label("Time", time, {95, 18}, {190, 36}, "", 26.f);
    offer->txtTime->SetAlignment(engine::TextAlignment::MiddleCenter);
    object->SetActive(true);
    return object;
}

void AddOfferButtonFeedbacks(GameObject* made) {
    auto* button = made->GetComponent<UIButton>();
    GameObject* face = button != nullptr ? button->Container.get() : nullptr;
    if (face == nullptr) return;
    // The button hooks its players when it is enabled: off, and on again with them.
    button->SetEnabled(false);
    button->FbShow = ScalePop("FbShow", made->transform(), face->transform(), 0.f, 1.f, 0.25f);
    button->FbHide = ScalePop("FbHide", made->transform(), face->transform(), 1.f, 0.f, 0.25f);
    button->FbClick = screens::BuildClickPunch(face->transform());
    button->SetEnabled(true);
}

// The offer popup's content area sits between its title and its price.
// The content's own Container, hidden until the popup shows it.
engine::Transform* ContentContainer(Vexa::UI::Core::Components::Element::UIElement* content,
                                    engine::RectTransform* rect) {
    engine::RectTransform* container = screens::Stretch("Container", rect);
    container->gameObject()->SetActive(false);
    content->Container = container->gameObject();
    container->gameObject()->AddComponent<engine::CanvasGroup>();
    return container;
}

// The content fades in after the popup is up, and out with it.
void AddContentFeedbacks(GameObject* made) {
    auto* content = made->GetComponent<Vexa::UI::Core::Components::Element::UIElement>();
    GameObject* container = content != nullptr ? content->Container.get() : nullptr;
    auto* group = container != nullptr ? container->GetComponent<engine::CanvasGroup>() : nullptr;
    if (group == nullptr) return;
    content->SetEnabled(false);
    content->FbShow = Fade("FbShow", made->transform(), group, 0.f, 1.f);
    content->FbHide = Fade("FbHide", made->transform(), group, 1.f, 0.f);
    content->SetEnabled(true);
}

GameObject* BuildSingleContent(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {380, 80}, {760, 160});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* content = object->AddComponent<UIPopupOfferSingleContent>();
    engine::Transform* c = ContentContainer(content, rect);
    content->imgOfferIcon = Icon("Icon", c, {80, 80}, {120, 120});
    content->txtDescription = Label("Description", c, {440, 80}, {600, 140}, "", 32.f);
    object->SetActive(true);
    return object;
}

GameObject* BuildBundleContent(const std::string& name, Transform* parent) {
    engine::RectTransform* rect = Rect(name, parent, {380, 80}, {760, 160});
    GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* content = object->AddComponent<UIPopupOfferBundleContent>();
    content->rewardContainer = Rect("Rewards", ContentContainer(content, rect), {380, 80}, {760, 160});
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
        amount->SetAlignment(engine::TextAlignment::MiddleCenter);
    };
    slot("Slot1", 100, row->slot1Container, row->slot1Icon, row->slot1AmountText);
    slot("Slot2", 280, row->slot2Container, row->slot2Icon, row->slot2AmountText);
    // The head's price on a green buy button; the others' under a lock.
    engine::RectTransform* unlocked = Rect("Unlocked", face, {590, 75}, {300, 120});
    row->unlockedContent = unlocked->gameObject();
    auto* buy = unlocked->gameObject()->AddComponent<engine::Image>();
    buy->SetColor({0.18f, 0.55f, 0.27f, 1.f});
    buy->SetRaycastTarget(false);
    row->txtPriceUnlocked = Label("Price", unlocked, {150, 60}, {300, 80}, "", 40.f);
    row->txtPriceUnlocked->SetAlignment(engine::TextAlignment::MiddleCenter);
    engine::RectTransform* locked = Rect("Locked", face, {590, 75}, {300, 120});
    row->lockedContent = locked->gameObject();
    Icon("LockIcon", locked, {70, 95}, {34, 34})->SetSprite(screens::UISprite("icon_lock"));
    Label("Lock", locked, {170, 95}, {160, 40}, "Locked", 28.f)->SetAlignment(engine::TextAlignment::MiddleLeft);
    row->txtPrice = Label("Price", locked, {150, 40}, {300, 60}, "", 34.f);
    row->txtPrice->SetAlignment(engine::TextAlignment::MiddleCenter);
    locked->gameObject()->SetActive(false);
    object->SetActive(true);
    return object;
}

}  // namespace

Qd::Zelvo::Runtime::ZelvoPlayer* ScalePop(const std::string& name, Transform* parent, Transform* target, float from,
                                          float to, float seconds) {
    auto* player = GameObject::Create(name, parent)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(seconds);
    auto& clip = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipScale>(*player, 0.f, seconds, "Scale");
    clip.Targets().AddTarget(target);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Scale(), glm::vec3(from), glm::vec3(to));
    return player;
}

Qd::Zelvo::Runtime::ZelvoPlayer* PositionShift(const std::string& name, const std::string& clipName, Transform* parent,
                                               Transform* target, const glm::vec3& from, const glm::vec3& to,
                                               float seconds) {
    auto* player = GameObject::Create(name, parent)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    player->SetTimelineDuration(seconds);
    auto& clip =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, seconds, clipName);
    clip.Targets().AddTarget(target);
    clip.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::Self);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Position(), from, to);
    return player;
}

void RegisterShopPrefabs() {
    RegisterShopTemplate("Prefabs/Shop/shop_item_button", &BuildItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_special_item_button", &BuildSpecialItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_energy_pack_button", &BuildItemButton);
    RegisterShopTemplate("Prefabs/Shop/shop_card_button", &BuildCardButton);
    RegisterShopTemplate("Prefabs/Shop/shop_bundle_button", &BuildBundleButton);
    RegisterShopTemplate("Prefabs/Shop/shop_gear_chest_button", &BuildGearChestButton);
    RegisterShopTemplate("Prefabs/Shop/shop_category_label", &BuildCategoryLabel);
    RegisterShopTemplate("Prefabs/Shop/offer_button", &BuildOfferButton, &AddOfferButtonFeedbacks);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_single_content", &BuildSingleContent, &AddContentFeedbacks);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_bundle_content", &BuildBundleContent, &AddContentFeedbacks);
    RegisterShopTemplate("Prefabs/Shop/offer_popup_bundle_item", &BuildBundleItemFrame);
}

}  // namespace content
