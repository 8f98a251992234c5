// The look of every screen the shipped play scripts reach, checked after each line of each script
// as the script shows it: nothing drawn off the 1080x1920 screen (a scroll view's mask clips
// its list), no two texts of the screen in front over each other, no text wider than its rect at
// the size the window's font sets it in.
#include <algorithm>
#include <any>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Journey.h"
#include "app/LayoutCheck.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "app/UiTree.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/world/DB_Era.h"
#include "game/boot/ScreenHooks.h"
#include "ui/flow/popups/UIPopUpNextEra.h"
#include "ui/flow/popups/UIPopupEraInfo.h"
#include "core/LongExtensions.h"
#include "data/core/DB_Currency.h"
#include "game/boot/WalletManager.h"
#include "content/prefabs/Prefabs.h"
#include "events/passes/EventPassManager.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/flow/hud/WorldLabelGuard.h"
#include "ui/flow/tutorial/TutorialStepGoal.h"
#include "ui/framework/UIButton.h"
#include "ui/framework/UIElement.h"

namespace vexa::app {
namespace {

using LayoutCheck::Fault;

// The faults still open, by kind and screen: a fault of another kind or screen fails the scripts'
// checks and the walk of every screen, and an entry the walk no longer meets fails it, so the
// list only shrinks.
const std::set<std::pair<std::string, std::string>>& OpenFaults() {
    static const std::set<std::pair<std::string, std::string>> open = {};
    return open;
}

bool Open(const Fault& fault) { return OpenFaults().count({LayoutCheck::KindName(fault.kind), fault.screen}) != 0; }

std::vector<std::filesystem::path> ShippedScripts() {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(VEXA_PLAYS_DIR))
        if (entry.path().extension() == ".play") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

// Plays the script line by line on a fresh folder, checking the screens after each line: the
// faults found, each once, with the first line that showed it.
std::map<std::string, std::pair<Fault, std::string>> PlayAndCheck(const engine::testing::Harness& h,
                                                                  const std::filesystem::path& script,
                                                                  std::string& problem) {
    std::map<std::string, std::pair<Fault, std::string>> found;
    std::ifstream in(script);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<ScriptRunner::Command> commands;
    if (auto bad = ScriptRunner::Parse(text, commands)) {
        problem = *bad;
        return found;
    }
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / script.filename()).string();
    options.debugUser = true;
    // A script that moves the clock on plays on the simulated one, as `vexa play --clock` runs it.
    if (std::any_of(commands.begin(), commands.end(),
                    [](const ScriptRunner::Command& c) { return c.verb == ScriptRunner::Verb::Clock; }))
        options.clockStart = engine::Clock::DefaultStart();
    PlaySession play(options);
    std::string error;
    if (!play.Start(&error)) {
        problem = error;
        return found;
    }
    const auto step = [&](long frames) { play.Step(frames); };
    ScriptRunner runner({step, [&](std::string* why) { return play.Restart(why); },
                         [&] { return GameSession::SaveOnceAllowed(step, GameSession::kMostFramesToSave); }});
    for (const ScriptRunner::Command& command : commands) {
        std::FILE* sink = std::tmpfile();
        const int code = runner.Run({command}, sink, sink);
        std::fclose(sink);
        if (code != 0) {
            problem = "line " + std::to_string(command.line) + " failed: " + command.text;
            break;
        }
        // A press or a drag starts a move (a page slides, a popup fades in): the screen is looked
        // at once the script waits or reads it.
        using Verb = ScriptRunner::Verb;
        if (command.verb != Verb::Wait && command.verb != Verb::WaitFor && command.verb != Verb::Expect &&
            command.verb != Verb::Screen)
            continue;
        for (const Fault& fault : LayoutCheck::Check()) {
            const std::string key = LayoutCheck::Describe(Fault{fault.kind, fault.screen, fault.element, {}});
            if (found.count(key) == 0)
                found[key] = {fault, script.filename().string() + ":" + std::to_string(command.line)};
        }
    }
    play.Close();
    return found;
}

TEST(ShippedLayout, TheScriptsAreThere) { EXPECT_GE(ShippedScripts().size(), 10u); }

// One test a script, so the scripts play side by side.
class EveryScreenOfTheScript : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(EveryScreenOfTheScript, FitsTheScreenAndItsTextsFitAndStandApart) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    std::string problem;
    const auto found = PlayAndCheck(h, GetParam(), problem);
    EXPECT_TRUE(problem.empty()) << problem;
    std::string faults;
    for (const auto& [key, entry] : found)
        if (!Open(entry.first)) faults += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
    EXPECT_TRUE(faults.empty()) << "faults on the screens the script shows:" << faults;
}

