// The shop's layouts: the shop page's sections and cards, the purchase overlay, the chest
// rewards summary, the timed-offer popup and buttons, the special, era and fixed-offer popups
// with their hub buttons, and the shop's managers in their scenes.
#include "content/screens/ShopScreens.h"

#include <fmt/format.h>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "content/screens/FlyToButtons.h"
#include "platform/canvas/LayoutElement.h"
#include "content/screens/GearPage.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "content/screens/ScreenKit.h"
#include "data/gear/DB_GearChest.h"
#include "data/shop/DB_InAppPurchaseCatalog.h"
#include "data/shop/DB_Shop.h"
#include "data/shop/DB_ShopItem.h"
#include "data/shop/DB_ShopOffer.h"
#include "game/meta/gear/GearChestShop.h"
#include "game/meta/rewards/RewardManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/input/FingerDown.h"
#include "platform/sdk/Store.h"
#include "shop/OfferPopupManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopOfferManager.h"
#include "shop/ui/UIButtonShopItem.h"
#include "shop/ui/UIEnergyPackList.h"
#include "shop/ui/UIButtonEnergyPackSimple.h"
#include "shop/ui/UIScreenOutOfEnergy.h"
#include "shop/ui/UIPopUpFixedOffers.h"
#include "shop/ui/UIPopUpGearChestInfo.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIGearChestInfoSection.h"
#include "shop/ui/UIGearChestRewardList.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Object.h"
#include "shop/ui/SpecialOfferButton.h"
#include "shop/ui/UIPopUpSpecialOffer.h"
#include "shop/ui/UIPopupOffer.h"
#include "shop/ui/UIScreenInAppMessages.h"
#include "shop/ui/UIShopContentController.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UISlider.h"
#include "ui/framework/widgets/ScrollHelper.h"
#include "ui/framework/widgets/UIPaginationButton.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/framework/layout/UILayoutGroupHorizontal.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/flow/screens/UIScreenMain.h"
#include "ui/pages/stages/UIPageShop.h"
#include "ui/pages/stages/UIPageStages.h"
#include "ui/pages/stages/UIPopupUpgrade.h"

