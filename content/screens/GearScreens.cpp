// The gear page: battle power and boosts at the top, the six worn slots around the character
// preview, the set-bonus summary, merge and unequip-all buttons, the tab bar of the lower area
// with one row per gear set, and the detail and merge panels over it.
#include "content/screens/GearScreens.h"

#include <string>

#include "content/screens/GearHud.h"
#include "content/screens/GearPage.h"
#include "content/screens/ScreenKit.h"
#include <tuple>
#include <utility>

#include "data/core/DB_Currency.h"
#include "data/gear/eGearSlotType.h"
#include "game/meta/gear/GearRules.h"
#include "game/runner/CharacterGearVisualManager.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"
#include "ui/flow/hud/SecondaryEquippedGearSlotView.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/gear/UIGearDownInfoPanel.h"
#include "ui/pages/gear/UIGearDownTabController.h"
#include "ui/pages/gear/UIGearEquippedSlotView.h"
#include "ui/pages/gear/UIGearInventorySetRow.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "ui/pages/gear/UIGearMergePanel.h"
#include "ui/pages/gear/UIGearPageCharacterDisplay.h"
#include "ui/pages/gear/UIGearValueBoostRowView.h"
#include "ui/pages/gear/UIPageGear.h"

namespace content::screens {

namespace {

using namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear;
using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Pagination::UIPagination;

constexpr float kSlotFrame = 130.f;
// Six rows from just above the page's foot to under the tabs, each tall enough for the set's
// bonus in three lines; frames large enough for their level at a size the window reads.
constexpr float kRowFrame = 96.f;
constexpr float kRowHeight = 130.f;
constexpr float kRowsHeight = 780.f;
constexpr float kRowsBottom = 44.f;

engine::Text* Centred(engine::Text* label) {
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    return label;
}

engine::GameObject* Picture(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                            glm::vec4 colour) {
    auto* image = Rect(name, parent, centre, size)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    return image->gameObject();
}

// An empty worn slot shows what it takes: the piece's outline, faint, and the slot's name, on
// the frame's empty look (shown only while nothing is worn there).
void MarkEmptySlot(engine::Transform* frame, int slot) {
    static constexpr const char* kOutlines[] = {"blade", "gauntlets", "boots", "armor", "helm", "earring"};
    static constexpr const char* kNames[] = {"Weapon", "Gloves", "Boots", "Armor", "Helmet", "Earring"};
    engine::Transform* empty = frame->Find("EmptyOverlay");
    if (empty == nullptr || slot < 0 || slot >= 6) return;
    engine::Image* outline =
        Icon("SlotPicture", empty, {kSlotFrame * 0.5f, kSlotFrame * 0.58f}, glm::vec2(kSlotFrame * 0.5f));
    outline->SetSprite(UISprite(std::string("icon_gear_king_") + kOutlines[slot]));
    outline->SetColor({0.55f, 0.58f, 0.66f, 0.45f});
    outline->SetRaycastTarget(false);
    Centred(Label("SlotName", empty, {kSlotFrame * 0.5f, kSlotFrame * 0.16f}, {kSlotFrame - 12.f, 30.f}, kNames[slot],
                  24.f))
        ->SetColor({0.75f, 0.78f, 0.85f, 1.f});
}

// One set row: name and bonus text, the six slot frames, the bonus toggle and the lock panel.
UIGearInventorySetRow* BuildSetRow(engine::Transform* container) {
    const int index = container->childCount();
    engine::RectTransform* rect = Rect(
        "SetRow_" + std::to_string(index), container,
        {520.f, kRowsHeight - kRowHeight * 0.5f - kRowHeight * static_cast<float>(index)}, {1040.f, kRowHeight - 6.f});
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* row = object->AddComponent<UIGearInventorySetRow>();
    const float middle = kRowHeight * 0.5f - 3.f;
    row->setNameText = Label("SetName", rect, {117.f, middle + 42.f}, {224.f, 36.f}, "", 30.f);
    // The bonus in up to three lines under the set's name, clear of the slots.
    row->explanationText = Label("Explanation", rect, {117.f, middle - 18.f}, {224.f, 84.f}, "", 24.f);
    row->explanationText->SetAlignment(engine::TextAlignment::UpperLeft);
    row->explanationText->SetWrap(true);
    for (int s = 0; s < 6; ++s) {
        const auto slot = static_cast<eGearSlotType>(s);
        UIGearItemFrame* frame = BuildGearItemFrame(std::string("Slot_") + std::to_string(s), rect,
                                                    {290.f + 100.f * static_cast<float>(s), middle}, kRowFrame);
        row->slotBindings.push_back({slot, frame});
    }
    UIButton* toggle = Button("ButtonSetBonus", rect, {950.f, middle}, {130.f, 80.f}, "");
    row->setBonusToggleButton = toggle;
    // Ticked while the set's bonus is on, an empty box while it is off; the word says what it turns.
    row->checkEnabled = Icon("CheckEnabled", toggle->transform(), {30.f, 40.f}, {44.f, 44.f})->gameObject();
    row->checkEnabled->GetComponent<engine::Image>()->SetSprite(UISprite("icon_equipped"));
    row->checkDisabled = Picture("CheckDisabled", toggle->transform(), {30.f, 40.f}, {44.f, 44.f}, glm::vec4(1.f));
    Centred(Label("Label", toggle->transform(), {88.f, 40.f}, {80.f, 40.f}, "Bonus", 26.f));
    row->checkDisabled->GetComponent<engine::Image>()->SetSprite(UISprite("check_box_empty"));
    engine::RectTransform* lock = Rect("LockPanel", rect, {520.f, middle}, {1040.f, kRowHeight - 6.f});
    lock->gameObject()->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.75f});
    lock->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    row->lockPanel = lock->gameObject();
    // The unlock text over the dimmed slots, clear of the bonus toggle.
    row->lockText = Centred(Label("LockText", lock, {540.f, middle}, {560.f, 90.f}, "", 30.f));
    object->SetActive(true);
    return row;
}