INSTANTIATE_TEST_SUITE_P(ShippedLayout, EveryScreenOfTheScript, testing::ValuesIn(ShippedScripts()),
                         [](const testing::TestParamInfo<std::filesystem::path>& param) {
                             std::string name = param.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace vexa::app

namespace vexa::app {
namespace {

// The faults this test puts back; the texts still too small to read are the walk's open list.
bool Counted(const Fault& f) { return f.kind != Fault::Kind::TooSmall; }

bool Has(const std::vector<Fault>& faults, Fault::Kind kind, const std::string& element) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const Fault& f) { return f.kind == kind && f.element.find(element) != std::string::npos; });
}

bool HasAny(const std::vector<Fault>& faults, std::initializer_list<Fault::Kind> kinds, const std::string& element) {
    for (Fault::Kind kind : kinds)
        if (Has(faults, kind, element)) return true;
    return false;
}

// Old looks put back on the screen, each rect and text as it was kept to be put back after.
class PutBack {
public:
    ~PutBack() { Restore(); }
    void Place(engine::Transform* t, glm::vec2 centre, glm::vec2 size) {
        auto* rect = static_cast<engine::RectTransform*>(t);
        rects.push_back({rect, rect->anchoredPosition(), rect->sizeDelta()});
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(size);
    }
    // At a size, not shrinking to fit.
    void Set(engine::Text* text, float size, engine::TextAlignment alignment) {
        texts.push_back({text, text->fontSize(), text->bestFit(), text->bestFitMinSize(), text->alignment()});
        text->SetFontSize(size);
        text->SetBestFit(false, 0.f);
        text->SetAlignment(alignment);
    }
    void Restore() {
        for (auto r = rects.rbegin(); r != rects.rend(); ++r) {
            r->rect->SetAnchoredPosition(r->centre);
            r->rect->SetSizeDelta(r->size);
        }
        for (auto t = texts.rbegin(); t != texts.rend(); ++t) {
            t->text->SetFontSize(t->size);
            t->text->SetBestFit(t->bestFit, t->minSize);
            t->text->SetAlignment(t->alignment);
        }
        rects.clear();
        texts.clear();
    }

private:
    struct Rect {
        engine::RectTransform* rect;
        glm::vec2 centre, size;
    };
    struct Label {
        engine::Text* text;
        float size;
        bool bestFit;
        float minSize;
        engine::TextAlignment alignment;
    };
    std::vector<Rect> rects;
    std::vector<Label> texts;
};

// The check finds the faults it is for, put back: labels that do not shrink to fit ("SpecialOffer"
// and "Settings" wider than their buttons), the toasts below the screen, the drop-chances tiles
// over their titles, the shop's list once its viewport no longer clips it, the chest cards' lines
// in boxes too narrow for them, the gear frames' levels run into each other, the hero page's node
// lines with their level and state over the description and off the screen, the hero skills
// popup's names run together and a prestige row's name run into its value.
TEST(ShippedLayout, TheCheckFindsTheFaultsItIsFor) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "faults").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    const auto step = [&](long frames) { play.Step(frames); };
    ScriptRunner runner({step, [&](std::string* why) { return play.Restart(why); }, {}});
    const auto run = [&](const std::string& script) {
        std::vector<ScriptRunner::Command> commands;
        ASSERT_FALSE(ScriptRunner::Parse(script, commands).has_value());
        std::FILE* sink = std::tmpfile();
        EXPECT_EQ(runner.Run(commands, sink, sink), 0) << script;
        std::fclose(sink);
    };
    ASSERT_NO_FATAL_FAILURE(run("wait-for ButtonPageGear\nwait 3\n"));
    std::vector<engine::Text*> labels = engine::SceneManager::FindObjectsByType<engine::Text>(true);
    for (engine::Text* label : labels) label->SetBestFit(false, 0.f);
    std::vector<Fault> faults = LayoutCheck::Check();
    EXPECT_TRUE(Has(faults, Fault::Kind::TooWide, "ButtonSpecialOffer/Label"));
    EXPECT_TRUE(Has(faults, Fault::Kind::TooWide, "ButtonSettings/Label"));
    // The special offer's label as it first read, one word, cut by its button to "SpecialOffe".
    engine::Text* offer = UiTree::Find("ButtonSpecialOffer/Label", false).object->GetComponent<engine::Text>();
    const std::string offerText = offer->text();
    offer->SetText("SpecialOffer");
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooWide, "ButtonSpecialOffer/Label"));
    offer->SetText(offerText);
    for (engine::Text* label : labels) label->SetBestFit(true, std::min(label->fontSize(), 20.f));
    // A toast lifted back above the screen, where its panel once sat.
    engine::GameObject* toast = UiTree::Find("MoneyAlertManager/Toast", false).object;
    ASSERT_NE(toast, nullptr);
    const glm::vec3 toastAt = toast->transform()->position();
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::OffScreen, "MoneyAlertManager/Toast"));
    toast->transform()->SetPosition(toastAt + glm::vec3(0, 1000, 0));
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::OffScreen, "MoneyAlertManager/Toast"));
    toast->transform()->SetPosition(toastAt);
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::TooWide, "ButtonSpecialOffer/Label"));

    ASSERT_NO_FATAL_FAILURE(run("press TabShop\nwait 1\n"));
    engine::GameObject* viewport = UiTree::Find("ShopScroll/Viewport", false).object;
    ASSERT_NE(viewport, nullptr);
    auto* mask = viewport->GetComponent<engine::RectMask2D>();
    ASSERT_NE(mask, nullptr);
    // Unclipped, the list runs over the title and the tabs, or off the screen.
    const auto listFaults = [] {
        int count = 0;
        for (const Fault& f : LayoutCheck::Check())
            count +=
                f.kind != Fault::Kind::TooWide && f.element.find("ShopScroll/Viewport") != std::string::npos ? 1 : 0;
        return count;
    };
    const int clipped = listFaults();
    mask->SetEnabled(false);
    EXPECT_GT(listFaults(), clipped) << "the list runs out of its viewport unclipped";
    mask->SetEnabled(true);

    ASSERT_NO_FATAL_FAILURE(
        run("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"
            "set Currency Diamond\nset Amount 5000\ndebug \"Add Currency\"\nwait 1\npress TabShop\nwait 1\n"
            "press \"shop_gear_chest_button_Epic Chest/ButtonInfo\"\nwait 1\n"));
    const std::string title = "UIPopUpGearChestInfo/Container/Panel/SectionsScroll/Viewport/Sections/Section1/Title";
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::Covered, title));
    // The section's title put back under its first tile, as the tiles once covered it.
    engine::GameObject* titleObject = UiTree::Find(title, false).object;
    ASSERT_NE(titleObject, nullptr);
    engine::GameObject* tile = nullptr;
    for (engine::Transform* t : titleObject->transform()->parent()->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name() == "ItemFrame" && t->gameObject()->activeInHierarchy()) {
            tile = t->gameObject();
            break;
        }
    ASSERT_NE(tile, nullptr);
    titleObject->transform()->SetPosition(tile->transform()->position());
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::Covered, title));
    titleObject->transform()->SetPosition(tile->transform()->position() + glm::vec3(0, 10000, 0));

    // The chest cards in view, their lines put back in the narrow boxes they once had.
    ASSERT_NO_FATAL_FAILURE(run("press \"UIPopUpGearChestInfo/Container/Panel/ButtonClose\"\nwait 1\n"));
    auto* shopList = UiTree::Find("UIPageShop/Container/ShopScroll", false).object->GetComponent<engine::ScrollRect>();
    ASSERT_NE(shopList, nullptr);
    shopList->SetVerticalNormalizedPosition(0.5f);
    ASSERT_NO_FATAL_FAILURE(run("wait 0.5\n"));
    const std::string chest = "shop_gear_chest_button_Epic Chest/";
    const auto chestFaults = [&] {
        int count = 0;
        for (const Fault& f : LayoutCheck::Check())
            count += Counted(f) && f.element.find(chest) != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(chestFaults(), 0);
    struct Narrow {
        const char* line;
        glm::vec2 size;
        float fontSize;
    };
    for (const Narrow& n : {Narrow{"Description", {340, 26}, 18.f}, Narrow{"PityBanner/Text", {340, 26}, 20.f},
                            Narrow{"PurchaseButton/Button/Price", {30, 34}, 30.f}}) {
        SCOPED_TRACE(n.line);
        engine::GameObject* line = UiTree::Find(chest + n.line, false).object;
        ASSERT_NE(line, nullptr);
        auto* rect = static_cast<engine::RectTransform*>(line->transform());
        auto* text = line->GetComponent<engine::Text>();
        const glm::vec2 size = rect->sizeDelta();
        const float fontSize = text->fontSize();
        rect->SetSizeDelta(n.size);
        text->SetFontSize(n.fontSize);
        text->SetBestFit(true, std::min(n.fontSize, 20.f));
        EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooWide, chest + n.line));
        rect->SetSizeDelta(size);
        text->SetFontSize(fontSize);
        text->SetBestFit(true, 14.f);
    }
    EXPECT_EQ(chestFaults(), 0);

    // The gear page with the King set worn: each set-row frame's "Lv. 1" put back as it once
    // stood, at the text's first size in the upper left of a strip along the bottom of a frame of
    // its first size, runs out of its frame into the next one's ("Lv. 1Lv. 1").
    ASSERT_NO_FATAL_FAILURE(run("debug \"Equip Set\"\nwait 1\npress ButtonPageGear\nwait 2\n"));
    const auto rowFaultCount = [](const std::string& row) {
        int count = 0;
        for (const Fault& f : LayoutCheck::Check())
            count += Counted(f) && f.element.find(row) != std::string::npos ? 1 : 0;
        return count;
    };
    EXPECT_EQ(rowFaultCount("SetRow_0/"), 0);
    std::vector<std::string> levels;
    {
        PutBack old;
        for (int slot = 0; slot < 6; ++slot) {
            const std::string path = "SetRow_0/Slot_" + std::to_string(slot) + "/Level";
            engine::GameObject* level = UiTree::Find(path, false).object;
            ASSERT_NE(level, nullptr) << path;
            auto* text = level->GetComponent<engine::Text>();
            if (!level->activeInHierarchy() || text->text().empty()) continue;
            levels.push_back(path);
            auto* rect = static_cast<engine::RectTransform*>(level->transform());
            // In the frame of its first size, 84 wide.
            auto* frame = static_cast<engine::RectTransform*>(level->transform()->parent());
            old.Place(frame, frame->anchoredPosition(), {84.f, 84.f});
            old.Place(rect, {42.f, 12.f}, {84.f, 24.f});
            old.Set(text, 36.f, engine::TextAlignment::UpperLeft);
        }
        const std::vector<Fault> levelFaults = LayoutCheck::Check();
        for (const std::string& path : levels) EXPECT_TRUE(Has(levelFaults, Fault::Kind::TooWide, path)) << path;
    }
    EXPECT_EQ(levels.size(), 6u) << "the King set's row shows a level on each worn piece";
    EXPECT_EQ(rowFaultCount("SetRow_0/"), 0);

    // The hero page's node lines put back as they once stood: the rows 20 narrower and 20 further
    // right, the description in a box that ends where the level badge starts, the badges at the
    // text's first size side by side at the row's end. "Level N" and "Locked" run over the
    // description, out of their badges and off the screen's right edge.
    ASSERT_NO_FATAL_FAILURE(
        run("press TabStages\nwait 1\npress ButtonPageHero\nwait 2\npress ButtonHeroAction\nwait 2\n"));
    const std::string nodes = "UIPageHero/Container/UnlockedContent/Nodes";
    EXPECT_EQ(rowFaultCount(nodes + "/"), 0);
    engine::GameObject* container = UiTree::Find(nodes, false).object;
    ASSERT_NE(container, nullptr);
    {
        PutBack old;
        const auto badge = [&](engine::Transform* row, const char* name, glm::vec2 centre, glm::vec2 size) {
            engine::Transform* b = row->Find(name);
            old.Place(b, centre, size);
            engine::Transform* label = b->Find("Label");
            old.Place(label, size * 0.5f, size);
            old.Set(label->gameObject()->GetComponent<engine::Text>(), 32.f, engine::TextAlignment::MiddleCenter);
        };
        old.Place(container->transform(), {790, 1130}, {560, 640});
        int rows = 0;
        for (int i = 0; i < container->transform()->childCount(); ++i) {
            engine::Transform* row = container->transform()->GetChild(i);
            if (!row->gameObject()->activeInHierarchy()) continue;
            ++rows;
            old.Place(row, {280, 640 - 70 * (float(i) + 0.5f)}, {560, 70});
            old.Place(row->Find("Description"), {250, 35}, {340, 60});
            old.Set(row->Find("Description")->gameObject()->GetComponent<engine::Text>(), 30.f,
                    engine::TextAlignment::UpperLeft);
            badge(row, "LockedBadge", {530, 35}, {60, 60});
            badge(row, "ActiveBadge", {530, 35}, {60, 60});
            badge(row, "LevelBadge", {460, 35}, {80, 60});
        }
        EXPECT_GE(rows, 5);
        const std::vector<Fault> nodeFaults = LayoutCheck::Check();
        std::string seen;
        for (const Fault& f : nodeFaults)
            if (f.element.find(nodes + "/") != std::string::npos) seen += "\n  " + LayoutCheck::Describe(f);
        EXPECT_TRUE(Has(nodeFaults, Fault::Kind::Overlap, "LevelBadge/Label")) << seen;
        EXPECT_TRUE(Has(nodeFaults, Fault::Kind::OffScreen, "LockedBadge/Label")) << seen;
        EXPECT_TRUE(Has(nodeFaults, Fault::Kind::TooWide, "LevelBadge/Label")) << seen;
    }
    EXPECT_EQ(rowFaultCount(nodes + "/"), 0);

    // The hero skills popup's perma cards: a name that no longer wraps runs out of its card;
    // "Locked" put back over the name.
    ASSERT_NO_FATAL_FAILURE(run("press ButtonHeroSkills\nwait 1\npress ButtonHeroPermaTab\nwait 1\n"));
    const std::string card = "HeroSkillsPopup/Root/Cards/HeroSkillCard1/";
    const auto popupFaults = [] {
        int count = 0;
        for (const Fault& f : LayoutCheck::Check()) count += Counted(f) && f.screen == "HeroSkillsPopup" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(popupFaults(), 0) << [] {
        std::string seen;
        for (const Fault& f : LayoutCheck::Check())
            if (f.screen == "HeroSkillsPopup") seen += "\n  " + LayoutCheck::Describe(f);
        return seen;
    }();
    engine::GameObject* name = UiTree::Find(card + "Name", false).object;
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->GetComponent<engine::Text>()->text().find("critical"), std::string::npos);
    name->GetComponent<engine::Text>()->SetWrap(false);
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooWide, card + "Name"));
    name->GetComponent<engine::Text>()->SetWrap(true);
    EXPECT_EQ(popupFaults(), 0);
    engine::GameObject* locked = UiTree::Find(card + "LockedOverlay/Label", false).object;
    ASSERT_NE(locked, nullptr);
    locked->transform()->SetPosition(name->transform()->position());
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, card + "Name"));

    // The prestige popup's rows: "Money Stack Capacity" run back into its "%0".
    ASSERT_NO_FATAL_FAILURE(
        run("press \"HeroSkillsPopup/Root/ButtonClose\"\nwait 1\npress TabStages\nwait 1\n"
            "debug \"Setup for Prestige Test\"\nwait 1\npress ButtonPrestige\nwait 2\n"));
    const std::string row = "ButtonPrestigeStat_MoneyStackCapacity/Unlocked/";
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, row + "Name"));
    engine::GameObject* rowName = UiTree::Find(row + "Name", false).object;
    engine::GameObject* current = UiTree::Find(row + "CurrentValue", false).object;
    ASSERT_NE(rowName, nullptr);
    ASSERT_NE(current, nullptr);
    current->transform()->SetPosition(rowName->transform()->position() + glm::vec3(60, 0, 0));
    const std::vector<Fault> rowFaults = LayoutCheck::Check();
    EXPECT_TRUE(Has(rowFaults, Fault::Kind::Overlap, row + "Name") ||
                Has(rowFaults, Fault::Kind::Overlap, row + "CurrentValue"));
    play.Close();
}

}  // namespace
}  // namespace vexa::app