namespace content::screens {

using engine::GameObject;
using engine::RectTransform;
using Vexa::Game::Components::Shop::BundleOffer::UI::UIOfferButtonController;
using Vexa::Game::Components::Shop::BundleOffer::UI::Popup::UIPopupOffer;
using Vexa::Game::Components::Shop::SpecialOffer::UI::UIPopUpSpecialOffer;
using Vexa::Game::Managers::OfferPopup::OfferPopupManager;
using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardList;
using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardSlot;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;
using Vexa::Game::UI::Screens::InAppMessages::UIScreenInAppMessages;
using Vexa::Game::UI::Screens::Shop::UIEnergyPackList;
using Vexa::Game::UI::Screens::Shop::UIShopContentController;
namespace Offers = Vexa::Game::UI::Popups::Offers;
namespace SpecialOffer = Vexa::Game::Components::Shop::SpecialOffer;

namespace {

// Returns the label it was given, so a label can be built, centred and stored in a field in one
// expression.
engine::Text* Centred(engine::Text* label) {
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    return label;
}

// A price struck through: a red line under the label, across its middle.
engine::Text* StruckPrice(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                          float fontSize) {
    // The line is created before the label and so lies behind its text. It covers 60 percent of
    // the label's width: 180 pixels for a label 300 wide.
    Icon(name + "Strike", parent, centre, {size.x * 0.6f, 5.f})->SetColor({0.95f, 0.3f, 0.3f, 1.f});
    return Centred(Label(name, parent, centre, size, "", fontSize));
}

// The discount's percent on a red badge; badge is set to the badge's object.
engine::Text* DiscountBadge(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                            float fontSize, engine::GameObject** badge = nullptr) {
    // The red back and the percent are siblings, not parent and child. Hiding the back leaves the
    // text showing, so a caller that hides the discount has to deal with both or put them in a
    // common container.
    engine::Image* back = Icon(name + "Badge", parent, centre, size);
    back->SetColor({0.82f, 0.16f, 0.2f, 1.f});
    // The back's object is handed out on request; callers that hide the discount through a
    // container leave the argument out.
    if (badge != nullptr) *badge = back->gameObject();
    return Centred(Label(name, parent, centre, size, "", fontSize));
}

// A popup that sells one fixed offer: its item's name, and its price button "ButtonPurchase" low
// on the panel.
template <typename T>
T* FixedOfferPopup(engine::Transform* canvas, const std::string& name, const std::string& title, const char* item,
                   const char* source, bool hideOnPurchased, glm::vec2 size = {900, 900}) {
    // Returns the popup with its root still inactive, so the caller can fill in what is particular
    // to it. The caller then has to activate it, as BuildFixedOfferPopups does for its four
    // popups.
    ElementRoot root = MakeElementRoot(name, canvas, true);
    auto* popup = root.object->AddComponent<T>();
    engine::Transform* panel = PopupPanel(popup, root, title, size);
    // The item string does two jobs: it looks up the shop row here, and it is the text shown on
    // the panel below. Renaming the row therefore changes both.
    popup->offer.shopItem = DB_ShopItem::GetEntity(item);
    // The watched list starts with the item on sale. A popup that sells a second item adds it
    // afterwards, as the VIP one does.
    popup->offer.watchedItems = {popup->offer.shopItem};
    popup->offer.source = source;
    popup->offer.hideOnPurchased = hideOnPurchased;
    // The name hangs 240 below the panel's top: at 660 on a 900-high panel, at 860 on an 1100-high
    // one. The x of 450 assumes a panel 900 wide, which the callers here keep to.
    Centred(Label("Item", panel, {450, size.y - 240}, {760, 80}, item, 48.f));
    auto* buy = Button("ButtonPurchase", panel, {450, 220}, {520, 150}, "");
    buy->GetComponent<engine::Image>()->SetColor({0.18f, 0.62f, 0.3f, 1.f});
    popup->offer.priceButton = buy;
    // The price is a separate label at the middle of the 520x150 button, so the offer can hold it
    // as priceText. The button's own label stays empty.
    popup->offer.priceText = Centred(Label("Price", buy->transform(), {260, 75}, {500, 100}, "", 48.f));
    return popup;
}

// A row of reward slots "Slot1".."SlotN", each an icon over its amount.
template <std::size_t N>
void OfferSlots(engine::Transform* panel, Offers::OfferSlot (&slots)[N], float y) {
    // The slots share the 800 pixels between 50 and 850. Two slots give a step of 400, centres at
    // 250 and 650 and a width of 380; four give a step of 200, centres from 150 to 750 and a width
    // of 180. N comes from the array, so resizing the array lays the row out again.
    const float step = 800.f / static_cast<float>(N);
    for (std::size_t i = 0; i < N; ++i) {
        engine::RectTransform* slot = Rect("Slot" + std::to_string(i + 1), panel,
                                           {50.f + step * (static_cast<float>(i) + 0.5f), y}, {step - 20.f, 200});
        // Positions inside a slot count from the slot's own lower-left corner, so half the slot's
        // width is its middle. The icon spans 70 to 190 in height and the amount 5 to 55.
        slots[i].image = Icon("Icon", slot, {(step - 20.f) / 2.f, 130}, {120, 120});
        slots[i].amount = Centred(Label("Amount", slot, {(step - 20.f) / 2.f, 30}, {step - 20.f, 50}, "", 36.f));
    }
}

// The time left of an entitlement, "Remaining" with its text, shown while it runs.
void RemainingBlock(engine::Transform* panel, float y, engine::Ref<engine::GameObject>& container,
                    engine::Ref<engine::Text>& text) {
    // The rect and its text go out through the two references, so popups of different types can
    // use the same block. It starts hidden, and showing it is left to the popup.
    engine::RectTransform* rect = Rect("Remaining", panel, {450, y}, {800, 60});
    container = rect->gameObject();
    text = Centred(Label("Text", rect, {400, 30}, {800, 60}, "", 36.f));
    rect->gameObject()->SetActive(false);
}

// A hub button of type T on the stages page: its face holds the label, so a hidden one shows
// nothing and takes no press.
template <typename T>
T* HubButton(engine::Transform* parent, const std::string& name, glm::vec2 centre, const std::string& label) {
    // FacedButton sets this to the button's face, which is where the label has to go.
    engine::Transform* face = nullptr;
    // The button is built in the hidden state, with its face inactive.
    auto* button = FacedButton<T>(name, parent, centre, {200, 100}, {0.72f, 0.38f, 0.06f, 1.f}, false, face);
    Centred(Label("Label", face, {100, 50}, {190, 100}, label, 36.f));
    // The button's own object is made active although its face stays hidden. The component on it
    // is then live, and the face can be brought out later without activating the object.
    button->gameObject()->SetActive(true);
    return button;
}

// The special offer's hub button, below the prestige button where the stages page has room: a
// dimming overlay while the offer rules refuse it and the cooldown left beneath its label.
SpecialOffer::UI::SpecialOfferButton* SpecialOfferHubButton(engine::Transform* parent) {
    auto* button = Button("ButtonSpecialOffer", parent, {960, 560}, {200, 100}, "Special Offer");
    GameObject* object = button->gameObject();
    // Button returns a button that is already shown, so it is switched off while the offer
    // component is added and given its parts.
    object->SetActive(false);
    // The overlay covers the whole 200x100 button but takes no touches, so a press on a dimmed
    // button still reaches the button under it.
    engine::Image* overlay = Icon("DisabledOverlay", object->transform(), {100, 50}, {200, 100});
    overlay->SetColor({0.f, 0.f, 0.f, 0.5f});
    overlay->gameObject()->SetActive(false);
    // The cooldown is a 30-pixel strip along the button's bottom edge. It is hidden through this
    // container, so the label inside needs no switching of its own.
    engine::RectTransform* cooldown = Rect("Cooldown", object->transform(), {100, 15}, {200, 30});
    cooldown->gameObject()->SetActive(false);
    // The component joins the UIButton on the same object; the overlay and the cooldown are
    // children of that object.
    auto* hub = object->AddComponent<SpecialOffer::UI::SpecialOfferButton>();
    hub->disabledOverlay = overlay->gameObject();
    hub->cooldownContainer = cooldown->gameObject();
    hub->txtCooldown = Label("Time", cooldown, {100, 15}, {200, 30}, "", 24.f);
    object->SetActive(true);
    return hub;
}

}  // namespace

// Builds a scroll rect, a clipping viewport and a content column, and returns the scroll rect with
// the content. The caller adds rows under the content; the scroll object is called name plus
// "Scroll", and the content has the plain name.
ScrollList VerticalScrollList(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                              float spacing) {
    namespace Layout = Vexa::Core::UI::Components::Layout;
    RectTransform* rect = Rect(name + "Scroll", parent, centre, size);
    auto* scroll = rect->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(false);
    // Clamped movement stops the list at its ends instead of letting a drag pull it past them.
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    RectTransform* viewport = Stretch("Viewport", rect);
    // The mask cuts off rows that reach beyond the viewport; without it they would be drawn over
    // the rest of the panel.
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // Clear, but it takes the drags that fall between the rows.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    scroll->SetViewport(viewport);
    RectTransform* content = Stretch(name, viewport);
    // Stretch makes the content cover the viewport, and these lines turn that into a column hung
    // from the top edge: anchored across the top, pivot on top, no extra width, no offset. Added
    // rows then lengthen it downwards, and it starts at the first row.
    content->SetAnchorMin({0.f, 1.f});
    content->SetAnchorMax({1.f, 1.f});
    content->SetPivot({0.5f, 1.f});
    content->SetSizeDelta({0.f, 0.f});
    content->SetAnchoredPosition({0.f, 0.f});
    auto* stack = content->gameObject()->AddComponent<Layout::Group::UILayoutGroupVertical>();
    stack->SetSpacing(spacing);
    stack->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
    // Rows keep the width and height they were built with; the stack just places them.
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    // The scroll range depends on this height. Three rows of 260 with a spacing of 8 make 796,
    // which fits a 1260-high viewport with nothing to scroll; five make 1332 and can be scrolled
    // by 72.
    content->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
        Layout::UIContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    return {scroll, content};
}

// Fills the store's catalogue first and creates the managers after it, so the products are already
// listed when ShopManager comes up.
void AddShopManagers() {
    // The store's side of the catalogue: every product the game sells, priced in US dollars.
    DB_InAppPurchaseCatalog::ForEachEntity([](DB_InAppPurchaseCatalog* row) {
        // Rows without a product ID have nothing to list in the store and are skipped.
        if (row->DRDProductID().empty()) return;
        // The price goes in twice: as display text with two decimals, so 5 becomes "$5.00", and as
        // the plain number.
        sdk::Store::AddCatalogProduct({row->DRDProductID(), fmt::format("${:.2f}", row->Price()), "USD", row->Price(),
                                       static_cast<int>(row->ProductType())});
    });
    GameObject::Create("ShopManager")->AddComponent<Vexa::Game::Components::Shop::ShopManager>();
    GameObject::Create("RewardManager")->AddComponent<Vexa::Game::Managers::RewardManager>();
    GameObject::Create("ShopOfferManager")->AddComponent<Vexa::Game::Components::Shop::BundleOffer::ShopOfferManager>();
}

namespace {

namespace Layout = Vexa::Core::UI::Components::Layout;

// BuildShopPage registers these five templates. BuildEnergyScreens hands three of the names to the
// energy popup's list without registering them, so it depends on that registration.
constexpr const char* kGrid3XTemplate = "Prefabs/Shop/shop_layout_grid_3x";
constexpr const char* kGrid2XTemplate = "Prefabs/Shop/shop_layout_grid_2x";
constexpr const char* kOffersListTemplate = "Prefabs/Shop/shop_layout_offers_list";
constexpr const char* kCardsListTemplate = "Prefabs/Shop/shop_layout_cards_list";
constexpr const char* kHorizontalListTemplate = "Prefabs/Shop/shop_layout_horizontal_list";
// Three cards with gaps of 15 take 3 * 330 + 2 * 15 = 1020 of the 1080-wide canvas. A change of
// card width has to leave room for that row.
constexpr glm::vec2 kShopCardSize{330, 270};
// The energy packs' face, the colour of a plain button.
constexpr glm::vec4 kEnergyPackColour{0.16f, 0.42f, 0.78f, 1.f};

// A section's layout object: as wide and tall as its cards need.
template <typename Group>
Group* SectionLayout(engine::Transform* parent) {
    // One card is just the starting size; the fitter below resizes the rect in both directions.
    engine::RectTransform* rect = Rect("Layout", parent, {0, 0}, {kShopCardSize.x, kShopCardSize.y});
    rect->SetPivot({0.5f, 1.f});
    auto* group = rect->gameObject()->AddComponent<Group>();
    group->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
    auto* fitter = rect->gameObject()->AddComponent<Layout::UIContentSizeFitter>();
    // Fitting the width as well keeps the section no wider than its cards, so the panel's centred
    // stack can place a narrow section in the middle.
    fitter->SetHorizontalFit(Layout::UIContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Layout::UIContentSizeFitter::FitMode::PreferredSize);
    return group;
}

// A row or column of cards at their own size.
template <typename Group>
GameObject* CardLine(engine::Transform* parent, float spacing) {
    // The group type decides the direction: vertical for the list templates, horizontal for the
    // sideways row. The remaining settings are the same for both.
    auto* group = SectionLayout<Group>(parent);
    group->SetSpacing(spacing);
    // With control and expansion switched off, a card keeps the size it was built with, unlike in
    // CardGrid, where the cell size applies.
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    return group->gameObject();
}

GameObject* CardGrid(engine::Transform* parent, int columns, float spacing) {
    auto* grid = SectionLayout<Layout::Group::UILayoutGroupGrid>(parent);
    grid->SetCellSize(kShopCardSize);
    // The spacing argument is the gap between columns; the gap between rows is fixed at 16. Five
    // cards in three columns make two rows, 270 + 16 + 270 = 556 high.
    grid->SetSpacing({spacing, 16.f});
    grid->SetConstraint(Layout::Group::UILayoutGroupGrid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    return grid->gameObject();
}

// The sections' layouts by the shop table's layout types: a list a tab, two and three cards a
// row, and a row that runs sideways.
void RegisterShopLayoutTemplates() {
    engine::Prefabs::Register(kGrid3XTemplate, [](engine::Transform* parent) { return CardGrid(parent, 3, 15.f); });
    // Two columns get a wider gap: 2 * 330 + 60 = 720, which the panel centres.
    engine::Prefabs::Register(kGrid2XTemplate, [](engine::Transform* parent) { return CardGrid(parent, 2, 60.f); });
    engine::Prefabs::Register(kOffersListTemplate, [](engine::Transform* parent) {
        return CardLine<Layout::Group::UILayoutGroupVertical>(parent, 16.f);
    });
    // This is the same column as the offers list but under its own name, because the shop's
    // content controller has a separate field for each.
    engine::Prefabs::Register(kCardsListTemplate, [](engine::Transform* parent) {
        return CardLine<Layout::Group::UILayoutGroupVertical>(parent, 16.f);
    });
    engine::Prefabs::Register(kHorizontalListTemplate, [](engine::Transform* parent) {
        return CardLine<Layout::Group::UILayoutGroupHorizontal>(parent, 15.f);
    });
}

// A tab's panel: across the scroll view's top, growing down with its sections.
RectTransform* ShopPanel(const std::string& name, engine::Transform* viewport) {
    // Arranged like the content in VerticalScrollList, but without a scroll view of its own: the
    // page's two panels share one viewport and one scroll rect.
    RectTransform* panel = Stretch(name, viewport);
    panel->SetAnchorMin({0.f, 1.f});
    panel->SetAnchorMax({1.f, 1.f});
    panel->SetPivot({0.5f, 1.f});
    panel->SetSizeDelta({0.f, 0.f});
    panel->SetAnchoredPosition({0.f, 0.f});
    auto* stack = panel->gameObject()->AddComponent<Layout::Group::UILayoutGroupVertical>();
    // The padding leaves 12 above the first section and 24 below the last. Two sections of 270
    // give 12 + 270 + 14 + 270 + 24 = 590.
    stack->SetPadding({0, 0, 12, 24});
    stack->SetSpacing(14.f);
    stack->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    // The panel's height follows its sections, which gives the shared scroll rect the right range
    // for whichever panel is its content.
    panel->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
        Layout::UIContentSizeFitter::FitMode::PreferredSize);
    return panel;
}

// The free diamonds' pointer: each time the page has shown it glides to the Free Diamond card
// (just right of it, so the card stays pressable and readable), and a tap on it claims the card.
void FreeGemPointer(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop* page, engine::Transform* panel) {
    // The pointer is a child of the offers panel, so it scrolls with the cards and disappears when
    // that panel is switched off.
    RectTransform* pointer = Rect("FreeGemPointer", panel, {540, 0}, {90, 90});
    // A finger just right of the card, pointing at it, clear of the card's texts.
    pointer->SetPivot({-1.9f, 0.5f});
    // Otherwise the panel's vertical stack would place the pointer as one more section, and the
    // glide would work against the layout.
    pointer->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    auto* finger = pointer->gameObject()->AddComponent<engine::Image>();
    // The factory has to be registered before the load below, which asks for the same path.
    engine::Resources::RegisterFactory<engine::Sprite>("Sprites/Shop/free_gem_pointer", [] {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = "free_gem_pointer";
        sprite->rect = engine::Rect(0.f, 0.f, 128.f, 128.f);
        return sprite;
    });
    finger->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/Shop/free_gem_pointer"));
    // The pointer has to take touches, since its own finger handler claims the card.
    finger->SetRaycastTarget(true);
    auto* helper = pointer->gameObject()->AddComponent<Vexa::Game::Helpers::FreeGemButtonHelper>();
    auto* player = GameObject::Create("FbPoint", pointer)->AddComponent<Qd::Zelvo::Runtime::ZelvoPlayer>();
    // The duration matches the clip, which starts at 0 and lasts 0.4 seconds, so the glide fills
    // the timeline.
    player->SetTimelineDuration(0.4f);
    auto& glide = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, 0.4f, "Glide");
    glide.Targets().AddTarget(pointer);
    // World space is used because the pointer and the card have different parents, so their local
    // positions can't be compared.
    glide.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::World);
    // The glide starts from wherever the pointer is at that moment and runs to the clip's One
    // value. The position passed here is just a first end point; the show handler below sets the
    // real target before it plays.
    Qd::Zelvo::Runtime::SetZelvoFromCurrent(
        glide.Position(), Qd::Zelvo::Runtime::ZelvoInterpolationType::FromCurrentToOne, glm::vec3(pointer->position()));
    if (auto* one = glide.Position().One()) one->SetVector3Type(Qd::Zelvo::Runtime::ZelvoValueVector3Type::Position);
    helper->zelvoPlayer = player;
    // The handlers hold references and check them when they run, so they do nothing once the
    // helper or the player is gone.
    engine::Ref<Vexa::Game::Helpers::FreeGemButtonHelper> ref(helper);
    pointer->gameObject()->AddComponent<engine::FingerDown>()->onFinger.Subscribe([ref](engine::Finger&) {
        if (auto* h = ref.get()) h->ClickOnFreeGemButton();
    });
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> glideRef(player);
    // This waits for the end of the page's show, so the glide starts on a page that is fully up.
    page->ActionShowComplete.Subscribe([ref, glideRef] {
        auto* h = ref.get();
        auto* p = glideRef.get();
        if (h == nullptr || p == nullptr) return;
        // The target comes before the play, and is set again on each show, so the glide heads for
        // the card as it stands at that time.
        h->SetZelvoPositionTargetTransform();
        p->PlayAnimation();
    });
}

}  // namespace