// One rarity-tier line of the detail panel.
void BuildBoostRow(engine::Transform* container, int index) {
    engine::RectTransform* rect = Rect("StatLine_" + std::to_string(index), container,
                                       {240.f, 150.f - 40.f * static_cast<float>(index)}, {480.f, 36.f});
    Icon("LockedImage", rect, {18.f, 18.f}, {30.f, 30.f})->SetSprite(UISprite("icon_lock"));
    Icon("UnlockedImage", rect, {18.f, 18.f}, {30.f, 30.f})->SetSprite(UISprite("icon_equipped"));
    Label("Label", rect, {260.f, 18.f}, {420.f, 36.f}, "Stat:", 26.f);
    rect->gameObject()->AddComponent<UIGearValueBoostRowView>();
}

UIGearDownInfoPanel* BuildDetailPanel(engine::Transform* parent) {
    engine::RectTransform* rect = Rect("GearDetailPanel", parent, {540.f, 520.f}, {1040.f, 720.f});
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    engine::RectTransform* c = Stretch("Container", rect);
    c->gameObject()->AddComponent<engine::Image>()->SetColor({0.08f, 0.1f, 0.16f, 0.97f});
    auto* panel = object->AddComponent<UIGearDownInfoPanel>();
    panel->Container = c->gameObject();

    panel->titleBackgroundImage =
        Rect("TitleBackground", c, {520.f, 670.f}, {1040.f, 90.f})->gameObject()->AddComponent<engine::Image>();
    panel->titleBackgroundImage->SetRaycastTarget(false);
    panel->titleText = Centred(Label("Title", c, {520.f, 670.f}, {800.f, 80.f}, "", 44.f));
    panel->rarityText = Label("Rarity", c, {400.f, 590.f}, {400.f, 50.f}, "", 30.f);
    panel->levelText = Label("Level", c, {400.f, 540.f}, {400.f, 50.f}, "", 30.f);
    panel->previewFrame = BuildGearItemFrame("PreviewFrame", c, {110.f, 560.f}, 140.f);
    panel->primaryStatLabelText = Label("PrimaryStatLabel", c, {760.f, 590.f}, {300.f, 50.f}, "", 30.f);
    panel->primaryStatValueText = Label("PrimaryStatValue", c, {760.f, 540.f}, {300.f, 50.f}, "", 34.f);

    engine::RectTransform* lines = Rect("StatLines", c, {260.f, 360.f}, {480.f, 180.f});
    for (int i = 0; i < 4; ++i) BuildBoostRow(lines, i);
    panel->statLinesContainer = lines;

    panel->setBonusTitleText = Label("SetBonusTitle", c, {780.f, 440.f}, {480.f, 44.f}, "", 28.f);
    panel->setBonusCountText = Label("SetBonusCount", c, {780.f, 395.f}, {480.f, 40.f}, "", 28.f);
    panel->setBonusExplanationText = Label("SetBonusExplanation", c, {780.f, 340.f}, {480.f, 60.f}, "", 24.f);

    // The next level's step: the bonus now, an arrow, the bonus after it in green; at the rarity's
    // last level the hint to merge instead.
    panel->levelUpStatNameText = Label("LevelUpStat", c, {260.f, 200.f}, {300.f, 40.f}, "", 26.f);
    panel->levelUpFromValueText = Centred(Label("LevelUpFrom", c, {460.f, 200.f}, {120.f, 40.f}, "", 26.f));
    panel->levelUpToValueText = Centred(Label("LevelUpTo", c, {640.f, 200.f}, {120.f, 40.f}, "", 26.f));
    panel->levelUpToValueText->SetColor({0.45f, 0.95f, 0.45f, 1.f});
    panel->levelUpUpgradeableContent =
        Centred(Label("LevelUpUpgradeable", c, {550.f, 200.f}, {50.f, 40.f}, "→", 30.f))->gameObject();
    panel->levelUpRarityUpgradeContent =
        Label("LevelUpRarityUpgrade", c, {860.f, 200.f}, {300.f, 40.f}, "Merge for a higher rarity", 22.f)
            ->gameObject();

    panel->equipUnequipButton = Button("ButtonEquip", c, {170.f, 80.f}, {280.f, 110.f}, "");
    panel->equipUnequipButtonText =
        Centred(Label("Label", panel->equipUnequipButton->transform(), {140.f, 55.f}, {280.f, 110.f}, "EQUIP", 40.f));
    // Level up and max: the caption over the price in gear stones.
    const auto upgrade = [&](const char* name, float x, const char* caption, glm::vec4 colour) {
        UIButton* button = Button(name, c, {x, 80.f}, {280.f, 110.f}, "");
        button->GetComponent<engine::Image>()->SetColor(colour);
        Centred(Label("Label", button->transform(), {140.f, 78.f}, {280.f, 50.f}, caption, 34.f));
        engine::Image* stone = Icon("CostIcon", button->transform(), {100.f, 30.f}, {36.f, 36.f});
        if (const DB_Currency* gearStone = DB_Currency::E_GearStone()) stone->SetSprite(gearStone->DefaultIcon());
        engine::Text* cost = Label("Cost", button->transform(), {190.f, 30.f}, {140.f, 40.f}, "", 28.f);
        cost->SetAlignment(engine::TextAlignment::MiddleLeft);
        return std::pair{button, cost};
    };
    std::tie(panel->levelUpButton, panel->levelUpCostText) =
        upgrade("ButtonLevelUp", 470.f, "LEVEL UP", {0.15f, 0.5f, 0.24f, 1.f});
    std::tie(panel->maxLevelButton, panel->maxLevelCostText) =
        upgrade("ButtonMaxLevel", 770.f, "MAX", {0.6f, 0.32f, 0.06f, 1.f});
    panel->closeButton = Button("ButtonClose", c, {985.f, 665.f}, {90.f, 90.f}, "X");
    object->SetActive(true);
    return panel;
}