namespace vexa::app {
namespace {

using Vexa::UI::Core::Components::Element::UIElement;

// Plays script lines on a session, failing the test on a line that fails.
class Walk {
public:
    explicit Walk(PlaySession& play)
        : _play(play),
          _runner({[this](long frames) { _play.Step(frames); },
                   [this](std::string* why) { return _play.Restart(why); },
                   {}}) {}
    void Run(const std::string& script) {
        std::vector<ScriptRunner::Command> commands;
        ASSERT_FALSE(ScriptRunner::Parse(script, commands).has_value()) << script;
        std::FILE* sink = std::tmpfile();
        EXPECT_EQ(_runner.Run(commands, sink, sink), 0) << script;
        std::fclose(sink);
    }
    // The faults on the screens now, each once, with where it was seen first.
    void Look(const std::string& where) {
        for (const Fault& fault : LayoutCheck::Check()) {
            const std::string key = LayoutCheck::Describe(Fault{fault.kind, fault.screen, fault.element, {}});
            if (found.count(key) == 0) found[key] = {fault, where};
        }
    }
    std::string Faults() const {
        std::string text;
        for (const auto& [key, entry] : found)
            text += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
        return text;
    }
    std::map<std::string, std::pair<Fault, std::string>> found;

private:
    PlaySession& _play;
    ScriptRunner _runner;
};

// The popups and screens of the game's canvases, each shown by itself.
std::vector<UIElement*> Openable() {
    std::vector<UIElement*> found;
    for (UIElement* element : engine::SceneManager::FindObjectsByType<UIElement>(true)) {
        const std::string& name = element->gameObject()->name();
        const engine::Transform* parent = element->transform()->parent();
        if (parent == nullptr || parent->gameObject()->GetComponent<engine::Canvas>() == nullptr) continue;
        if (name.rfind("UIPop", 0) != 0 && name.rfind("UIScreen", 0) != 0) continue;
        if (name == "UIScreenMain" || name == "UIScreenGame" || name.rfind("UIScreenLoading", 0) == 0) continue;
        found.push_back(element);
    }
    std::sort(found.begin(), found.end(),
              [](UIElement* a, UIElement* b) { return a->gameObject()->name() < b->gameObject()->name(); });
    return found;
}

// Shows each popup and screen of Openable() by itself and looks at it; returns how many.
std::size_t LookAtEachOpenable(PlaySession& play, Walk& walk) {
    const std::vector<UIElement*> elements = Openable();
    for (UIElement* element : elements) {
        const std::string name = element->gameObject()->name();
        element->Show(false);
        play.Step(60);
        walk.Look(name);
        element->Hide(false);
        play.Step(30);
    }
    return elements.size();
}

// A tester's session on its own folder, and the commands that take it to the second era's stages page.
GameSession::Options TesterOptions(const engine::testing::Harness& h, const char* folder) {
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / folder).string();
    options.debugUser = true;
    return options;
}
constexpr const char* kToSecondEra =
    "wait-for ButtonPlay 20\nwait 3\ndebug NextEra\nwait-for ButtonContinue\npress ButtonContinue\n"
    "wait-for ButtonPlay 20\nwait 3\n";

// Every page of the main screen and every popup and screen the game can open, shown one by one
// in the second era, then a run watched second by second: no two texts over each other, none
// over a world number, none cut, wider or taller than its box or too small to read, no empty
// picture box, but for the faults still open.
TEST(ShippedLayout, EveryScreenAndPopupTheGameOpensReadsWell) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    PlaySession play(TesterOptions(h, "walk"));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run(std::string(kToSecondEra) +
                                     "set Currency Diamond\nset Amount 5000\ndebug \"Add Currency\"\n"
                                     "set Currency Gold\nset Amount 100000\ndebug \"Add Currency\"\nwait 1\n"));
    walk.Look("TabStages");
    for (const char* tab : {"TabShop", "ButtonPageGear", "ButtonPageHero", "ButtonPageCollection"}) {
        ASSERT_NO_FATAL_FAILURE(walk.Run(std::string("press ") + tab + "\nwait 1.5\n"));
        walk.Look(tab);
    }
    ASSERT_NO_FATAL_FAILURE(walk.Run("press TabShop\nwait 1\npress ButtonTabCards\nwait 1\n"));
    walk.Look("ButtonTabCards");
    ASSERT_NO_FATAL_FAILURE(walk.Run("press ButtonTabOffers\nwait 1\n"));
    // The Event Pass as its intro leaves it, so its popup shows its rows.
    if (auto* pass = Vexa::Game::Managers::EventPass::EventPassManager::Instance()) pass->ActivateFromIntro(true);
    EXPECT_GE(LookAtEachOpenable(play, walk), 30u);
    // A run of the second era's first level, looked at every second with its world numbers.
    ASSERT_NO_FATAL_FAILURE(walk.Run("press TabStages\nwait 1\nwait-for ButtonPlay 20\npress ButtonPlay\nwait 1\n"));
    for (int second = 1; second <= 45; ++second) {
        play.Step(60);
        walk.Look("run " + std::to_string(second) + " s");
    }
    std::set<std::pair<std::string, std::string>> seen;
    std::string unlisted;
    for (const auto& [key, entry] : walk.found) {
        const std::pair<std::string, std::string> kind{LayoutCheck::KindName(entry.first.kind), entry.first.screen};
        seen.insert(kind);
        if (OpenFaults().count(kind) == 0)
            unlisted += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
    }
    EXPECT_TRUE(unlisted.empty()) << "faults:" << unlisted;
    for (const auto& open : OpenFaults())
        EXPECT_EQ(seen.count(open), 1u) << open.first << " on " << open.second
                                        << " no longer happens: take it off the list";
    play.Close();
}