// Builds the shop page in container and the offers' buttons in stagesContainer. The layout
// templates are registered first, because the content controller gets their names and is activated
// further down.
void BuildShopPage(Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageShop* page, engine::Transform* container,
                   engine::Transform* stagesContainer) {
    RegisterShopLayoutTemplates();
    GameObject* object = GameObject::Create("UIShopContentController", container);
    // The controller stays inactive until its panels, its scroll rect and the five template names
    // are set.
    object->SetActive(false);
    auto* content = object->AddComponent<UIShopContentController>();
    // The sections scroll between the page's title and its tab bar.
    RectTransform* scroll = Rect("ShopScroll", container, {540, 915}, {1080, 1290});
    auto* scrollRect = scroll->gameObject()->AddComponent<engine::ScrollRect>();
    // The view spans 270 to 1560 in height, so it begins 20 above the tab buttons, whose top is at
    // 250.
    scrollRect->SetHorizontal(false);
    scrollRect->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    RectTransform* viewport = Stretch("Viewport", scroll);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // Clear, but it takes the drags that fall between the cards.
    viewport->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
    scrollRect->SetViewport(viewport);
    // A section the page is opened on brings its heading just under the viewport's top.
    auto* scrollHelper = scroll->gameObject()->AddComponent<Vexa::Game::UI::Shared::ScrollHelper>();
    // This is a marker without a size. At 1230 in a viewport 1290 high, it lies 60 below the top,
    // which leaves that much room for the heading.
    scrollHelper->scrollTargetReference = Rect("ScrollTarget", viewport, {540, 1230}, {0, 0});
    RectTransform* offers = ShopPanel("OffersPanel", viewport);
    RectTransform* cards = ShopPanel("CardsPanel", viewport);
    // Both panels hang from the same top edge, so one has to be hidden. The page starts on the
    // offers, and the scroll rect's content is set to match; a switch of tabs has to change both.
    cards->gameObject()->SetActive(false);
    scrollRect->SetContent(offers);
    content->offersPanel = offers;
    content->cardsPanel = cards;
    content->scrollRect = scrollRect;
    content->gridLayout3XPrefab = kGrid3XTemplate;
    content->gridLayout2XPrefab = kGrid2XTemplate;
    content->offersListLayoutPrefab = kOffersListTemplate;
    content->cardsListLayoutPrefab = kCardsListTemplate;
    content->horizontalListLayoutPrefab = kHorizontalListTemplate;
    object->SetActive(true);
    page->contentController = content;
    // The tab bar: Offers and Cards, the current one lit.
    GameObject* tabsObject = GameObject::Create("UIShopTabController", container);
    tabsObject->SetActive(false);
    auto* tabs = tabsObject->AddComponent<Vexa::Game::UI::Screens::Shop::UIShopTabController>();
    tabs->contentController = content;
    // No pagination is passed, so the tabs don't change pages or looks by themselves; that is up
    // to the tab controller that holds them. The two stand evenly about the middle at 540.
    tabs->btnOffers = PageTab("ButtonTabOffers", container, {360, 200}, {300, 100}, "Offers", nullptr, 0);
    tabs->btnCards = PageTab("ButtonTabCards", container, {720, 200}, {300, 100}, "Cards", nullptr, 1);
    tabsObject->SetActive(true);
    page->tabController = tabs;
    FreeGemPointer(page, offers);

    // The timed offers' buttons, side by side along the stages page's free strip between the
    // equipment bar and the Play button, clear of every other button of the page.
    GameObject* controllerObject = GameObject::Create("UIOfferButtonController", stagesContainer);
    // Like the controllers above, this one is activated after its container is set. The container
    // spans 20 to 1060 across and 185 to 295 in height.
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<UIOfferButtonController>();
    controller->container = Rect("OfferButtons", stagesContainer, {540, 240}, {1040, 110});
    controllerObject->SetActive(true);

    // The offers' hub buttons, right on the stages page.
    HubButton<Offers::NoAdsButton>(stagesContainer, "ButtonNoAds", {960, 1515}, "No Ads");
    HubButton<Offers::VIPOfferButton>(stagesContainer, "ButtonVIPOffer", {960, 1410}, "VIP Offer");
    HubButton<Offers::PetBundleButton>(stagesContainer, "ButtonPetOffer", {960, 1300}, "Pet Offer");
    HubButton<Offers::OnePlusOneOfferButton>(stagesContainer, "ButtonOnePlusOne", {960, 1190}, "1+1 Offer");
    SpecialOfferHubButton(stagesContainer);

    // The era's own offer: the era's name on the button, which opens the era offer popup.
    auto* stages =
        stagesContainer->GetComponentInParent<Vexa::Game::UI::Screen::Main::Pagination::Pages::UIPageStages>();
    // The press is passed on to the stages page found above the container; without such a page it
    // does nothing. The label is empty because the era's text is a separate label below.
    auto* eraOffer = Button("ButtonEraOffer", stagesContainer, {540, 1040}, {200, 100}, "", [stages] {
        if (stages != nullptr) stages->OnClickBtnEraOffer();
    });
    auto* entry = eraOffer->gameObject()->AddComponent<Vexa::Game::UI::Popups::Upgrade::EraUpgradeButton>();
    // "Era 2 Bronze Offer" in two lines, at a size the window reads.
    entry->currentEraText = Label("EraName", eraOffer->transform(), {100, 50}, {190, 90}, "", 24.f);
    entry->currentEraText->SetAlignment(engine::TextAlignment::MiddleCenter);
    entry->currentEraText->SetWrap(true);
    // The suffix begins with a space because it follows directly on the era's name.
    entry->currentEraTextSuffix = " Offer";
    // The main screen gets the entry too, if the container stands under one; otherwise the button
    // works without being known to it.
    if (auto* screen = stagesContainer->GetComponentInParent<Vexa::Game::UI::Screens::Main::UIScreenMain>())
        screen->eraOfferBtn = entry;
}

