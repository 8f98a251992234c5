// The chest popups: the reveal, one reward a press of Next; the summary of what dropped; and a
// chest's drop chances.
#include <memory>
#include <string>

#include "content/screens/FlyToButtons.h"
#include "content/screens/GearPage.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopScreens.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "shop/ui/UIGearChestInfoSection.h"
#include "shop/ui/UIGearChestRewardList.h"
#include "shop/ui/UIPopUpGearChestInfo.h"
#include "shop/ui/UIPopUpGearChestRewards.h"
#include "shop/ui/UIPopUpGearChestRewardsAnim.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/layout/UIContentSizeFitter.h"
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace content::screens {

using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardList;
using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardSlot;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;

namespace {

// The reveal's chest images: plain sprites by name.
const engine::Sprite* ChestSprite(const std::string& name) { return NamedSprite("Sprites/Gear", name, 256.f); }

// These names are the link between the registrations below and the string fields such as
// itemFramePrefab, slotPrefab and entryPrefab. Both ends use the same constant, so a renamed
// template stays reachable.
constexpr const char* kGearFrameTemplate = "Prefabs/UI/GearChestItemFrame";
constexpr const char* kRewardSlotTemplate = "Prefabs/UI/GearChestRewardSlot";
constexpr const char* kInfoSectionTemplate = "Prefabs/UI/GearChestInfoSection";
constexpr const char* kInfoEntryTemplate = "Prefabs/UI/GearChestInfoEntry";
// The chance list's entries: six a row across the 860-wide list, each a tile over its chance.
constexpr glm::vec2 kInfoEntryCell{130, 172};
// The tile leaves 3 pixels on either side of the 130-wide cell and 172 - 124 = 48 pixels beneath
// it, where the 36-high chance label goes.
constexpr float kInfoTileSide = 124.f;
// Six cells and five gaps of 10 take 6 * 130 + 5 * 10 = 830 pixels, just inside the 840-wide Items
// rect. A wider cell or a seventh column would run past it.
constexpr int kInfoColumns = 6;

// The chest popups' templates: the gear frame, a reward slot, a chance section and its entries.
void RegisterGearChestTemplates() {
    using Vexa::Game::UI::Popups::GearChest::UIGearChestInfoEntry;
    using Vexa::Game::UI::Popups::GearChest::UIGearChestInfoSection;
    // The frame is registered under its own name because the slot, the chance entry and the
    // reveal's claimed item refer to it by that name instead of building it themselves.
    engine::Prefabs::Register(kGearFrameTemplate, [](engine::Transform* parent) {
        return BuildGearItemFrame("ItemFrame", parent, {0, 0}, UIGearChestRewardSlot::ItemFrameBaseSize)->gameObject();
    });
    engine::Prefabs::Register(kRewardSlotTemplate, [](engine::Transform* parent) {
        // The rewards grid takes its cell size from the same constant, so a slot fills its cell
        // exactly.
        const float side = UIGearChestRewardSlot::SlotDisplaySize;
        engine::RectTransform* rect = Rect("Slot", parent, {0, 0}, {side, side});
        // The object stays inactive while its component is added and filled in, so it first
        // becomes active with its frame root and frame template already set. The entry and section
        // templates follow the same order.
        rect->gameObject()->SetActive(false);
        auto* slot = rect->gameObject()->AddComponent<UIGearChestRewardSlot>();
        slot->itemFrameRoot = rect;
        slot->itemFramePrefab = kGearFrameTemplate;
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
    // An entry: its piece's tile on top, the chance under it, the lock on the tile's corner.
    const engine::Sprite* lockSprite = ChestSprite("icon_lock");
    // The sprite is looked up once, outside the factory, and the pointer is captured by value, so
    // the entries built here share one picture.
    engine::Prefabs::Register(kInfoEntryTemplate, [lockSprite](engine::Transform* parent) {
        const glm::vec2 cell = kInfoEntryCell;
        engine::RectTransform* rect = Rect("Entry", parent, {0, 0}, cell);
        rect->gameObject()->SetActive(false);
        auto* entry = rect->gameObject()->AddComponent<UIGearChestInfoEntry>();
        // The tile's centre is at y = 172 - 62 = 110, so it spans 48 to 172 and touches the cell's
        // top. The chance label below is centred at 20 and spans 2 to 38, which leaves a gap of
        // 10.
        entry->itemFrameRoot =
            Rect("Frame", rect, {cell.x / 2, cell.y - kInfoTileSide / 2}, {kInfoTileSide, kInfoTileSide});
        entry->itemFramePrefab = kGearFrameTemplate;
        engine::Text* percent = Label("Percent", rect, {cell.x / 2, 20}, {cell.x, 36}, "", 26.f);
        percent->SetAlignment(engine::TextAlignment::MiddleCenter);
        entry->txtPercent = percent;
        // This gives 65 + 62 - 18 = 109, so the 40-wide lock spans 89 to 129 and sticks out 2
        // pixels past the tile's right edge at 127. Its top sticks out by the same 2 pixels.
        const float corner = cell.x / 2 + kInfoTileSide / 2 - 18;
        engine::Image* lock = Icon("Lock", rect, {corner, cell.y - 18}, {40, 40});
        lock->SetSprite(lockSprite);
        // The lock starts hidden, and the entry gets its object instead of its image, so showing
        // it is a matter of switching that object on.
        lock->gameObject()->SetActive(false);
        entry->lockImage = lock->gameObject();
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
    // A section: its title and chance on a line, its entries below in rows of six; it grows
    // with its rows, so the sections stack without covering each other.
    engine::Prefabs::Register(kInfoSectionTemplate, [](engine::Transform* parent) {
        namespace Layout = Vexa::Core::UI::Components::Layout;
        // The section is as wide as the "Sections" list of the chances popup, which is also 860.
        // The two numbers have to change together.
        constexpr float width = 860.f;
        // The 300 is just a starting height; the size fitter below replaces it with the height the
        // rows need.
        engine::RectTransform* rect = Rect("Section", parent, {0, 0}, {width, 300});
        // With the pivot on the top edge, a change of height moves the bottom edge and leaves the
        // heading line where it is.
        rect->SetPivot({0.5f, 1.f});
        rect->gameObject()->SetActive(false);
        auto* stack = rect->gameObject()->AddComponent<Layout::Group::UILayoutGroupVertical>();
        // The 72 at the top keeps the rows clear of the heading line, which is centred 36 below
        // the top and 56 high, so it ends at 64. The stack doesn't reserve that space itself,
        // because the headings are left out of its layout.
        stack->SetPadding({0, 0, 72, 16});
        stack->SetSpacing(8.f);
        stack->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
        // The stack places the Items rect but doesn't size it: its width stays as built, and its
        // height comes from its own fitter further down.
        stack->SetChildControlWidth(false);
        stack->SetChildControlHeight(false);
        stack->SetChildForceExpandWidth(false);
        stack->SetChildForceExpandHeight(false);
        // The height is padding plus rows. Six entries make one row, 72 + 172 + 16 = 260; a
        // seventh starts a second row, 72 + (172 + 12 + 172) + 16 = 444.
        rect->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
            Layout::UIContentSizeFitter::FitMode::PreferredSize);
        auto* section = rect->gameObject()->AddComponent<UIGearChestInfoSection>();
        // The title and chance along the top, above the entries the stack lays out.
        const auto heading = [&](const char* name, float x, float w, engine::TextAlignment alignment) {
            // The y of -36 makes sense together with the anchors set next: measured from the
            // section's top-left corner, it lies 36 below the top however tall the section grows.
            engine::Text* text = Label(name, rect, {x, -36}, {w, 56}, "", 38.f);
            auto* place = static_cast<engine::RectTransform*>(text->transform());
            place->SetAnchorMin({0.f, 1.f});
            place->SetAnchorMax({0.f, 1.f});
            // Without this the stack would treat the title and the chance as rows of their own and
            // push the entries down.
            text->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
            text->SetAlignment(alignment);
            return text;
        };
        // The title spans 20 to 460 and the chance 560 to 840, so both keep a margin of 20 and a
        // long title has 100 pixels before it meets the chance.
        section->txtTitle = heading("Title", 240, 440, engine::TextAlignment::MiddleLeft);
        section->txtProbability = heading("Chance", width - 160, 280, engine::TextAlignment::MiddleRight);
        engine::RectTransform* items = Rect("Items", rect, {0, 0}, {width - 20, kInfoEntryCell.y});
        // The grid also hangs from its top edge, so added rows extend it downwards, and the
        // section's fitter then follows its new height.
        items->SetPivot({0.5f, 1.f});
        auto* grid = items->gameObject()->AddComponent<Layout::Group::UILayoutGroupGrid>();
        grid->SetCellSize(kInfoEntryCell);
        grid->SetSpacing({10, 12});
        grid->SetChildAlignment(Layout::Group::TextAnchor::UpperCenter);
        // The column count is fixed so that a row breaks after the sixth entry, whatever width the
        // rect has.
        grid->SetConstraint(Layout::Group::UILayoutGroupGrid::Constraint::FixedColumnCount);
        grid->SetConstraintCount(kInfoColumns);
        items->gameObject()->AddComponent<Layout::UIContentSizeFitter>()->SetVerticalFit(
            Layout::UIContentSizeFitter::FitMode::PreferredSize);
        section->itemsContainer = items;
        section->entryPrefab = kInfoEntryTemplate;
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
}

}  // namespace

// Builds the three chest popups under the canvas. The templates come first, so their names are
// known before a popup that refers to them becomes active. Each block then works in the same
// order: an inactive root, the popup component, its panel, its fields, and activation last.
void BuildChestPopups(engine::Transform* canvas) {
    RegisterGearChestTemplates();
    // The chest reveal, one reward a press of Next, before the summary.
    {
        ElementRoot root = MakeElementRoot("UIPopUpGearChestRewardsAnim", canvas, true);
        auto* popup = root.object->AddComponent<Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim>();
        engine::Transform* panel = PopupPanel(popup, root, "Chest Opened", {900, 1200});
        // Next is the only way on.
        if (auto* close = popup->buttonClose.get()) engine::DestroyImmediate(close->gameObject());
        // PopupPanel has just stored the close button in this field, so the reference is cleared
        // along with the object it pointed to.
        popup->buttonClose = nullptr;
        // Both pictures let touches through. They stand side by side on the 900-wide panel,
        // spanning 70 to 430 and 470 to 830.
        const auto chestImage = [&](const char* name, glm::vec2 centre) {
            auto* image = Rect(name, panel, centre, {360, 360})->gameObject()->AddComponent<engine::Image>();
            image->SetRaycastTarget(false);
            return image;
        };
        popup->closeChestImage = chestImage("ChestClosed", {250, 820});
        popup->openChestImage = chestImage("ChestOpen", {650, 820});
        // The popup keeps an open and a closed picture for both chests, so changing the chest is a
        // matter of setting sprites on the same two images.
        popup->rareOpen = ChestSprite("chest_rare_open");
        popup->rareClose = ChestSprite("chest_rare_closed");
        // The rare chest until a reveal names its chest.
        popup->closeChestImage->SetSprite(popup->rareClose);
        popup->openChestImage->SetSprite(popup->rareOpen);
        popup->epicOpen = ChestSprite("chest_epic_open");
        popup->epicClose = ChestSprite("chest_epic_closed");
        {
            const float side = UIGearChestRewardSlot::SlotDisplaySize;
            // This slot is put together like the slot template but built in place, since the
            // reveal has a single one and the popup refers to it directly. It is left inactive
            // here, so its place on the panel starts empty.
            engine::RectTransform* claimed = Rect("ClaimedItem", panel, {450, 560}, {side, side});
            claimed->gameObject()->SetActive(false);
            auto* slot = claimed->gameObject()->AddComponent<UIGearChestRewardSlot>();
            slot->itemFrameRoot = claimed;
            slot->itemFramePrefab = kGearFrameTemplate;
            popup->claimedItemIcon = slot;
        }
        // The three texts start empty and step down by 70 pixels, from 420 to 350 to 280. The last
        // one ends at 250, above the Next button's top at 205.
        popup->itemNameText = Label("ItemName", panel, {450, 420}, {800, 70}, "", 48.f);
        popup->rarityText = Label("Rarity", panel, {450, 350}, {800, 60}, "", 40.f);
        popup->remainingText = Label("Remaining", panel, {450, 280}, {800, 60}, "", 36.f);
        // No click handler is passed; the popup gets the button itself through buttonNext.
        popup->buttonNext = Button("ButtonNext", panel, {450, 140}, {420, 130}, "Next");
        // The opened chest flies off to the shop button as the reveal shows.
        AddShowFlight(popup, root.object->AddComponent<Vexa::Game::Helpers::ChestAnimHelper>(), panel, {250, 820},
                      popup->rareClose);
        root.object->SetActive(true);
    }
    // Chest rewards: a grid of five frames a row under the banner, the close button below it.
    {
        ElementRoot root = MakeElementRoot("UIPopUpGearChestRewards", canvas, true);
        auto* popup = root.object->AddComponent<UIPopUpGearChestRewards>();
        engine::Transform* panel = PopupPanel(popup, root, "Rewards", {900, 1200});
        // The list sits on the panel's own object, and the rects it works with are handed to it
        // one by one below.
        auto* list = panel->gameObject()->AddComponent<UIGearChestRewardList>();
        // The banner is created before the rewards area, so it lies behind the frames. It spans
        // about 573 to 827 in height, and the area 596 to 804 within it.
        engine::RectTransform* banner = Rect("Banner", panel, {450, 700}, {880, 254.44f});
        banner->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.12f, 0.2f, 1.f});
        banner->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
        engine::RectTransform* area = Rect("RewardsArea", panel, {450, 700}, {860, 207.5f});
        // No column count is fixed here. The grid is also handed to the list as gridLayout, next
        // to the area and the banner.
        auto* grid = area->gameObject()->AddComponent<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid>();
        grid->SetCellSize({UIGearChestRewardSlot::SlotDisplaySize, UIGearChestRewardSlot::SlotDisplaySize});
        grid->SetSpacing({12.f, 20.f});
        grid->SetChildAlignment(Vexa::Core::UI::Components::Layout::Group::TextAnchor::UpperCenter);
        list->container = area;
        list->gridLayout = grid;
        list->rewardsArea = area;
        list->banner = banner;
        list->slotPrefab = kRewardSlotTemplate;
        // The button sits at the middle of an area of its own, so whatever moves closeButtonArea
        // carries the button along.
        engine::RectTransform* closeArea = Rect("CloseArea", panel, {450, 267}, {420, 140});
        // Claim calls the popup's close handler, so claiming here means closing the summary. The
        // captured popup is on an object above the button, so the two go together.
        Button("ButtonClaim", closeArea, {210, 70}, {400, 130}, "Claim", [popup] { popup->OnButtonCloseClick(); });
        list->closeButtonArea = closeArea;
        popup->rewardList = list;
        // The gear won flies to the gear page's button as the summary shows.
        AddShowFlight(popup, root.object->AddComponent<Vexa::Game::Helpers::GearAnimHelper>(), panel, {450, 700});
        root.object->SetActive(true);
    }
    // Chest drop chances: a section a drop kind, top down, each with its pieces in rows.
    {
        ElementRoot root = MakeElementRoot("UIPopUpGearChestInfo", canvas, true);
        auto* popup = root.object->AddComponent<Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestInfo>();
        // The popup's header is its title ("CHANCES"), in the title's place.
        engine::Transform* panel = PopupPanel(popup, root, "", {900, 1500});
        // The header is centred 80 below the top of the 1500-high panel and is 100 high, which
        // matches the title defaults in PopupLook. If those change, this position has to follow.
        engine::Text* header = Label("Header", panel, {450, 1420}, {600, 100}, "", 60.f);
        header->SetAlignment(engine::TextAlignment::MiddleCenter);
        popup->txtHeader = header;
        // The list spans 20 to 1280 in height and ends 90 below the header. Its content is the
        // parent for the sections, which the popup refers to by template name.
        ScrollList list = VerticalScrollList("Sections", panel, {450, 650}, {860, 1260}, 8.f);
        popup->scrollRect = list.scroll;
        popup->sectionsContainer = list.content;
        popup->sectionPrefab = kInfoSectionTemplate;
        root.object->SetActive(true);
    }
}

}  // namespace content::screens