// The next era's preview in the last era: no era ahead and no weapons of it to show, and no empty
// picture box left in their places.
TEST(ShippedLayout, TheNextErasPreviewInTheLastEraLeavesNoEmptyPictureBox) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    PlaySession play(TesterOptions(h, "last-era"));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    const auto drawn = [](const engine::Ref<engine::Image>& image) {
        return image->isActiveAndEnabled() && image->sprite() != nullptr;
    };
    // In the first era the preview shows the era ahead and three of its weapons.
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\nwait 3\n"));
    auto* popup = Vexa::Game::UI::Popups::NextEra::UIPopUpNextEra::Instance();
    ASSERT_NE(popup, nullptr);
    Vexa::Game::ScreenHooks::ShowNextEraPopup()([] {});
    play.Step(90);
    ASSERT_TRUE(popup->IsVisible());
    for (const auto* image :
         {&popup->eraIcon1, &popup->eraIcon2, &popup->weaponIcon1, &popup->weaponIcon2, &popup->weaponIcon3})
        EXPECT_TRUE(drawn(*image)) << (*image)->gameObject()->name();
    popup->Hide(false);
    play.Step(30);

    std::string script;
    for (int era = 0; era < 5; ++era)
        script += "debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n";
    ASSERT_NO_FATAL_FAILURE(walk.Run(script));
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->CurrentTimelineIndex(), 1);
    ASSERT_EQ(progress->CurrentEraIndex(), 2);
    ASSERT_FALSE(progress->NextEra().has_value() && std::any_cast<DB_Era*>(progress->NextEra()) != nullptr);
    // The level end's hook, as the squad past half the columns of the era's last level calls it.
    Vexa::Game::ScreenHooks::ShowNextEraPopup()([] {});
    play.Step(90);
    ASSERT_TRUE(popup->IsVisible());
    EXPECT_TRUE(drawn(popup->eraIcon1)) << "the era left behind";
    walk.Look("next era");
    std::string faults;
    for (const auto& [key, entry] : walk.found)
        if (entry.first.screen == "UIPopUpNextEra") faults += "\n  " + LayoutCheck::Describe(entry.first);
    EXPECT_TRUE(faults.empty()) << "faults:" << faults;
    play.Close();
}