namespace {

// Carries the four popups from BuildFixedOfferPopups to the scheduler. The return there fills it
// by position, so a new field has to go into the same place in both.
struct FixedOfferPopups {
    Offers::UIPopUpNoAds* noAds = nullptr;
    Offers::UIPopUpOnePlusOne* onePlusOne = nullptr;
    Offers::UIPopUpPetOffer* pet = nullptr;
    Offers::UIPopUpVIPOffer* vip = nullptr;
};

// The timed offer.
void BuildTimedOfferPopup(engine::Transform* canvas) {
    // Like the other popups here, the root stays inactive until the fields are set, so the popup
    // first becomes active complete.
    ElementRoot root = MakeElementRoot("UIPopupOffer", canvas, true);
    auto* popup = root.object->AddComponent<UIPopupOffer>();
    engine::Transform* panel = PopupPanel(popup, root, "Limited Offer", {900, 1000});
    popup->txtTitle = Centred(Label("ItemName", panel, {450, 760}, {760, 80}, "", 50.f));
    popup->txtOfferDuration = Centred(Label("Duration", panel, {450, 660}, {760, 60}, "", 40.f));
    popup->txtOldPrice = StruckPrice("OldPrice", panel, {330, 540}, {300, 60}, 40.f);
    // The popup gets the badge's back as labelDiscount and the percent as txtDiscount. They are
    // separate objects on the panel, so it needs both.
    engine::GameObject* badge = nullptr;
    popup->txtDiscount = DiscountBadge("Discount", panel, {620, 540}, {160, 70}, 40.f, &badge);
    popup->labelDiscount = badge;
    auto* buy = Button("ButtonPurchase", panel, {450, 200}, {520, 150}, "");
    buy->GetComponent<engine::Image>()->SetColor({0.18f, 0.62f, 0.3f, 1.f});
    // The button goes to the popup without a handler; nothing is subscribed to its click here,
    // unlike in the era offer.
    popup->buttonPurchase = buy;
    popup->txtPrice = Centred(Label("Price", buy->transform(), {260, 75}, {500, 100}, "", 48.f));
    // An empty rect for the offer's contents, spanning 320 to 480 in height, between the old price
    // above and the purchase button below, whose top is at 275.
    popup->contentHolder = Rect("Content", panel, {450, 400}, {760, 160});
    root.object->SetActive(true);
}

// The special offer: the window's time left and the share bought above the queue's rows.
UIPopUpSpecialOffer* BuildSpecialOfferPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpSpecialOffer", canvas, true);
    auto* popup = root.object->AddComponent<UIPopUpSpecialOffer>();
    engine::Transform* panel = PopupPanel(popup, root, "Special Offer", {900, 1300});
    popup->offerEndTimeText = Centred(Label("EndTime", panel, {450, 1100}, {760, 60}, "", 40.f));
    popup->offerSlider = Slider("Progress", panel, {450, 1010}, {700, 50});
    // The text has the slider's centre and size and is created after it, so it is drawn over the
    // bar.
    popup->offerSliderText = Centred(Label("ProgressText", panel, {450, 1010}, {700, 50}, "", 36.f));
    // The list spans 90 to 950 in height and so ends below the slider, whose lower edge is at 985.
    ScrollList list = VerticalScrollList("List", panel, {450, 520}, {800, 860}, 20.f);
    popup->scrollRect = list.scroll;
    popup->listRoot = list.content;
    // Each full rebuild (each opening) starts at the head of the queue.
    popup->resetScrollToTopAfterRebuild = true;
    // The message lies within the list's area and is created after it, so it appears where the
    // rows would be. It is hidden until the popup switches emptyStateRoot on.
    engine::RectTransform* empty = Rect("Empty", panel, {450, 600}, {760, 80});
    Centred(Label("Text", empty, {380, 40}, {760, 80}, "All bought! Come back for the next offer.", 36.f));
    empty->gameObject()->SetActive(false);
    popup->emptyStateRoot = empty->gameObject();
    root.object->SetActive(true);
    // The popup is returned because the scheduler needs it for its bindings.
    return popup;
}