// The preview character: one mesh per gear set for every visual slot, and the underwear.
UIGearPageCharacterDisplay* BuildCharacterDisplay(engine::Transform* anchor) {
    engine::GameObject* object = engine::GameObject::Create("CharacterDisplay", anchor);
    engine::GameObject* model = engine::GameObject::Create("Model", object->transform());
    auto* visuals = model->AddComponent<Vexa::Game::Components::Characters::CharacterGearVisualManager>();
    static constexpr const char* kSlotNames[] = {"Weapon", "Gloves", "Boots", "Armor", "Helmet", "Earring"};
    for (int s = 0; s < 6; ++s) {
        const auto slot = static_cast<eGearSlotType>(s);
        if (!Vexa::Game::Components::Characters::CharacterGearVisualManager::IsVisualSlot(slot)) continue;
        auto& list = visuals->slotVisualLists.emplace_back();
        list.slotType = slot;
        for (eGearSet set : Vexa::Game::Components::Gear::kAllGearSets) {
            engine::GameObject* mesh = engine::GameObject::Create(
                std::string("Gear_") + kSlotNames[s] + "_" + Vexa::Game::Components::Gear::GearSetName(set),
                model->transform());
            mesh->SetActive(false);
            list.setMeshes.push_back({set, mesh});
        }
    }
    engine::GameObject* underwear = engine::GameObject::Create("Underwear", model->transform());
    underwear->SetActive(false);
    visuals->underwear = underwear;
    return object->AddComponent<UIGearPageCharacterDisplay>();
}

}  // namespace