// The first era: the era info popup, opened from the stages page, has no era left behind to show
// and no empty picture box in its place; nor has any other screen or popup the game opens.
TEST(ShippedLayout, InTheFirstEraNoScreenOrPopupDrawsAnEmptyPictureBox) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    PlaySession play(TesterOptions(h, "first-era"));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\nwait 3\npress ButtonEraInfo\nwait 1.5\n"));
    auto* popup = Vexa::Game::UI::Popups::EraInfo::UIPopupEraInfo::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsVisible());
    walk.Look("era info");
    popup->Hide(false);
    play.Step(30);
    EXPECT_GE(LookAtEachOpenable(play, walk), 30u);
    std::string faults;
    for (const auto& [key, entry] : walk.found)
        if (entry.first.kind == Fault::Kind::NoPicture)
            faults += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
    EXPECT_TRUE(faults.empty()) << "faults:" << faults;
    play.Close();
}

// The main screen's counters read at any balance: the widest amount text each can show
// ("999.99aa", "100.02K", "1000K", the largest "9.22ab") fits its bar at a readable size, on the
// second era's stages page, where all five bars stand side by side.
TEST(ShippedLayout, EveryCounterReadsAtAnyBalance) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    PlaySession play(TesterOptions(h, "counters"));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run(kToSecondEra));
    auto* wallet = Vexa::Game::Managers::WalletManager::Instance();
    ASSERT_NE(wallet, nullptr);
    const std::pair<const char*, DB_Currency*> bars[] = {
        {"ResourceBarCash", DB_Currency::E_Cash()},         {"ResourceBarDiamond", DB_Currency::E_Diamond()},
        {"ResourceBarEnergy", DB_Currency::E_Energy()},     {"ResourceBarGold", DB_Currency::E_Gold()},
        {"ResourceBarPrestige", DB_Currency::E_Prestige()},
    };
    for (const std::int64_t amount : {std::int64_t{999'990'000'000'000'000}, std::int64_t{100'020},
                                      std::int64_t{999'999}, std::numeric_limits<std::int64_t>::max()}) {
        for (const auto& [bar, currency] : bars) {
            ASSERT_NE(currency, nullptr) << bar;
            wallet->SetBalance(currency, amount);
        }
        play.Step(90);
        const std::string shown = Vexa::Core::Utilities::LongExtensions::GetPrettyValue(amount);
        for (const auto& [bar, currency] : bars) {
            const engine::GameObject* text =
                UiTree::Find(std::string("TopBar/") + bar + "/Container/Amount", false).object;
            ASSERT_NE(text, nullptr) << bar;
            EXPECT_TRUE(text->activeInHierarchy()) << bar;
            EXPECT_EQ(text->GetComponent<engine::Text>()->parsedText(), shown) << bar;
        }
        for (const Fault& fault : LayoutCheck::Check())
            EXPECT_EQ(fault.element.find("ResourceBar"), std::string::npos)
                << shown << ": " << LayoutCheck::Describe(fault);
    }
    play.Close();
}

}  // namespace
}  // namespace vexa::app