// The era's own offer.
Offers::UIPopUpEraOffer* BuildEraOfferPopup(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIPopUpEraOffer", canvas, true);
    auto* popup = root.object->AddComponent<Offers::UIPopUpEraOffer>();
    engine::Transform* panel = PopupPanel(popup, root, "Era Offer", {900, 1000});
    popup->txtHeader = Centred(Label("Header", panel, {450, 800}, {760, 70}, "", 48.f));
    popup->txtExplanation = Centred(Label("Explanation", panel, {450, 720}, {800, 60}, "", 32.f));
    // The bundle's lines once, in the reward slots: the Cash and Diamond info texts and the second
    // "only available" line would list them again, so the popup leaves them out.
    // The reward slots: each line's icon over its amount.
    const auto slot = [&](const char* name, float x, Offers::OfferSlot& into) {
        // The slot positions count from the panel's corner, while the icon and the amount count
        // from the slot's own. At 300 and 600 the two slots stand evenly about the panel's middle
        // at 450.
        engine::RectTransform* rect = Rect(name, panel, {x, 500}, {220, 160});
        rect->gameObject()->AddComponent<engine::Image>()->SetColor({0.22f, 0.3f, 0.45f, 1.f});
        rect->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
        into.image = Icon("Icon", rect, {110, 100}, {90, 90});
        into.amount = Centred(Label("Amount", rect, {110, 28}, {200, 44}, "", 34.f));
    };
    slot("Slot1", 300, popup->slot1);
    slot("Slot2", 600, popup->slot2);
    // The old price, its strike and the badge are grouped under one container, so the popup can
    // hide the whole discount line with a single switch. That is why no badge object is asked for
    // below.
    engine::RectTransform* discount = Rect("Discount", panel, {450, 360}, {700, 80});
    popup->discountContainer = discount->gameObject();
    popup->txtOldPrice = StruckPrice("OldPrice", discount, {220, 40}, {300, 70}, 36.f);
    popup->txtDiscount = DiscountBadge("Percent", discount, {500, 40}, {160, 70}, 36.f);
    auto* buy = Button("ButtonPurchase", panel, {450, 220}, {520, 150}, "");
    buy->GetComponent<engine::Image>()->SetColor({0.18f, 0.62f, 0.3f, 1.f});
    popup->txtPrice = Centred(Label("Price", buy->transform(), {260, 75}, {500, 100}, "", 48.f));
    engine::Ref<Offers::UIPopUpEraOffer> ref(popup);
    // The click is connected here, through a reference that is checked at the press, because this
    // popup has no field for the button.
    buy->ClickedEvent().Subscribe([ref] {
        if (auto* p = ref.get()) p->OnClickButtonPurchase();
    });
    root.object->SetActive(true);
    return popup;
}

