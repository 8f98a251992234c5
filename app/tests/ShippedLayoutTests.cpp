// The look of every screen the shipped play scripts reach, checked after each line of each script
// as the script shows it: nothing drawn off the 1080x1920 screen (a scroll view's mask clips
// its list), no two texts of the screen in front over each other, no text wider than its rect at
// the size the window's font sets it in.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LayoutCheck.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "app/UiTree.h"
#include "content/prefabs/Prefabs.h"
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

namespace vexa::app {
namespace {

using LayoutCheck::Fault;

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
    for (const auto& [key, entry] : found) faults += "\n  " + entry.second + "  " + LayoutCheck::Describe(entry.first);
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

bool Has(const std::vector<Fault>& faults, Fault::Kind kind, const std::string& element) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const Fault& f) { return f.kind == kind && f.element.find(element) != std::string::npos; });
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
        for (const Fault& f : LayoutCheck::Check()) count += f.element.find(chest) != std::string::npos ? 1 : 0;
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
    // stood, at the text's first size in the upper left of a strip along the frame's bottom, runs
    // out of its frame into the next one's ("Lv. 1Lv. 1").
    ASSERT_NO_FATAL_FAILURE(run("debug \"Equip Set\"\nwait 1\npress ButtonPageGear\nwait 2\n"));
    const auto rowFaultCount = [](const std::string& row) {
        int count = 0;
        for (const Fault& f : LayoutCheck::Check()) count += f.element.find(row) != std::string::npos ? 1 : 0;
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
            old.Place(rect, {rect->anchoredPosition().x, 12.f}, {rect->sizeDelta().x, 24.f});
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
        for (const Fault& f : LayoutCheck::Check()) count += f.screen == "HeroSkillsPopup" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(popupFaults(), 0);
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