namespace vexa::app {
namespace {

engine::GameObject* Below(engine::GameObject* root, const std::string& name) {
    if (root == nullptr) return nullptr;
    for (engine::Transform* t : root->transform()->GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject()->name() == name) return t->gameObject();
    return nullptr;
}

// The window's faults fixed here, put back, fail the check: the tutorial's hints stacked in one
// column over the stages page, the income card's shine and the Energy counter's dot without their
// pictures, the shop's subtitles shrunk to 6 to 8 points in the window, a gear set's bonus cut at
// its row's foot, an empty gear slot as a dark square, and the Event Pass rows' Claim buttons left
// standing under their Locked marks.
TEST(ShippedLayout, TheCheckFindsTheWindowsFaultsPutBack) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "window").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\nwait 3\n"));
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, "Hint_"));

    // Three hints at once, top-down in the old column from 710 above the middle.
    std::vector<engine::GameObject*> hints;
    for (engine::Text* text : engine::SceneManager::FindObjectsByType<engine::Text>(true))
        if (text->gameObject()->name().rfind("Hint_tutorial_", 0) == 0 && hints.size() < 3)
            hints.push_back(text->gameObject());
    ASSERT_EQ(hints.size(), 3u);
    for (std::size_t i = 0; i < hints.size(); ++i) {
        auto* rect = static_cast<engine::RectTransform*>(hints[i]->transform());
        rect->SetAnchoredPosition({0.f, 710.f - 150.f * float(i)});
        hints[i]->SetActive(true);
    }
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, "Hint_"));
    for (engine::GameObject* hint : hints) hint->SetActive(false);

    // The shine without its picture: an empty grey square.
    engine::GameObject* shine = Below(UiTree::Find("ButtonIncremental_Income", false).object, "Shine");
    ASSERT_NE(shine, nullptr);
    auto* picture = shine->GetComponent<engine::Image>();
    const engine::Sprite* sprite = picture->sprite();
    const bool wasActive = shine->activeSelf();
    shine->SetActive(true);
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "Shine"));
    picture->SetSprite(nullptr);
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "Shine"));
    picture->SetSprite(sprite);
    shine->SetActive(wasActive);

    // The shop's subtitles at their first size, shrinking to fit: 6 to 8 points in the window.
    ASSERT_NO_FATAL_FAILURE(walk.Run("press TabShop\nwait 1\n"));
    engine::GameObject* subtitle = UiTree::Find("shop_item_button_Cash Ad Pack/SubTitle", false).object;
    ASSERT_NE(subtitle, nullptr);
    auto* subtitleText = subtitle->GetComponent<engine::Text>();
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::TooSmall, "Cash Ad Pack/SubTitle"));
    {
        PutBack old;
        old.Place(subtitle->transform(), static_cast<engine::RectTransform*>(subtitle->transform())->anchoredPosition(),
                  {320.f, 24.f});
        old.Set(subtitleText, 16.f, engine::TextAlignment::MiddleCenter);
        subtitleText->SetBestFit(true, 11.f);
        EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooSmall, "Cash Ad Pack/SubTitle"));
    }

    ASSERT_NO_FATAL_FAILURE(walk.Run("press TabStages\nwait 1\n"));

    // The Event Pass, its intro seen: a locked row's Claim put back under its "Locked".
    ASSERT_NE(Vexa::Game::Managers::EventPass::EventPassManager::Instance(), nullptr);
    Vexa::Game::Managers::EventPass::EventPassManager::Instance()->ActivateFromIntro(true);
    engine::GameObject* pass = UiTree::Find("UIPopUpEventPass", false).object;
    ASSERT_NE(pass, nullptr);
    auto* element = pass->GetComponent<UIElement>();
    ASSERT_NE(element, nullptr);
    element->Show(false);
    play.Step(60);
    engine::GameObject* locked = nullptr;
    for (engine::Transform* t : pass->transform()->GetComponentsInChildren<engine::Transform>(false))
        if (t->gameObject()->name() == "Locked" && t->parent()->gameObject()->name() == "Free") {
            locked = t->gameObject();
            break;
        }
    if (locked != nullptr) {
        engine::GameObject* claim = Below(locked->transform()->parent()->gameObject(), "ButtonFreeClaim");
        ASSERT_NE(claim, nullptr);
        EXPECT_FALSE(claim->activeSelf()) << "a locked row shows its Claim";
        EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, "ButtonFreeClaim"));
        claim->SetActive(true);
        EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::Overlap, "ButtonFreeClaim"));
        claim->SetActive(false);
    } else {
        ADD_FAILURE() << "the Event Pass shows no locked row";
    }
    element->Hide(false);
    play.Step(30);

    // The gear page: a set's bonus at its first size in its first box, two lines cut at the row's
    // foot; an empty slot as the dark square it was.
    ASSERT_NO_FATAL_FAILURE(
        walk.Run("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"
                 "press ButtonPageGear\nwait 1.5\n"));
    // The Energy counter's dot, shown from the second level on, as it was: an empty square.
    engine::GameObject* dot = Below(UiTree::Find("ResourceBarEnergy", false).object, "AlertDot");
    ASSERT_NE(dot, nullptr);
    auto* dotLook = dot->GetComponent<engine::Image>();
    const engine::Sprite* dotSprite = dotLook->sprite();
    const bool dotShown = dot->activeSelf();
    dot->SetActive(true);
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "AlertDot"));
    dotLook->SetSprite(nullptr);
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "AlertDot"));
    dotLook->SetSprite(dotSprite);
    dot->SetActive(dotShown);

    engine::GameObject* bonus = UiTree::Find("SetRow_1/Explanation", false).object;
    ASSERT_NE(bonus, nullptr);
    auto* bonusText = bonus->GetComponent<engine::Text>();
    ASSERT_NE(bonusText->text().find("3 seconds"), std::string::npos) << bonusText->text();
    EXPECT_FALSE(HasAny(LayoutCheck::Check(), {Fault::Kind::TooSmall, Fault::Kind::TooTall}, "SetRow_1/Explanation"));
    {
        PutBack old;
        old.Place(bonus->transform(), {110.f, 26.f}, {210.f, 44.f});
        old.Set(bonusText, 18.f, engine::TextAlignment::UpperLeft);
        EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooSmall, "SetRow_1/Explanation"));
        // At a size a player reads, three lines stand out of the box.
        bonusText->SetFontSize(24.f);
        EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::TooTall, "SetRow_1/Explanation"));
    }
    engine::GameObject* empty = UiTree::Find("SetRow_0/Slot_0/EmptyOverlay", false).object;
    ASSERT_NE(empty, nullptr);
    ASSERT_TRUE(empty->activeInHierarchy());
    auto* emptyLook = empty->GetComponent<engine::Image>();
    const engine::Sprite* emptySprite = emptyLook->sprite();
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "SetRow_0/Slot_0/EmptyOverlay"));
    emptyLook->SetSprite(nullptr);
    emptyLook->SetColor({0.f, 0.f, 0.f, 0.35f});
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::NoPicture, "SetRow_0/Slot_0/EmptyOverlay"));
    emptyLook->SetSprite(emptySprite);
    emptyLook->SetColor(glm::vec4(1.f));
    play.Close();
}

}  // namespace
}  // namespace vexa::app