// The fixed offers' popups: No Ads, 1+1, the pet and VIP.
FixedOfferPopups BuildFixedOfferPopups(engine::Transform* canvas) {
    // Nothing needs adding to what the shared builder sets, so the popup is activated straight
    // away. It is the one fixed offer built with hideOnPurchased off.
    auto* noAds =
        FixedOfferPopup<Offers::UIPopUpNoAds>(canvas, "UIPopUpNoAds", "No Ads", "No Ads", "no_ads_popup", false);
    noAds->gameObject()->SetActive(true);
    auto* onePlusOne = FixedOfferPopup<Offers::UIPopUpOnePlusOne>(canvas, "UIPopUpOnePlusOne", "1+1 Offer",
                                                                  "1+1 Offer Pack", "one_plus_one_popup", true);
    // This is set on the 1+1 popup alone; the other three keep the default that their offer has.
    onePlusOne->offer.hideOnSuccess = false;
    // PopupPanel stored the panel in contentContainer, which is how the panel is reached after the
    // shared builder has returned. At 480 the slots span 380 to 580, between the item's name and
    // the price button.
    OfferSlots(onePlusOne->contentContainer.get(), onePlusOne->slots, 480);
    onePlusOne->gameObject()->SetActive(true);
    // The pet: its days, the bundle's currencies, and the time left while it is the active pet.
    auto* pet = FixedOfferPopup<Offers::UIPopUpPetOffer>(canvas, "UIPopUpPetOffer", "Pet Offer", "Pet Bundle Pack",
                                                         "pet_offer_popup", true, {900, 1100});
    {
        // The extra height of 1100 makes room for this column: the name at 860, the days at 770,
        // the slots from 660 down to 460, the time left at 380, then the button with its top at
        // 295.
        engine::Transform* panel = pet->contentContainer.get();
        pet->petDurationText = Label("Duration", panel, {450, 770}, {760, 60}, "", 40.f);
        OfferSlots(panel, pet->slots, 560);
        RemainingBlock(panel, 380, pet->remainingContainer, pet->remainingText);
    }
    pet->gameObject()->SetActive(true);
    // VIP: what it gives, the two durations on their buttons, and the time left while it runs.
    auto* vip = FixedOfferPopup<Offers::UIPopUpVIPOffer>(canvas, "UIPopUpVIPOffer", Offers::UIPopUpVIPOffer::TITLE_TEXT,
                                                         "VIP 3 Days", "vip_offer_popup", true, {900, 1400});
    {
        // The shared builder has set up the 3-day item as the offer's own; the 7-day item is a
        // second one that the popup holds itself.
        vip->longDurationShopItem = DB_ShopItem::GetEntity("VIP 7 Days");
        // The second item joins the watched list as well, so that the offer watches both durations
        // and not just the one it was built with.
        vip->offer.watchedItems.push_back(vip->longDurationShopItem);
        engine::Transform* panel = vip->contentContainer.get();
        // The title was created along with the panel, so it is looked up by name. If it isn't
        // found, txtTitle stays unset.
        if (engine::Transform* title = panel->Find("Title")) vip->txtTitle = title->GetComponent<engine::Text>();
        // It sells both durations: no one item's name under the title.
        if (engine::Transform* name = panel->Find("Item")) name->gameObject()->SetActive(false);
        // Makes one tile with a fixed caption and returns the empty value label for the popup to
        // fill. The tiles are 380 wide at 250 and 650, which leaves a gap of 20 between the
        // columns.
        const auto reward = [&](const char* name, const char* caption, float x, float y) {
            engine::RectTransform* rect = Rect(name, panel, {x, y}, {380, 130});
            rect->gameObject()->AddComponent<engine::Image>()->SetColor({0.22f, 0.3f, 0.45f, 1.f});
            rect->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
            Centred(Label("Caption", rect, {190, 95}, {380, 50}, caption, 32.f));
            return Centred(Label("Value", rect, {190, 40}, {380, 60}, "", 44.f));
        };
        vip->txtMoveSpeedMultiplier = reward("MoveSpeed", "Move Speed", 250, 1020);
        vip->txtFireRateMultiplier = reward("FireRate", "Fire Rate", 650, 1020);
        vip->txtGoldReward = reward("Gold", "Gold", 250, 870);
        vip->txtBonusWeaponCount = reward("BonusWeapons", "Bonus Weapons", 650, 870);
        RemainingBlock(panel, 740, vip->remainingContainer, vip->remainingText);
        // Each duration stands directly above its own button: the short one at 320 over the shared
        // price button at 220, the long one at 600 over the button at 500.
        vip->txtDurationShort = Centred(Label("DurationShort", panel, {450, 320}, {760, 50}, "", 36.f));
        vip->txtDurationLong = Centred(Label("DurationLong", panel, {450, 600}, {760, 50}, "", 36.f));
        // The offer has one price button, which sells the short duration. The long one therefore
        // gets its own button, price label and click handler here.
        auto* buyLong = Button("ButtonPurchaseLong", panel, {450, 500}, {520, 150}, "");
        buyLong->GetComponent<engine::Image>()->SetColor({0.18f, 0.62f, 0.3f, 1.f});
        vip->txtPriceLong = Centred(Label("Price", buyLong->transform(), {260, 75}, {500, 100}, "", 48.f));
        engine::Ref<Offers::UIPopUpVIPOffer> ref(vip);
        buyLong->ClickedEvent().Subscribe([ref] {
            if (auto* p = ref.get()) p->OnClickPurchaseLong();
        });
    }
    vip->gameObject()->SetActive(true);
    // The order has to match the fields of FixedOfferPopups.
    return {noAds, onePlusOne, pet, vip};
}

