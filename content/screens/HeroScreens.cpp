// The hero page: the two slots at the top, the selected hero's portrait, texts and buttons in the
// middle with its upgrade nodes beside, the roster cards along the bottom, and the skills panel
// over it all while open.
#include "content/screens/HeroScreens.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/pages/heroes/UIHeroSkillsPopup.h"
#include "ui/pages/heroes/UIHeroWidgets.h"
#include "ui/pages/heroes/UIPageHero.h"

namespace content::screens {

namespace {

using namespace Vexa::Game::UI::Screen::Main::Pagination::Pages::Hero;
using Vexa::UI::Core::Components::Button::UIButton;
using Vexa::UI::Core::Components::Element::UIElement;

constexpr glm::vec2 kCardSize{240, 300};
constexpr float kCardGap = 20.f;
constexpr glm::vec2 kRowSize{580, 70};
constexpr glm::vec2 kSkillCardSize{310, 200};
constexpr float kSkillCardGap = 35.f;

engine::GameObject* Badge(const std::string& name, engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                          const std::string& text, float fontSize = 32.f) {
    engine::RectTransform* rect = Rect(name, parent, centre, size);
    Label("Label", rect, size * 0.5f, size, text, fontSize);
    return rect->gameObject();
}

// One roster card, placed after the cards already in the container.
UIHeroCardFrame* BuildCard(engine::Transform* container) {
    const float x = kCardSize.x * 0.5f + static_cast<float>(container->childCount()) * (kCardSize.x + kCardGap);
    UIButton* button =
        Button("HeroCard" + std::to_string(container->childCount()), container, {x, kCardSize.y * 0.5f}, kCardSize, "");
    engine::GameObject* object = button->gameObject();
    object->SetActive(false);
    auto* card = object->AddComponent<UIHeroCardFrame>();
    card->imgCardBackground = object->GetComponent<engine::Image>();
    card->clickButton = button;
    card->imgPortrait = Icon("Portrait", object->transform(), {120, 190}, {180, 180});
    card->imgNameBackground = Icon("NameBackground", object->transform(), {120, 80}, {240, 50});
    card->txtName = Label("Name", object->transform(), {120, 80}, {240, 50}, "", 34.f);
    card->txtLevel = Label("Level", object->transform(), {30, 275}, {50, 40}, "", 30.f);
    card->equippedBadge = Badge("EquippedBadge", object->transform(), {162, 275}, {150, 40}, "Equipped", 28.f);
    card->unlockingLabel = Badge("UnlockingLabel", object->transform(), {120, 130}, {220, 40}, "Unlocking");
    engine::RectTransform* bar = Rect("BottomBar", object->transform(), {120, 25}, {240, 50});
    card->bottomBar = bar->gameObject();
    card->barFill = Icon("Fill", bar, {120, 25}, {240, 50});
    card->imgBarIcon = Icon("Icon", bar, {25, 25}, {40, 40});
    // Right of the bar's icon, so the count never runs under it.
    // "Unlock Blaze First" in two lines.
    card->txtBarLabel = Label("BarLabel", bar, {145, 25}, {180, 54}, "", 24.f);
    card->txtBarLabel->SetWrap(true);
    object->SetActive(true);
    return card;
}

// One node line, below the lines already in the container.
UIHeroNodeRow* BuildNodeRow(engine::Transform* container) {
    const int index = container->childCount();
    engine::RectTransform* rect =
        Rect("HeroNode" + std::to_string(index), container,
             {kRowSize.x * 0.5f, 640.f - kRowSize.y * (static_cast<float>(index) + 0.5f)}, kRowSize);
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* row = object->AddComponent<UIHeroNodeRow>();
    row->imgIcon = Icon("Icon", rect, {35, 35}, {60, 60});
    // The description beside the icon, wide enough for the longest node text; the level it grants
    // above its state at the row's end, inside the screen.
    row->txtDescription = Label("Description", rect, {267, 35}, {390, 60}, "", 24.f);
    row->txtDescription->SetAlignment(engine::TextAlignment::MiddleLeft);
    row->lockedBadge = Badge("LockedBadge", rect, {520, 18}, {116, 34}, "Locked", 24.f);
    row->activeBadge = Badge("ActiveBadge", rect, {520, 18}, {116, 34}, "Done", 24.f);
    row->levelBadge = Badge("LevelBadge", rect, {520, 52}, {116, 34}, "", 24.f);
    row->txtLevelBadge = row->levelBadge->transform()->Find("Label")->GetComponent<engine::Text>();
    object->SetActive(true);
    return row;
}

// One skill card of the skills panel, in a grid of three: the icon over the name, which wraps
// onto a second line; a locked card is dimmed with "Locked" over its icon.
UIHeroSkillCard* BuildSkillCard(engine::Transform* container) {
    const int index = container->childCount();
    const float column = static_cast<float>(index % 3), row = static_cast<float>(index / 3);
    const glm::vec2 centre{kSkillCardSize.x * (column + 0.5f) + kSkillCardGap * column,
                           900.f - (kSkillCardSize.y + kSkillCardGap) * row - kSkillCardSize.y * 0.5f};
    engine::RectTransform* rect = Rect("HeroSkillCard" + std::to_string(index), container, centre, kSkillCardSize);
    engine::GameObject* object = rect->gameObject();
    object->SetActive(false);
    auto* card = object->AddComponent<UIHeroSkillCard>();
    card->imgFrame = object->AddComponent<engine::Image>();
    card->imgFrame->SetRaycastTarget(false);
    const glm::vec2 iconAt{kSkillCardSize.x * 0.5f, 140.f};
    card->imgIcon = Icon("Icon", rect, iconAt, {90, 90});
    // Three lines of a long name fit under the icon.
    card->txtName = Label("Name", rect, {kSkillCardSize.x * 0.5f, 52.f}, {kSkillCardSize.x - 20.f, 100.f}, "", 28.f);
    card->txtName->SetAlignment(engine::TextAlignment::MiddleCenter);
    card->txtName->SetWrap(true);
    engine::RectTransform* overlay = Stretch("LockedOverlay", rect);
    auto* dim = overlay->gameObject()->AddComponent<engine::Image>();
    dim->SetColor({0.f, 0.f, 0.f, 0.45f});
    dim->SetRaycastTarget(false);
    Label("Label", overlay, iconAt, {kSkillCardSize.x - 40.f, 44.f}, "Locked", 32.f)
        ->SetAlignment(engine::TextAlignment::MiddleCenter);
    card->lockedOverlay = overlay->gameObject();
    object->SetActive(true);
    return card;
}

UIHeroSlotWidget* BuildSlot(engine::Transform* parent, int slotIndex, glm::vec2 centre) {
    UIButton* button = Button("HeroSlot" + std::to_string(slotIndex), parent, centre, {300, 200}, "");
    engine::GameObject* object = button->gameObject();
    object->SetActive(false);
    auto* slot = object->AddComponent<UIHeroSlotWidget>();
    slot->slotIndex = slotIndex;
    slot->clickButton = button;
    slot->imgPortrait = Icon("Portrait", object->transform(), {150, 115}, {130, 130});
    slot->txtState = Label("State", object->transform(), {150, 30}, {280, 40}, "", 30.f);
    slot->txtHeroName = Label("HeroName", object->transform(), {150, 178}, {280, 40}, "", 30.f);
    slot->lockedGroup = Badge("LockedGroup", object->transform(), {150, 100}, {300, 200}, "Premium");
    object->SetActive(true);
    return slot;
}

UIHeroSkillsPopup* BuildSkillsPopup(engine::Transform* parent) {
    engine::RectTransform* holder = Stretch("HeroSkillsPopup", parent);
    holder->gameObject()->SetActive(false);
    auto* popup = holder->gameObject()->AddComponent<UIHeroSkillsPopup>();
    engine::RectTransform* root = Stretch("Root", holder);
    root->gameObject()->AddComponent<engine::Image>()->SetColor({0.05f, 0.07f, 0.12f, 0.95f});
    popup->root = root->gameObject();
    popup->imgPortrait = Icon("Portrait", root, {540, 1500}, {260, 260});
    popup->txtHeroName = Label("HeroName", root, {540, 1320}, {600, 70}, "", 52.f);
    popup->txtLevel = Label("Level", root, {540, 1250}, {600, 60}, "", 40.f);
    popup->txtSectionTitle = Label("SectionTitle", root, {540, 1160}, {900, 60}, "", 40.f);
    for (engine::Text* line : {popup->txtHeroName, popup->txtLevel, popup->txtSectionTitle})
        line->SetAlignment(engine::TextAlignment::MiddleCenter);
    popup->btnClose = Button("ButtonClose", root, {960, 1600}, {140, 140}, "Close");
    popup->btnSkillsTab = Button("ButtonHeroSkillsTab", root, {360, 1060}, {320, 100}, "Skills");
    popup->btnPermaTab = Button("ButtonHeroPermaTab", root, {720, 1060}, {320, 100}, "Perma");
    // The current tab's bar under it.
    const auto marker = [&](const char* markerName, float x) {
        engine::Image* bar = Icon(markerName, root, {x, 1000}, {320, 12});
        bar->SetColor({0.98f, 0.72f, 0.2f, 1.f});
        return bar->gameObject();
    };
    popup->skillsTabSelected = marker("SkillsTabSelected", 360);
    popup->permaTabSelected = marker("PermaTabSelected", 720);
    popup->cardContainer = Rect("Cards", root, {540, 500}, {1000, 900});
    popup->cardPrefab = &BuildSkillCard;
    root->gameObject()->SetActive(false);
    holder->gameObject()->SetActive(true);
    return popup;
}

}  // namespace

void BuildHeroPage(engine::Transform* pages, Vexa::UI::Core::Components::Pagination::UIPagination* pagination,
                   engine::Transform* bar) {
    engine::RectTransform* rect = Stretch("UIPageHero", pages);
    rect->gameObject()->SetActive(false);
    engine::RectTransform* container = Stretch("Container", rect);
    auto* page = rect->gameObject()->AddComponent<UIPageHero>();
    page->Container = container->gameObject();
    page->analyticsButtonName = "hero";

    Label("HeroTitle", container, {540, 1690}, {600, 60}, "Heroes", 52.f);
    Button("ButtonSettings", container, {960, 1640}, {140, 140}, "Settings", [page] { page->OnclickButtonSettings(); });
    Button("ButtonGiantHunt", container, {120, 1640}, {140, 140}, "Giant Hunt",
           [page] { page->OnClickBtnGiantHunt(); });

    engine::RectTransform* locked = Stretch("LockedContent", container);
    page->lockedContent = locked->gameObject();
    page->txtLockedRequirement = Label("LockedRequirement", locked, {540, 960}, {900, 200}, "", 52.f);

    engine::RectTransform* unlocked = Stretch("UnlockedContent", container);
    page->unlockedContent = unlocked->gameObject();
    page->slotWidgets = {BuildSlot(unlocked, 0, {360, 1555}), BuildSlot(unlocked, 1, {720, 1555})};

    page->imgPortrait = Icon("Portrait", unlocked, {280, 1200}, {300, 300});
    page->txtHeroName = Label("HeroName", unlocked, {280, 1010}, {460, 70}, "", 52.f);
    page->txtLevel = Label("HeroLevel", unlocked, {280, 940}, {460, 60}, "", 40.f);
    page->txtAbilityTag = Label("AbilityTag", unlocked, {280, 880}, {460, 60}, "", 36.f);
    page->btnPerks = Button("ButtonHeroSkills", unlocked, {180, 760}, {260, 110}, "Skills");
    page->btnEquip = Button("ButtonHeroEquip", unlocked, {480, 760}, {300, 110}, "Equip");
    page->txtEquipLabel = ButtonLabel(page->btnEquip);
    page->btnAction = Button("ButtonHeroAction", unlocked, {810, 760}, {320, 110}, "Unlock");
    page->txtActionLabel = ButtonLabel(page->btnAction);
    // The cost with its currency's picture on its left.
    page->txtActionCost = Label("Cost", page->btnAction->transform(), {190, 15}, {160, 30}, "", 28.f);
    page->txtActionCost->SetAlignment(engine::TextAlignment::MiddleLeft);
    page->imgActionCurrency = Icon("CostIcon", page->btnAction->transform(), {90, 15}, {30, 30});
    page->imgActionCurrency->gameObject()->SetActive(false);

    page->nodeContainer = Rect("Nodes", unlocked, {770, 1130}, {580, 640});
    page->nodeRowPrefab = &BuildNodeRow;
    page->rosterContainer = Rect("Roster", unlocked, {540, 420}, {1040, 320});
    page->cardPrefab = &BuildCard;
    page->skillsPopup = BuildSkillsPopup(container);
    rect->gameObject()->SetActive(true);

    pagination->pages.push_back(page);
    const int index = static_cast<int>(pagination->pages.size()) - 1;
    PageTab("ButtonPageHero", bar, {756, 1870}, {200, 90}, "Hero", pagination, index);
}

}  // namespace content::screens