UIPageGear* BuildGearPage(UIPagination* pagination, engine::Transform* pages, engine::Transform* bar) {
    engine::RectTransform* rect = Stretch("UIPageGear", pages);
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    engine::RectTransform* c = Stretch("Container", rect);
    auto* page = object->AddComponent<UIPageGear>();
    page->Container = c->gameObject();
    page->analyticsButtonName = "gear";
    page->pageUnlockEra = Vexa::Game::Components::Gear::GearSetConfig::GetUnlockEra(eGearSet::King);

    engine::RectTransform* locked = Stretch("LockedContent", c);
    page->lockedContent = locked->gameObject();
    page->unlockedEraText = Label("UnlockText", locked, {540.f, 960.f}, {800.f, 200.f}, "", 48.f);
    engine::RectTransform* unlocked = Stretch("UnlockedContent", c);
    page->unlockedContent = unlocked->gameObject();
    engine::Transform* u = unlocked;
    // Beside both contents, as on the other main pages: settings are reachable while locked.
    Button("ButtonSettings", c, {960.f, 1645.f}, {140.f, 140.f}, "Settings", [page] { page->OnclickButtonSettings(); });

    // Summary.
    page->battlePowerText = Label("BattlePower", u, {540.f, 1660.f}, {600.f, 70.f}, "DPS 0", 56.f);
    const char* boostNames[] = {"BoostDamage", "BoostFireRate", "BoostRange"};
    for (int i = 0; i < 3; ++i)
        page->fightBoostValueTexts.push_back(
            Label(boostNames[i], u, {300.f + 240.f * static_cast<float>(i), 1590.f}, {220.f, 50.f}, "+0%", 40.f));

    // The worn slots around the character: Weapon, Gloves, Boots on the left, the rest on the right.
    engine::RectTransform* anchor = Rect("CharacterAnchor", u, {540.f, 1290.f}, {420.f, 480.f});
    page->characterDisplay = BuildCharacterDisplay(anchor);
    for (int s = 0; s < 6; ++s) {
        const float x = s < 3 ? 170.f : 910.f;
        const float y = 1450.f - 160.f * static_cast<float>(s % 3);
        engine::RectTransform* slotRect =
            Rect(std::string("EquippedSlot_") + std::to_string(s), u, {x, y}, glm::vec2(kSlotFrame));
        auto* view = slotRect->gameObject()->AddComponent<UIGearEquippedSlotView>();
        view->slotType = static_cast<eGearSlotType>(s);
        view->itemFrame = BuildGearItemFrame("Frame", slotRect, glm::vec2(kSlotFrame * 0.5f), kSlotFrame);
        MarkEmptySlot(view->itemFrame->transform(), s);
        page->equippedSlots.push_back(view);
    }

    // The active set bonus.
    // Between the two slot columns, the mark beside the text.
    page->setBonusLockedRoot = Picture("SetBonusLocked", u, {270.f, 1060.f}, {56.f, 56.f}, glm::vec4(1.f));
    page->setBonusLockedRoot->GetComponent<engine::Image>()->SetSprite(UISprite("icon_lock"));
    page->setBonusIconsRoot = Picture("SetBonusIcons", u, {270.f, 1060.f}, {56.f, 56.f}, glm::vec4(1.f));
    page->setBonusExplanationText = Label("SetBonusExplanation", u, {575.f, 1060.f}, {530.f, 80.f}, "", 28.f);
    page->setBonusExplanationText->SetWrap(true);

    Button("Merge_Button", u, {200.f, 975.f}, {300.f, 90.f}, "Merge");
    Button("ButtonUnequipAll", u, {540.f, 975.f}, {300.f, 90.f}, "Unequip All", [page] { page->OnClickUnequipAll(); });

    // The lower area: tabs and their pages; the set rows fill the Equipment page.
    engine::RectTransform* down = Stretch("DownTabs", u);
    engine::RectTransform* titles = Stretch("Titles", down);
    // A tab: its background lit while selected, a faint veil over it while not.
    const auto tab = [&](const char* name, float x, const char* caption) {
        UIButton* button = Button(name, titles, {x, 880.f}, {300.f, 80.f}, "");
        engine::RectTransform* background = Stretch("IMG_BG", button->transform());
        background->gameObject()->AddComponent<engine::Image>()->SetRaycastTarget(false);
        Centred(Label("Label", button->transform(), {150.f, 40.f}, {290.f, 80.f}, caption, 40.f));
        Picture("BG_White_Extras", button->transform(), {150.f, 40.f}, {300.f, 80.f}, {1.f, 1.f, 1.f, 0.08f});
    };
    tab("Equipment", 200.f, "Equipment");
    tab("ButtonTalents", 540.f, "Talents");
    tab("ButtonArtifacts", 880.f, "Artifacts");
    engine::RectTransform* equipment = Stretch("EquipmentPage", down);
    // The Talents and Artifacts pages carry a caption where the set rows stand on the Equipment page.
    for (const auto& [pageName, caption] : {std::pair{"TalentsPage", "Talents are coming soon"},
                                            std::pair{"ArtifactsPage", "Artifacts are coming soon"}}) {
        engine::RectTransform* other = Stretch(pageName, down);
        Centred(Label("ComingSoon", other, {540.f, 500.f}, {900.f, 80.f}, caption, 44.f));
        other->gameObject()->SetActive(false);
    }
    auto* tabs = down->gameObject()->AddComponent<UIGearDownTabController>();
    tabs->selectedTabBackground = UISprite("tab_gear_selected");
    tabs->unselectedTabBackground = UISprite("tab_gear_unselected");
    page->downTabController = tabs;
    engine::RectTransform* rows =
        Rect("SetRows", equipment, {540.f, kRowsBottom + kRowsHeight * 0.5f}, {1040.f, kRowsHeight});
    page->setRowsContainer = rows;
    page->createSetRow = BuildSetRow;

    // The panels over the lower area.
    page->downInfoPanel = BuildDetailPanel(u);
    UIGearMergePanel* merge =
        BuildGearMergePanel(static_cast<engine::RectTransform*>(static_cast<engine::Transform*>(u)));
    static_cast<engine::RectTransform*>(merge->transform())->SetAnchoredPosition({540.f, 900.f});
    if (merge->Container) merge->Container->AddComponent<engine::Image>()->SetColor({0.08f, 0.1f, 0.16f, 0.97f});
    page->mergePanel = merge;

    const int index = static_cast<int>(pagination->pages.size());
    pagination->pages.push_back(page);
    PageTab("ButtonPageGear", bar, {540.f, 1870.f}, {200.f, 90.f}, "Gear", pagination, index);
    object->SetActive(true);
    return page;
}

void BuildSecondaryEquippedGearSlot(engine::Transform* weaponSlotBar) {
    engine::RectTransform* rect = Rect("SecondaryEquippedGearSlot", weaponSlotBar, {900.f, 290.f}, {140.f, 140.f});
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    // A slot's dark well; without a gear weapon worn, a faint blade in it.
    Picture("Background", rect, {70.f, 70.f}, {140.f, 140.f}, {0.12f, 0.14f, 0.2f, 0.85f});
    engine::Image* icon = Icon("Icon", rect, {70.f, 70.f}, {120.f, 120.f});
    icon->SetSprite(UISprite("icon_gear_slot_weapon"));
    icon->SetColor({1.f, 1.f, 1.f, 0.35f});
    auto* view = object->AddComponent<Vexa::Game::UI::Components::WeaponSlots::SecondaryEquippedGearSlotView>();
    view->weaponIconImage = icon;
    view->lockIcon = Icon("Lock", rect, {110.f, 30.f}, {44.f, 44.f})->gameObject();
    view->lockIcon->GetComponent<engine::Image>()->SetSprite(UISprite("icon_lock"));
    object->SetActive(true);
}

}  // namespace content::screens