// The energy packs: on the energy popup, and on the out-of-energy screen.
void BuildEnergyScreens(engine::Transform* canvas) {
    // The energy popup's packs under its message, laid out by the section's type like the shop's.
    if (engine::Transform* energy = canvas->Find("UIPopUpEnergy")) {
        // This adds to a popup built elsewhere, so it depends on the object names "UIPopUpEnergy",
        // "Container" and "Panel". The popup has to be under the canvas already; if it isn't
        // found, the packs are skipped.
        engine::Transform* panel = energy->Find("Container/Panel");
        RectTransform* packs = Rect("Packs", panel, {520, 280}, {1040, 500});
        auto* stack = packs->gameObject()->AddComponent<Layout::Group::UILayoutGroupVertical>();
        stack->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
        // The stack leaves the sizes alone, because the section layouts fit themselves to their
        // cards.
        stack->SetChildControlWidth(false);
        stack->SetChildControlHeight(false);
        stack->SetChildForceExpandWidth(false);
        stack->SetChildForceExpandHeight(false);
        // The list is added to the popup's own object, which isn't switched off first, so its
        // fields are set after it has been added.
        auto* list = energy->gameObject()->AddComponent<UIEnergyPackList>();
        list->popup = energy->gameObject()->GetComponent<Vexa::UI::Core::Components::Element::UIElement>();
        list->energyItemsContainer = packs;
        list->gridLayout3XPrefab = kGrid3XTemplate;
        list->gridLayout2XPrefab = kGrid2XTemplate;
        list->listLayoutPrefab = kOffersListTemplate;
        // The list listens to the popup's show from now on.
        list->SetEnabled(false);
        // The list was added before its popup field was set. Switching it off and on lets it go
        // through being enabled again with its fields in place.
        list->SetEnabled(true);
    }

    // Out of energy: a button a pack of the energy category, premium cards left out.
    {
        using Vexa::Game::UI::Components::Energy::UIButtonEnergyPackSimple;
        using Vexa::Game::UI::Screens::OutOfEnergy::UIScreenOutOfEnergy;
        ElementRoot root = MakeElementRoot("UIScreenOutOfEnergy", canvas, true);
        auto* screen = root.object->AddComponent<UIScreenOutOfEnergy>();
        // The screen has no panel, so the container and the fades are wired directly instead of
        // through PopupPanel.
        WireElement(screen, root);
        Label("Title", root.container, {540, 1500}, {900, 120}, "Out of Energy", 72.f);
        Label("Message", root.container, {540, 1380}, {900, 80}, "Get more energy to keep playing", 40.f);
        // Counts the packs to place them, 200 pixels apart from 1150 down. The fifth is centred at
        // 350 and ends at 265, exactly at the top of the Close button, so five is what the column
        // holds.
        int index = 0;
        for (DB_ShopItem* item : UIEnergyPackList::GetEnergyShopItems()) {
            // The pack before its button, so the pack's click line comes before the press.
            const ButtonFace parts =
                BuildButtonFace("ButtonEnergyPack_" + item->name(), root.container,
                                {540, 1150.f - 200.f * static_cast<float>(index++)}, {700, 170}, kEnergyPackColour);
            // BuildButtonFace returns an inactive object, and it stays so until the pack has its
            // button, its labels and its item.
            GameObject* object = parts.rect->gameObject();
            auto* pack = object->AddComponent<UIButtonEnergyPackSimple>();
            auto* button = object->AddComponent<Vexa::UI::Core::Components::Button::UIButton>();
            button->VisibilityState = Vexa::UI::Core::Components::Element::UIElement::eVisibility::Shown;
            pack->button = button;
            // The labels are added after the face and so are drawn over its colour.
            Label("Name", object->transform(), {350, 135}, {660, 50}, item->name(), 40.f);
            pack->txtAmount = Label("Amount", object->transform(), {120, 80}, {200, 50}, "", 36.f);
            // Price, Free and Refill take exactly the same place. They are separate containers so
            // the pack can swap them, and two shown together would print one text over the other.
            engine::RectTransform* price = Rect("Price", object->transform(), {500, 80}, {340, 60});
            pack->priceContainer = price->gameObject();
            pack->txtPrice = Label("Text", price, {170, 30}, {340, 60}, "", 40.f);
            engine::RectTransform* free = Rect("Free", object->transform(), {500, 80}, {340, 60});
            pack->freeContainer = free->gameObject();
            Label("Text", free, {170, 30}, {340, 60}, "FREE", 40.f);
            // The limit has its own line at the bottom of the button, spanning 5 to 45, so it can
            // show beside any of the three above.
            engine::RectTransform* limit = Rect("Limit", object->transform(), {350, 25}, {300, 40});
            pack->purchaseLimitContainer = limit->gameObject();
            pack->txtPurchaseLimit = Label("Text", limit, {150, 20}, {300, 40}, "", 28.f);
            engine::RectTransform* refill = Rect("Refill", object->transform(), {500, 80}, {340, 60});
            pack->repurchaseTimeContainer = refill->gameObject();
            pack->txtRepurchaseTime = Label("Text", refill, {170, 30}, {340, 60}, "", 32.f);
            pack->txtBoostRemainingTime = Label("BoostTime", object->transform(), {120, 25}, {220, 40}, "", 20.f);
            // The item is set after the labels and containers, so they are in place when the pack
            // receives its data, and before the button becomes active.
            pack->SetItemData(item);
            object->SetActive(true);
        }
        Button("ButtonClose", root.container, {540, 200}, {400, 130}, "Close", [screen] { screen->OnClickBtnClose(); });
        root.object->SetActive(true);
    }
}