namespace vexa::app {
namespace {

using Vexa::Game::Managers::WeaponIconAnimator;
using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;
using Vexa::Game::UI::Tutorial::TutorialStepGoal;

// The first level's run played by the headless player's hands, its faults put back as the window
// once showed them: the run's hint in the old column over the Cash, Diamond and Gold counters,
// the crafted weapons at their old spacing, a third over each other, and the world numbers the
// screens now keep from view (cut by the screen's edge, under the counters, a hit's number over
// the gate's) drawn again.
TEST(ShippedLayout, TheCheckFindsTheRunsFaultsPutBack) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "run").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\n"));
    Journey journey([](const std::string&) {});
    const engine::Subscription hands = play.FrameStepped.Subscribe([&](long) { journey.Update(); });
    bool hint = false, crafted = false, hidden = false, twice = false;
    bool started = false;
    for (int step = 0; step < 60 * 150 / 10 && !(hint && crafted && hidden && twice); ++step) {
        play.Step(10);
        if (play.session().GameStateName() != "Game") {
            if (started) break;
            continue;
        }
        if (!started) {
            started = true;
            ASSERT_NE(WeaponIconAnimator::Instance(), nullptr);
            WeaponIconAnimator::Instance()->temporarySpawnOffsetX = 100.f;
        }
        const std::vector<Fault> now = LayoutCheck::Check();
        crafted = crafted || Has(now, Fault::Kind::PicturesOverlap, "");
        for (TutorialStepGoal* goal : engine::SceneManager::FindObjectsByType<TutorialStepGoal>())
            if (!hint && goal->HintSeen() && goal->Target() == nullptr) {
                EXPECT_FALSE(Has(now, Fault::Kind::Overlap, "Hint_")) << "the run's hint covers a text";
                auto* rect = static_cast<engine::RectTransform*>(goal->hint->transform());
                const glm::vec2 placed = rect->anchoredPosition();
                rect->SetAnchoredPosition({0.f, 710.f});
                hint = Has(LayoutCheck::Check(), Fault::Kind::Overlap, "Hint_");
                rect->SetAnchoredPosition(placed);
            }
        for (WorldLabelGuard* guard : engine::SceneManager::FindObjectsByType<WorldLabelGuard>()) {
            if (guard->Seen()) continue;
            auto* group = guard->GetComponent<engine::CanvasGroup>();
            ASSERT_NE(group, nullptr);
            group->SetAlpha(1.f);
            const std::vector<Fault> shown = LayoutCheck::Check();
            group->SetAlpha(0.f);
            const std::string name = guard->gameObject()->name();
            if (guard->givesWay) twice = twice || Has(shown, Fault::Kind::WorldOverlap, name);
            else
                hidden =
                    hidden ||
                    HasAny(shown, {Fault::Kind::OffScreen, Fault::Kind::OverWorld, Fault::Kind::WorldOverlap}, name);
        }
    }
    play.FrameStepped.Unsubscribe(hands);
    EXPECT_TRUE(started) << "no run started";
    EXPECT_TRUE(hint) << "the run's hint put back over the counters was not found";
    EXPECT_TRUE(crafted) << "the crafted weapons a third over each other were not found";
    EXPECT_TRUE(hidden) << "no world number kept from view was found when drawn again";
    EXPECT_TRUE(twice) << "no hit number over a gate's was found when drawn again";
    play.Close();
}

}  // namespace
}  // namespace vexa::app

