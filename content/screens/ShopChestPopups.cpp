// The chest popups: the reveal, one reward a press of Next; the summary of what dropped; and a
// chest's drop chances.
#include <memory>
#include <string>

#include "content/screens/FlyToButtons.h"
#include "content/screens/GearPage.h"
#include "content/screens/ScreenKit.h"
#include "content/screens/ShopScreens.h"
#include "platform/canvas/Image.h"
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
#include "ui/framework/layout/UILayoutGroupGrid.h"
#include "ui/pages/gear/UIGearItemFrame.h"

namespace content::screens {

using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardList;
using Vexa::Game::UI::Popups::GearChest::UIGearChestRewardSlot;
using Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewards;

namespace {

// The reveal's chest images: plain sprites by name.
const engine::Sprite* ChestSprite(const std::string& name) {
    const std::string path = "Sprites/Gear/" + name;
    engine::Resources::RegisterFactory<engine::Sprite>(path, [name] {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        sprite->rect = engine::Rect(0.f, 0.f, 256.f, 256.f);
        return sprite;
    });
    return engine::Resources::Load<engine::Sprite>(path);
}

constexpr const char* kGearFrameTemplate = "Prefabs/UI/GearChestItemFrame";
constexpr const char* kRewardSlotTemplate = "Prefabs/UI/GearChestRewardSlot";
constexpr const char* kInfoSectionTemplate = "Prefabs/UI/GearChestInfoSection";
constexpr const char* kInfoEntryTemplate = "Prefabs/UI/GearChestInfoEntry";

// The chest popups' templates: the gear frame, a reward slot, a chance section and its entries.
void RegisterGearChestTemplates() {
    using Vexa::Game::UI::Popups::GearChest::UIGearChestInfoEntry;
    using Vexa::Game::UI::Popups::GearChest::UIGearChestInfoSection;
    engine::Prefabs::Register(kGearFrameTemplate, [](engine::Transform* parent) {
        return BuildGearItemFrame("ItemFrame", parent, {0, 0}, UIGearChestRewardSlot::ItemFrameBaseSize)->gameObject();
    });
    engine::Prefabs::Register(kRewardSlotTemplate, [](engine::Transform* parent) {
        const float side = UIGearChestRewardSlot::SlotDisplaySize;
        engine::RectTransform* rect = Rect("Slot", parent, {0, 0}, {side, side});
        rect->gameObject()->SetActive(false);
        auto* slot = rect->gameObject()->AddComponent<UIGearChestRewardSlot>();
        slot->itemFrameRoot = rect;
        slot->itemFramePrefab = kGearFrameTemplate;
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
    engine::Prefabs::Register(kInfoEntryTemplate, [](engine::Transform* parent) {
        engine::RectTransform* rect = Rect("Entry", parent, {0, 0}, {130, 150});
        rect->gameObject()->SetActive(false);
        auto* entry = rect->gameObject()->AddComponent<UIGearChestInfoEntry>();
        entry->itemFrameRoot = Rect("Frame", rect, {65, 90}, {110, 110});
        entry->itemFramePrefab = kGearFrameTemplate;
        entry->txtPercent = Label("Percent", rect, {65, 18}, {130, 36}, "", 24.f);
        engine::Image* lock = Icon("Lock", rect, {65, 90}, {60, 60});
        lock->SetColor({0.f, 0.f, 0.f, 0.6f});
        lock->gameObject()->SetActive(false);
        entry->lockImage = lock->gameObject();
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
    engine::Prefabs::Register(kInfoSectionTemplate, [](engine::Transform* parent) {
        engine::RectTransform* rect = Rect("Section", parent, {0, 0}, {860, 300});
        rect->gameObject()->SetActive(false);
        auto* section = rect->gameObject()->AddComponent<UIGearChestInfoSection>();
        section->txtTitle = Label("Title", rect, {250, 275}, {480, 50}, "", 36.f);
        section->txtProbability = Label("Chance", rect, {700, 275}, {300, 50}, "", 36.f);
        engine::RectTransform* items = Rect("Items", rect, {430, 125}, {860, 240});
        auto* grid = items->gameObject()->AddComponent<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid>();
        grid->SetCellSize({95, 115});
        grid->SetSpacing({8, 6});
        grid->SetConstraint(Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid::Constraint::FixedColumnCount);
        grid->SetConstraintCount(8);
        section->itemsContainer = items;
        section->entryPrefab = kInfoEntryTemplate;
        rect->gameObject()->SetActive(true);
        return rect->gameObject();
    });
}

}  // namespace

void BuildChestPopups(engine::Transform* canvas) {
    RegisterGearChestTemplates();
    // The chest reveal, one reward a press of Next, before the summary.
    {
        ElementRoot root = MakeElementRoot("UIPopUpGearChestRewardsAnim", canvas, true);
        auto* popup = root.object->AddComponent<Vexa::Game::UI::Popups::GearChest::UIPopUpGearChestRewardsAnim>();
        engine::Transform* panel = PopupPanel(popup, root, "Chest Opened", {900, 1200});
        // Next is the only way on.
        if (auto* close = popup->buttonClose.get()) engine::DestroyImmediate(close->gameObject());
        popup->buttonClose = nullptr;
        const auto chestImage = [&](const char* name, glm::vec2 centre) {
            auto* image = Rect(name, panel, centre, {360, 360})->gameObject()->AddComponent<engine::Image>();
            image->SetRaycastTarget(false);
            return image;
        };
        popup->closeChestImage = chestImage("ChestClosed", {250, 820});
        popup->openChestImage = chestImage("ChestOpen", {650, 820});
        popup->rareOpen = ChestSprite("chest_rare_open");
        popup->rareClose = ChestSprite("chest_rare_closed");
        popup->epicOpen = ChestSprite("chest_epic_open");
        popup->epicClose = ChestSprite("chest_epic_closed");
        {
            const float side = UIGearChestRewardSlot::SlotDisplaySize;
            engine::RectTransform* claimed = Rect("ClaimedItem", panel, {450, 560}, {side, side});
            claimed->gameObject()->SetActive(false);
            auto* slot = claimed->gameObject()->AddComponent<UIGearChestRewardSlot>();
            slot->itemFrameRoot = claimed;
            slot->itemFramePrefab = kGearFrameTemplate;
            popup->claimedItemIcon = slot;
        }
        popup->itemNameText = Label("ItemName", panel, {450, 420}, {800, 70}, "", 48.f);
        popup->rarityText = Label("Rarity", panel, {450, 350}, {800, 60}, "", 40.f);
        popup->remainingText = Label("Remaining", panel, {450, 280}, {800, 60}, "", 36.f);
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
        auto* list = panel->gameObject()->AddComponent<UIGearChestRewardList>();
        engine::RectTransform* banner = Rect("Banner", panel, {450, 700}, {880, 254.44f});
        banner->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.12f, 0.2f, 1.f});
        banner->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
        engine::RectTransform* area = Rect("RewardsArea", panel, {450, 700}, {860, 207.5f});
        auto* grid = area->gameObject()->AddComponent<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupGrid>();
        grid->SetCellSize({UIGearChestRewardSlot::SlotDisplaySize, UIGearChestRewardSlot::SlotDisplaySize});
        grid->SetSpacing({12.f, 20.f});
        grid->SetChildAlignment(Vexa::Core::UI::Components::Layout::Group::TextAnchor::UpperCenter);
        list->container = area;
        list->gridLayout = grid;
        list->rewardsArea = area;
        list->banner = banner;
        list->slotPrefab = kRewardSlotTemplate;
        engine::RectTransform* closeArea = Rect("CloseArea", panel, {450, 267}, {420, 140});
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
        engine::Transform* panel = PopupPanel(popup, root, "Drop Chances", {900, 1500});
        popup->txtHeader = Label("Header", panel, {450, 1330}, {760, 70}, "", 48.f);
        ScrollList list = VerticalScrollList("Sections", panel, {450, 650}, {860, 1260}, 8.f);
        popup->scrollRect = list.scroll;
        popup->sectionsContainer = list.content;
        popup->sectionPrefab = kInfoSectionTemplate;
        root.object->SetActive(true);
    }
}

}  // namespace content::screens