// The purchase overlay covers every popup.
void BuildPurchaseOverlay(engine::Transform* canvas) {
    ElementRoot root = MakeElementRoot("UIScreenInAppMessages", canvas, true);
    auto* screen = root.object->AddComponent<UIScreenInAppMessages>();
    WireElement(screen, root);
    // Builds one message in the middle of the canvas and leaves it hidden. The three share the
    // same place, so they are meant to be shown one at a time.
    const auto frame = [&](const char* name, const char* text) {
        engine::RectTransform* rect = Rect(name, root.container, {540, 960}, {800, 300});
        // The text sits in the upper part of the 300-high frame, 150 to 250, which leaves the
        // lower part free for the failure's reason.
        Label("Text", rect, {400, 200}, {760, 100}, text, 56.f);
        rect->gameObject()->SetActive(false);
        return rect;
    };
    screen->loadingMessage = frame("Loading", "Purchasing...")->gameObject();
    screen->messageSuccess = frame("Success", "Purchase Success")->gameObject();
    // The failure frame is kept as a rect because the reason label goes under it, so the two show
    // and hide together.
    engine::RectTransform* fail = frame("Fail", "Purchase Failed");
    screen->messageFail = fail->gameObject();
    screen->txtFailReason = Label("Reason", fail, {400, 80}, {760, 80}, "", 40.f);
    root.object->SetActive(true);
}

// The scheduler, bound to the popups it shows.
void BuildOfferScheduler(const FixedOfferPopups& fixed, Offers::UIPopUpEraOffer* era, UIPopUpSpecialOffer* special) {
    // The scheduler's object is created without a parent, apart from the canvas, and stays
    // inactive until its bindings are filled.
    GameObject* manager = GameObject::Create("OfferPopupManager");
    manager->SetActive(false);
    auto* scheduler = manager->AddComponent<OfferPopupManager>();
    // Ties each offer type to the popup that stands for it, with one entry a type. A new type
    // needs its popup passed in here; the timed offer isn't among them.
    scheduler->popupBindings = {
        {eOfferPopupType::VIPOffer, fixed.vip}, {eOfferPopupType::EraOffer, era},
        {eOfferPopupType::NoAds, fixed.noAds},  {eOfferPopupType::OnePlusOneOffer, fixed.onePlusOne},
        {eOfferPopupType::PetOffer, fixed.pet}, {eOfferPopupType::SpecialOffer, special}};
    manager->SetActive(true);
}

}  // namespace

// Builds the shop's popups in drawing order, so the purchase overlay, as the last one on the
// canvas, lies over the rest. The scheduler comes at the end because it needs the popups returned
// before it. The energy popup has to exist on the canvas before this call.
void BuildShopScreens(engine::Transform* canvas) {
    BuildChestPopups(canvas);
    BuildTimedOfferPopup(canvas);
    UIPopUpSpecialOffer* special = BuildSpecialOfferPopup(canvas);
    Offers::UIPopUpEraOffer* era = BuildEraOfferPopup(canvas);
    const FixedOfferPopups fixed = BuildFixedOfferPopups(canvas);
    BuildEnergyScreens(canvas);
    BuildPurchaseOverlay(canvas);
    BuildOfferScheduler(fixed, era, special);
}

}  // namespace content::screens