namespace vexa::app {
namespace {

using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;

// What kept a world number from view, told by the faults the check finds once it is drawn again.
std::string CauseOf(const Fault& f) {
    if (f.kind == Fault::Kind::OffScreen) return "the screen's edge";
    if (f.kind == Fault::Kind::OverWorld)
        return f.detail.rfind("a picture ", 0) == 0 ? "a box of the screens" : "a text of the screens";
    if (f.kind == Fault::Kind::WorldOverlap)
        return f.detail.rfind("a picture of the world", 0) == 0 ? "a picture of the world" : "another number";
    return "";
}

// Each standing number kept from view now drawn again: the causes of the faults it brings.
void PutBackHiddenNumbers(std::set<std::string>& causes, std::string& seen) {
    const auto keys = [](const std::vector<Fault>& faults) {
        std::map<std::string, Fault> out;
        for (const Fault& f : faults) out[LayoutCheck::Describe(Fault{f.kind, f.screen, f.element, {}})] = f;
        return out;
    };
    const std::map<std::string, Fault> before = keys(LayoutCheck::Check());
    for (WorldLabelGuard* guard : engine::SceneManager::FindObjectsByType<WorldLabelGuard>()) {
        if (guard->Seen() || guard->givesWay) continue;
        auto* group = guard->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        group->SetAlpha(1.f);
        for (const auto& [key, f] : keys(LayoutCheck::Check()))
            if (before.count(key) == 0 && !CauseOf(f).empty() && causes.insert(CauseOf(f)).second)
                seen += "\n  " + CauseOf(f) + ": " + LayoutCheck::Describe(f);
        group->SetAlpha(0.f);
    }
}

// A first-era level and the Giant Hunt's run played by the headless player's hands: the world
// numbers the guard keeps from view, drawn again, lie under a box of the screens (the counters),
// a picture of the world (a gate's bar) or another number; while kept from view the check finds
// none of these.
TEST(ShippedLayout, TheCheckFindsWorldNumbersUnderWhatIsDrawnOverThemPutBack) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    GameSession::Options options;
    options.dataDir = (h.dataFolder() / "numbers").string();
    options.debugUser = true;
    PlaySession play(options);
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    Journey journey([](const std::string&) {});
    const engine::Subscription hands = play.FrameStepped.Subscribe([&](long) { journey.Update(); });
    std::set<std::string> causes;
    std::string seen;
    const auto watchRun = [&](const char* what) {
        bool started = false;
        for (int step = 0; step < 60 * 180 / 10; ++step) {
            play.Step(10);
            const std::string state = play.session().GameStateName();
            if (state != "Game") {
                if (started) break;
                continue;
            }
            started = true;
            if (step % 3 != 0) continue;
            walk.Look(std::string(what) + " frame " + std::to_string(step * 10));
            ASSERT_NO_FATAL_FAILURE(PutBackHiddenNumbers(causes, seen));
        }
        EXPECT_TRUE(started) << what << ": no run started";
    };
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\n"));
    watchRun("first level");
    play.FrameStepped.Unsubscribe(hands);
    ASSERT_NO_FATAL_FAILURE(
        walk.Run("wait 3\ndebug NextEra\nwait-for ButtonContinue\npress ButtonContinue\n"
                 "wait 2\nwait-for ButtonPlay 20\npress ButtonPageCollection\n"
                 "wait-for ButtonGameEvent_GiantHunt/UnlockedContent\n"
                 "press ButtonGameEvent_GiantHunt/UnlockedContent\nwait-for ButtonChallenge\n"
                 "press ButtonChallenge\nwait 3\nwait-for UIScreenEventMain/Container/ButtonPlay\n"
                 "press UIScreenEventMain/Container/ButtonPlay\n"));
    watchRun("hunt");
    for (const char* cause : {"a box of the screens", "a picture of the world", "another number"})
        EXPECT_EQ(causes.count(cause), 1u)
            << "no world number kept from view under " << cause << " was found when drawn again; found:" << seen;
    std::string faults;
    for (const auto& [key, entry] : walk.found)
        if (CauseOf(entry.first) != "" && (entry.first.kind != Fault::Kind::OffScreen ||
                                           entry.first.detail.find("screen's edge") != std::string::npos))
            faults += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
    EXPECT_TRUE(faults.empty()) << "world numbers under what is drawn over them:" << faults;
    play.Close();
}

// Shows the popup of that name by itself; null when there is none.
engine::GameObject* ShowAlone(PlaySession& play, const std::string& name) {
    engine::GameObject* popup = UiTree::Find(name, false).object;
    if (popup == nullptr || popup->GetComponent<UIElement>() == nullptr) return nullptr;
    popup->GetComponent<UIElement>()->Show(false);
    play.Step(60);
    return popup;
}

std::vector<engine::GameObject*> NamedBelow(engine::GameObject* root, std::initializer_list<const char*> names) {
    std::vector<engine::GameObject*> found;
    for (engine::Transform* t : root->transform()->GetComponentsInChildren<engine::Transform>(true))
        for (const char* name : names)
            if (t->gameObject()->name() == name && t->parent()->gameObject()->activeInHierarchy())
                found.push_back(t->gameObject());
    return found;
}

// The words a button names its action by, and the marks and numbers that are none.
TEST(ShippedLayout, AnActionIsTheFirstWordOfAButtonsText) {
    const std::pair<const char*, bool> cases[] = {
        {"Claim", true},   {"Claim x2", true},    {"BUY", true},         {"Free Ticket", true},
        {" Open!", true},  {"Get Premium", true}, {"Claimed", false},    {"Locked", false},
        {"3 / 10", false}, {"$4.99", false},      {"Opens at 5", false}, {"", false},
    };
    for (const auto& [text, action] : cases) EXPECT_EQ(LayoutCheck::NamesAnAction(text), action) << '"' << text << '"';
}

// The pass rows' faults put back fail the check: a claim button that cannot be pressed standing
// with its "Claim" (the season pass's 39 locked tiers, the Event Pass's locked rows); and the
// prestige presentation's labels loose on the stages page, their panel not drawn.
TEST(ShippedLayout, TheCheckFindsDeadClaimsAndLooseLabelsPutBack) {
    engine::testing::Harness h;
    engine::testing::LogCapture quiet;
    PlaySession play(TesterOptions(h, "dead"));
    std::string error;
    ASSERT_TRUE(play.Start(&error)) << error;
    Walk walk(play);
    ASSERT_NO_FATAL_FAILURE(walk.Run("wait-for ButtonPlay 20\nwait 3\n"));
    ASSERT_NE(Vexa::Game::Managers::EventPass::EventPassManager::Instance(), nullptr);
    Vexa::Game::Managers::EventPass::EventPassManager::Instance()->ActivateFromIntro(true);

    for (const char* name : {"UIPopUpTarvexPass", "UIPopUpEventPass"}) {
        SCOPED_TRACE(name);
        engine::GameObject* popup = ShowAlone(play, name);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::DeadAction, "")) << "a dead Claim shows";
        int putBack = 0;
        for (engine::GameObject* claim : NamedBelow(popup, {"ButtonFreeClaim", "ButtonPremiumClaim"})) {
            if (claim->activeSelf()) continue;  // claimable: it stands and takes the press
            ++putBack;
            auto* button = claim->GetComponent<Vexa::UI::Core::Components::Button::UIButton>();
            ASSERT_NE(button, nullptr);
            const bool pressable = button->interactable();
            // As the season pass once had it: shown, only made not pressable.
            button->SetInteractable(false);
            claim->SetActive(true);
            const std::string path = claim->transform()->parent()->gameObject()->name() + "/" + claim->name();
            EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::DeadAction, path)) << path;
            claim->SetActive(false);
            button->SetInteractable(pressable);
        }
        EXPECT_GE(putBack, 2) << "no locked row to put a Claim back on";
        popup->GetComponent<UIElement>()->Hide(false);
        play.Step(30);
    }

    // The presentation's labels over a panel that is not drawn.
    engine::GameObject* panel = Below(UiTree::Find("PrestigePresentation", false).object, "Panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf()) << "the presentation shows with no prestige";
    engine::Text* level = Below(panel, "CurrentPrestigeLevel")->GetComponent<engine::Text>();
    level->SetText("Level 2");
    panel->SetActive(true);
    EXPECT_FALSE(Has(LayoutCheck::Check(), Fault::Kind::HiddenPanel, "PrestigePresentation/"));
    panel->GetComponent<engine::Image>()->SetEnabled(false);
    EXPECT_TRUE(Has(LayoutCheck::Check(), Fault::Kind::HiddenPanel, "PrestigePresentation/Panel/CurrentPrestigeLevel"));
    panel->GetComponent<engine::Image>()->SetEnabled(true);
    panel->SetActive(false);
    play.Close();
}

}  // namespace
}  // namespace vexa::app
