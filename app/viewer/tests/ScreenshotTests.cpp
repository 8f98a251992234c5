// The window as a player sees it: the main menu, two popups, the shop and gear pages, a run at
// 20 s and the complete screen, reached by presses and by the headless player's hands, each
// photographed into the build folder. In each, little is pure white and every visible text
// stands out from what is behind it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "app/Journey.h"
#include "app/PlaySession.h"
#include "app/ScriptRunner.h"
#include "app/UiTree.h"
#include "app/viewer/Painter.h"
#include "app/viewer/Png.h"
#include "ui/framework/UIElement.h"
#include "app/viewer/Viewer.h"
#include "app/viewer/tests/Display.h"
#include "content/prefabs/Prefabs.h"
#include "content/scenes/GameContent.h"
#include "game/boot/ScreenHooks.h"
#include "events/passes/EventPassManager.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/gear/DB_Gear.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/prestige/PrestigeManager.h"
#include "game/runner/PlayerCameraController.h"
#include "ui/pages/gear/UIGearItemFrame.h"
#include "game/runner/PlayerController.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/GateController.h"
#include "ui/flow/hud/FloatingText.h"
#include "platform/engine/Camera.h"
#include "platform/engine/DateTime.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/engine/GameObject.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/engine/testing/Harness.h"

namespace vexa::app::viewer {
namespace {

using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Components::Player::PlayerCameraController;
using Vexa::Game::Components::Player::PlayerController;
using Vexa::Game::UI::Components::FloatingText::FloatingText;

bool Shown(const std::string& path) {
    const engine::GameObject* go = UiTree::Find(path, false).object;
    return go != nullptr && go->activeInHierarchy();
}

// The popup of the game's canvas in front whose close button shows; empty when none does.
std::string FrontPopup() {
    std::string front;
    const engine::GameObject* canvas = UiTree::Find("Canvas UI", false).object;
    if (canvas == nullptr) return front;
    for (int c = 0; c < canvas->transform()->childCount(); ++c) {
        const std::string name = canvas->transform()->GetChild(c)->gameObject()->name();
        if (Shown(name + "/Container/Panel/ButtonClose")) front = name;
    }
    return front;
}

std::string PathOf(const engine::GameObject* go) {
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t != nullptr; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Where a screen canvas's object stands in the window: output pixels, y down.
SDL_FRect WindowBoxOf(const engine::GameObject* go) {
    const auto corners = static_cast<const engine::RectTransform*>(go->transform())->GetWorldCorners();
    const float k = 540.f / float(engine::Screen::width()), h = float(engine::Screen::height());
    const glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2])),
                    hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    return {lo.x * k, (h - hi.y) * k, (hi.x - lo.x) * k, (hi.y - lo.y) * k};
}

// Where the pictures of the world's canvases (a gate's weapon icons, its fill bar) stand in the
// window, as the camera projects their corners: output pixels, y down.
std::vector<SDL_FRect> WorldPictureBoxes(const engine::Camera& camera, float outWidth) {
    std::vector<SDL_FRect> boxes;
    const float k = outWidth / float(engine::Screen::width()), h = float(engine::Screen::height());
    for (const engine::Image* image : engine::SceneManager::FindObjectsByType<engine::Image>()) {
        const auto* canvas = image->GetComponentInParent<engine::Canvas>();
        if (!image->isActiveAndEnabled() || canvas == nullptr ||
            canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::WorldSpace)
            continue;
        if (image->color().a * engine::CanvasGroup::GetEffectiveAlpha(image->gameObject()) < 0.1f) continue;
        glm::vec2 lo(1e9f), hi(-1e9f);
        bool inFront = true;
        for (const glm::vec3& corner :
             static_cast<const engine::RectTransform*>(image->transform())->GetWorldCorners()) {
            const glm::vec3 p = camera.WorldToScreenPoint(corner);
            inFront = inFront && p.z > 0.f;
            lo = glm::min(lo, glm::vec2(p.x * k, (h - p.y) * k));
            hi = glm::max(hi, glm::vec2(p.x * k, (h - p.y) * k));
        }
        if (inFront && hi.x > lo.x && hi.y > lo.y) boxes.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return boxes;
}

float Linear(float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) { return 0.2126f * Linear(r) + 0.7152f * Linear(g) + 0.0722f * Linear(b); }
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }
// World texts drawn over each other that stand at one depth from the camera, as the numbers of
// a row of columns side by side: one line for each pair. Farther and nearer texts may cover each
// other as the things they stand on do; hit numbers grow on their point, one inside the other.
std::vector<std::string> RowTextsOverEachOther(const std::vector<DrawnText>& drawn, const engine::Camera& camera) {
    struct World {
        const DrawnText* text;
        float depth;
    };
    std::vector<World> world;
    for (const DrawnText& text : drawn) {
        const auto* canvas = text.object->GetComponentInParent<engine::Canvas>();
        if (canvas == nullptr || canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::WorldSpace) continue;
        if (text.object->GetComponent<FloatingText>() != nullptr || text.box.w < 1.f || text.box.h < 1.f) continue;
        const float depth = camera.WorldToScreenPoint(text.object->transform()->position()).z;
        if (depth > 0.f) world.push_back({&text, depth});
    }
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < world.size(); ++i)
        for (std::size_t j = i + 1; j < world.size(); ++j) {
            if (std::abs(world[i].depth - world[j].depth) > 0.25f) continue;
            const SDL_FRect& a = world[i].text->box;
            const SDL_FRect& b = world[j].text->box;
            const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
            const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
            if (w < 0.5f || h < 0.5f) continue;
            faults.push_back(PathOf(world[i].text->object) + " over " + PathOf(world[j].text->object) + " at " +
                             std::to_string(int(a.x)) + ", " + std::to_string(int(a.y)) + ", " +
                             std::to_string(world[i].depth) + " m away");
        }
    return faults;
}

// The outline width (output pixels) from which a text is seen against its outline.
constexpr int kReadableOutline = 2;

struct Shot {
    std::string name;
    double white = 0;                // share of pure white pixels
    std::vector<std::string> faint;  // texts under 3:1 against what is behind them
    int texts = 0;                   // visible texts checked
    float lowest = 0;                // the lowest contrast among them
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        folder = std::filesystem::temp_directory_path() / ("vexa-shots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(kShotsDir);
        content::SetSkipTutorial(skipTutorial);
        ViewerOptions options;
        options.session.dataDir = folder.string();
        options.paced = false;
        options.mouse = false;  // the presses go through the scripted hands, as a play script's do
        std::string error;
        ASSERT_TRUE(viewer.Open(options, &error)) << error;
    }
    void TearDown() override {
        viewer.Close();
        content::SetSkipTutorial(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Runs play-script commands, the frames stepped without drawing.
    void Play(const std::string& script) {
        std::vector<ScriptRunner::Command> commands;
        const auto problem = ScriptRunner::Parse(script, commands);
        ASSERT_FALSE(problem.has_value()) << *problem;
        const auto step = [&](long frames) { viewer.play().Step(frames); };
        ScriptRunner runner({step, [&](std::string* why) { return viewer.play().Restart(why); },
                             [&] { return GameSession::SaveOnceAllowed(step, GameSession::kMostFramesToSave); }});
        ASSERT_EQ(runner.Run(commands, stdout, stderr), 0) << script;
    }

    // Photographs the window into the build folder and measures it.
    Shot Take(const std::string& name) {
        Shot shot;
        shot.name = name;
        std::string error;
        RgbaImage behind, full;
        viewer.painter().SetDrawTexts(false);
        EXPECT_TRUE(viewer.Capture(behind, &error)) << error;
        viewer.painter().SetDrawTexts(true);
        EXPECT_TRUE(viewer.Capture(full, &error)) << error;
        EXPECT_TRUE(WritePng((std::filesystem::path(kShotsDir) / (name + ".png")).string(), full, &error)) << error;
        EXPECT_EQ(full.width, 540);
        EXPECT_EQ(full.height, 960);
        std::size_t white = 0;
        for (std::size_t i = 0; i + 3 < full.pixels.size(); i += 4)
            if (full.pixels[i] == 255 && full.pixels[i + 1] == 255 && full.pixels[i + 2] == 255) ++white;
        shot.white = double(white) / double(std::max<std::size_t>(1, full.pixels.size() / 4));
        for (const DrawnText& text : viewer.painter().drawnTexts()) {
            if (text.color.a < 0.5f) continue;
            const int x0 = std::max(0, int(text.box.x)), y0 = std::max(0, int(text.box.y));
            const int x1 = std::min(behind.width, int(text.box.x + text.box.w)),
                      y1 = std::min(behind.height, int(text.box.y + text.box.h));
            if (x1 - x0 < 2 || y1 - y0 < 2) continue;  // off screen
            // Covered by what was drawn after it (a popup over a page): not visible.
            int changed = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::size_t at = (std::size_t(y) * std::size_t(full.width) + std::size_t(x)) * 4;
                    if (std::abs(int(full.pixels[at]) - int(behind.pixels[at])) +
                            std::abs(int(full.pixels[at + 1]) - int(behind.pixels[at + 1])) +
                            std::abs(int(full.pixels[at + 2]) - int(behind.pixels[at + 2])) >
                        24)
                        ++changed;
                }
            if (changed * 50 < (x1 - x0) * (y1 - y0)) continue;
            // What stands behind most of the text: the median brightness over its box.
            std::vector<float> back;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::size_t at = (std::size_t(y) * std::size_t(behind.width) + std::size_t(x)) * 4;
                    back.push_back(Luminance(behind.pixels[at] / 255.f, behind.pixels[at + 1] / 255.f,
                                             behind.pixels[at + 2] / 255.f));
                }
            std::nth_element(back.begin(), back.begin() + std::ptrdiff_t(back.size() / 2), back.end());
            // A text in an outline a reader sees as its edge reads against the outline, whatever it
            // crosses; a thinner one against what is behind it.
            const float behindIt = text.edgeWidth >= kReadableOutline ? Luminance(text.edge.r, text.edge.g, text.edge.b)
                                                                      : back[back.size() / 2];
            const float ratio = Contrast(Luminance(text.color.r, text.color.g, text.color.b), behindIt);
            shot.lowest = shot.texts == 0 ? ratio : std::min(shot.lowest, ratio);
            ++shot.texts;
            if (ratio < 3.f) shot.faint.push_back(PathOf(text.object) + " " + std::to_string(ratio));
        }
        return shot;
    }

    // A popup opened by the script, photographed and checked, then closed by its close button.
    void CheckPopup(const std::string& open, const std::string& shot, const std::string& popup) {
        ASSERT_NO_FATAL_FAILURE(Play(open));
        Check(Take(shot));
        ASSERT_NO_FATAL_FAILURE(Play("press " + popup + "/Container/Panel/ButtonClose\nwait 1\n"));
    }

    static void Report(const Shot& shot) {
        std::printf("%s: %.2f %% pure white, %d texts, lowest contrast %.2f:1, %zu under 3:1\n", shot.name.c_str(),
                    shot.white * 100, shot.texts, shot.lowest, shot.faint.size());
    }

    static void Check(const Shot& shot) {
        std::printf("%s: %.2f %% pure white, %d texts, lowest contrast %.2f:1\n", shot.name.c_str(), shot.white * 100,
                    shot.texts, shot.lowest);
        EXPECT_LE(shot.white, 0.03) << shot.name << ": " << shot.white * 100 << " % of the pixels are pure white";
        EXPECT_GE(shot.texts, 1) << shot.name << ": no text on screen";
        std::string faint;
        for (const std::string& f : shot.faint) faint += "\n  " + f;
        EXPECT_TRUE(shot.faint.empty()) << shot.name << ": texts under 3:1 against what is behind them:" << faint;
    }

    engine::testing::Harness h;
    std::filesystem::path folder;
    Viewer viewer;
    bool skipTutorial = true;
    static constexpr const char* kShotsDir = VEXA_SCREENSHOTS_DIR;
};

// A new player's game, its tutorial on.
class TutorialShotTest : public ScreenshotTest {
protected:
    TutorialShotTest() { skipTutorial = false; }
};

// The screens a player reads most, photographed as a player meets them with the tutorial on:
// the second era's main menu with its one hint, a run at 5 s and 40 s, the giant hunt's screen
// and run, the Event Pass popup, the gear page, the stages page of the second era, the shop, the
// funds, the prestige popup and the shop's Premium Cards.
TEST_F(TutorialShotTest, ThePlayersScreensArePhotographed) {
    Journey journey([](const std::string&) {});
    engine::Subscription perFrame = viewer.play().FrameStepped.Subscribe([&](long) { journey.Update(); });
    for (long i = 0; i < 60L * 240 && viewer.play().session().GameStateName() != "Game"; ++i) viewer.play().Step(1);
    ASSERT_EQ(viewer.play().session().GameStateName(), "Game") << "no run started";
    viewer.play().Step(60 * 5);
    Report(Take("player-run-5s"));
    viewer.play().Step(60 * 35);
    Report(Take("player-run-40s"));
    viewer.play().FrameStepped.Unsubscribe(perFrame);
    ASSERT_NO_FATAL_FAILURE(
        Play("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"));
    Report(Take("player-era2-menu"));
    ASSERT_NO_FATAL_FAILURE(Play("wait 1\n"));
    Report(Take("player-stages-era2"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonFunds\nwait-for UIPopUpFunds/Container/Panel/ButtonClose\nwait 1\n"));
    Report(Take("player-funds"));
    ASSERT_NO_FATAL_FAILURE(Play("press UIPopUpFunds/Container/Panel/ButtonClose\nwait 1\npress TabShop\nwait 1\n"));
    Report(Take("player-shop"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonTabCards\nwait 1\n"));
    Report(Take("player-premium-cards"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonTabOffers\nwait 1\npress ButtonPageGear\nwait 1.5\n"));
    Report(Take("player-gear"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press ButtonPageCollection\nwait-for ButtonGameEvent_GiantHunt/UnlockedContent\n"
             "press ButtonGameEvent_GiantHunt/UnlockedContent\nwait-for ButtonChallenge\npress ButtonChallenge\n"
             "wait 3\nwait-for UIScreenEventMain/Container/ButtonPlay\nwait 1\n"));
    Report(Take("player-hunt-screen"));
    {
        // The gates' weapon icons by the giant stand clear of the screen's title and its difficulty.
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const std::vector<SDL_FRect> pictures = WorldPictureBoxes(*camera, 540.f);
        EXPECT_FALSE(pictures.empty()) << "no world picture in view";
        int labels = 0;
        for (const DrawnText& text : viewer.painter().drawnTexts()) {
            const std::string path = PathOf(text.object);
            if (path.find("UIScreenEventMain/Container/") == std::string::npos) continue;
            ++labels;
            for (const SDL_FRect& picture : pictures) {
                const float w =
                    std::min(text.box.x + text.box.w, picture.x + picture.w) - std::max(text.box.x, picture.x);
                const float hh =
                    std::min(text.box.y + text.box.h, picture.y + picture.h) - std::max(text.box.y, picture.y);
                EXPECT_FALSE(w > 0.f && hh > 0.f)
                    << path << " [" << text.box.x << " " << text.box.y << " " << text.box.w << " " << text.box.h
                    << "] meets a world picture at [" << picture.x << " " << picture.y << " " << picture.w << " "
                    << picture.h << "]";
            }
        }
        EXPECT_GE(labels, 2);
        // The equipped weapon's damage reads as damage: its icon's picture stands just left of it.
        const engine::GameObject* icon = UiTree::Find("WeaponSlots/CurrentWeaponDamageIcon", false).object;
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->activeInHierarchy());
        const auto* picture = icon->GetComponent<engine::Image>();
        ASSERT_TRUE(picture != nullptr && picture->sprite() != nullptr &&
                    viewer.painter().HasSpriteLook(picture->sprite()->name));
        const SDL_FRect iconBox = WindowBoxOf(icon);
        bool shown = false;
        for (const DrawnText& text : viewer.painter().drawnTexts()) {
            if (text.object->name() != "CurrentWeaponDamage") continue;
            shown = true;
            EXPECT_GE(text.box.x, iconBox.x + iconBox.w - 1.f);
            EXPECT_LE(text.box.x, iconBox.x + iconBox.w + 12.f);
            EXPECT_LT(std::abs((text.box.y + text.box.h / 2) - (iconBox.y + iconBox.h / 2)), 6.f);
        }
        EXPECT_TRUE(shown) << "no damage number drawn";
    }
    ASSERT_NO_FATAL_FAILURE(Play("press UIScreenEventMain/Container/ButtonPlay\nwait 6\n"));
    Report(Take("player-hunt-run"));
    ASSERT_NO_FATAL_FAILURE(
        Play("wait-for UIScreenEventSuccess/Container/ButtonContinue 120\npress "
             "UIScreenEventSuccess/Container/ButtonContinue\n"
             "wait 3\nwait-for UIPopUpGameEvent/Container/Panel/ButtonClose\n"
             "press UIPopUpGameEvent/Container/Panel/ButtonClose\nwait 1\npress TabStages\nwait 1\n"));
    ASSERT_NE(Vexa::Game::Managers::PrestigeManager::Instance(), nullptr);
    Vexa::Game::Managers::PrestigeManager::Instance()->SetupForPrestigeTest();
    ASSERT_NO_FATAL_FAILURE(Play("wait 1\npress ButtonPrestige\nwait 2\n"));
    Report(Take("player-prestige"));
    ASSERT_NO_FATAL_FAILURE(Play("press UIPopUpPrestige/Container/Panel/ButtonClose\nwait 1\n"));
    // The Event Pass, its intro seen, opened from its banner on the stages page.
    ASSERT_NE(Vexa::Game::Managers::EventPass::EventPassManager::Instance(), nullptr);
    Vexa::Game::Managers::EventPass::EventPassManager::Instance()->ActivateFromIntro(true);
    ASSERT_NO_FATAL_FAILURE(
        Play("wait 1\npress ButtonEventPass\nwait-for UIPopUpEventPass/Container/Panel/ButtonClose\nwait 1\n"));
    Report(Take("player-event-pass"));
}

TEST_F(ScreenshotTest, EveryScreenAPlayerMeetsFirstIsReadable) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\nwait 1\n"));
    Check(Take("main-menu"));

    ASSERT_NO_FATAL_FAILURE(
        CheckPopup("press ButtonSettings\nwait-for ToggleSound\nwait 1\n", "popup-settings", "UIPopupSettings"));

    ASSERT_NO_FATAL_FAILURE(CheckPopup("press ButtonEraInfo\nwait 1\n", "popup-era-info", "UIPopupEraInfo"));

    ASSERT_NO_FATAL_FAILURE(Play("press TabShop\nwait 1\n"));
    Check(Take("shop-page"));

    ASSERT_NO_FATAL_FAILURE(Play("press ButtonPageGear\nwait 1\n"));
    Check(Take("gear-page"));
    ASSERT_NO_FATAL_FAILURE(Play("press TabStages\nwait-for ButtonPlay\n"));

    // The run, played by the headless player's hands.
    Journey journey([](const std::string&) {});
    const engine::Subscription perFrame = viewer.play().FrameStepped.Subscribe([&](long) { journey.Update(); });
    const auto stepUntil = [&](auto done, long most) {
        for (long i = 0; i < most && !done(); ++i) viewer.play().Step(1);
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return viewer.play().session().GameStateName() == "Game"; }, 60 * 180))
        << "no run started";
    viewer.play().Step(60 * 20);
    Check(Take("run-20s"));
    // The gates ahead show their numbers in the world: drawn over the road as the squad nears one.
    bool gateNumber = false;
    for (int i = 0; i < 60 && !gateNumber; ++i) {
        viewer.play().Step(30);
        viewer.Draw();
        for (const DrawnText& text : viewer.painter().drawnTexts())
            gateNumber = gateNumber || (text.object->GetComponentInParent<GateController>() != nullptr &&
                                        text.box.y > 0 && text.box.y < 960 && text.box.w > 4);
    }
    EXPECT_TRUE(gateNumber) << "no gate's number was drawn in thirty seconds of the run";
    ASSERT_TRUE(stepUntil([&] { return Shown("UIScreenComplete/Container"); }, 60L * 60 * 4))
        << "the level was not won";
    // The hands let go, so the screen stays to be read once it has faded in.
    viewer.play().FrameStepped.Unsubscribe(perFrame);
    viewer.play().Step(90);
    ASSERT_TRUE(Shown("UIScreenComplete/Container"));
    Check(Take("complete"));
}

// Over a played run the camera keeps the squad at the middle of the screen, low, with the road
// ahead of it in view up the screen, and the money stacks the squad shoots show the numbers of
// their hits, each centred on the point it stands at; the numbers of a row of things (the level
// end's columns, near or far) are drawn apart; a few moments of the run are photographed beside
// the others.
TEST_F(ScreenshotTest, TheCameraFollowsTheSquadWithTheRoadAhead) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\n"));
    Journey journey([](const std::string&) {});
    const engine::Subscription perFrame = viewer.play().FrameStepped.Subscribe([&](long) { journey.Update(); });
    for (long i = 0; i < 60L * 180 && viewer.play().session().GameStateName() != "Game"; ++i) viewer.play().Step(1);
    ASSERT_EQ(viewer.play().session().GameStateName(), "Game") << "no run started";
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    int looks = 0, photographed = 0, stackNumbers = 0;
    std::string faults;
    std::set<std::string> rowFaults;
    for (int second = 1; second <= 240; ++second) {
        viewer.play().Step(60);
        PlayerController* player = PlayerController::TryGetInstance();
        if (player == nullptr || viewer.play().session().GameStateName() != "Game") break;
        const PlayerCameraController* cameras = player->CameraController();
        using Type = PlayerCameraController::eCameraType;
        const Type type = cameras != nullptr ? cameras->CurrentCameraType() : Type::LevelStart;
        if (type != Type::Runner && type != Type::Cleaning && type != Type::Sliding) {
            if (looks > 0) {  // the run proper is over: the level end has its own cameras
                viewer.play().Step(90);
                Check(Take("camera-level-end"));
                if (const engine::Camera* camera = engine::Camera::main())
                    for (const std::string& f : RowTextsOverEachOther(viewer.painter().drawnTexts(), *camera))
                        faults += "\n  at the level end: the world text " + f;
                break;
            }
            continue;
        }
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 squad = player->transform()->position();
        const glm::vec3 at = camera->WorldToScreenPoint(squad);
        // The road ahead: the middle of the road 25 m on, as seen from here.
        const glm::vec3 ahead = camera->WorldToScreenPoint({0.f, 0.f, squad.z + 25.f});
        ++looks;
        const auto fault = [&](const std::string& what) {
            faults += "\n  at " + std::to_string(second) + " s: " + what;
        };
        if (at.z <= 0.f || std::abs(at.x - width * 0.5f) > width * 0.12f)
            fault("the squad is at x " + std::to_string(at.x));
        if (at.y < height * 0.1f || at.y > height * 0.55f) fault("the squad is at height " + std::to_string(at.y));
        if (ahead.z <= 0.f || ahead.x < 0.f || ahead.x > width || ahead.y <= at.y + height * 0.1f ||
            ahead.y > height * 0.95f)
            fault("the road ahead is at " + std::to_string(ahead.x) + ", " + std::to_string(ahead.y));
        const int numbersBefore = stackNumbers;
        // The numbers of the hits on a stack, drawn on screen where the stack stands.
        viewer.Draw();
        for (const DrawnText& text : viewer.painter().drawnTexts()) {
            const FloatingText* number = text.object->GetComponent<FloatingText>();
            if (number == nullptr || text.box.w < 4 || text.box.y < 0 || text.box.y > 960) continue;
            // A number stands centred on its point: two hits' numbers on one point, one still
            // popping up, lie one over the other, not side by side.
            const glm::vec3 point = camera->WorldToScreenPoint(number->transform()->position());
            const float k = 540.f / width;
            const float dx = text.box.x + text.box.w * 0.5f - point.x * k;
            const float dy = text.box.y + text.box.h * 0.5f - (height - point.y) * k;
            if (std::abs(dx) > 2.f + text.box.w * 0.15f || std::abs(dy) > 2.f + text.box.h * 0.25f)
                fault("the hit number " + PathOf(text.object) + " is drawn " + std::to_string(dx) + ", " +
                      std::to_string(dy) + " px from its point, " + std::to_string(text.box.w) + " px wide");
            for (const CurrencyCollectibleController* stack :
                 engine::SceneManager::FindObjectsByType<CurrencyCollectibleController>()) {
                const glm::vec3 d = number->transform()->position() - stack->transform()->position();
                if (std::abs(d.x) < 3.f && std::abs(d.z) < 3.f) {
                    ++stackNumbers;
                    break;
                }
            }
        }
        // The numbers of one row of things, as the level end's columns seen from afar, stand apart.
        for (const std::string& f : RowTextsOverEachOther(viewer.painter().drawnTexts(), *camera))
            if (rowFaults.insert(f.substr(0, f.find(" at "))).second) fault("the world text " + f);
        if (numbersBefore == 0 && stackNumbers > 0) Check(Take("camera-money-stack"));
        if (second == 5 || second == 30 || (second > 30 && photographed < 3 && second % 30 == 0)) {
            ++photographed;
            Take("camera-" + std::to_string(second) + "s");
        }
    }
    viewer.play().FrameStepped.Unsubscribe(perFrame);
    EXPECT_GE(looks, 20) << "the run was not watched for long";
    EXPECT_TRUE(faults.empty()) << "the camera lost the squad or the road, or a hit number its point:" << faults;
    EXPECT_GE(stackNumbers, 3) << "the money stacks showed no numbers of their hits";
}

// Every sprite the tables name, and those the screens build, has a look in the one file that
// maps them, and the file loads.
TEST_F(ScreenshotTest, EverySpriteNamedHasALook) {
    std::set<std::string> names;
    const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& value) {
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.rfind("Sprites/", 0) == 0) names.insert(text.substr(text.rfind('/') + 1));
        } else if (value.is_array() || value.is_object()) {
            for (const auto& item : value) collect(item);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(content::DefaultContentDir() / "database")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        collect(nlohmann::json::parse(in, nullptr, false));
    }
    ASSERT_GT(names.size(), 200u);
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\npress TabShop\nwait 1\npress TabStages\nwait 1\n"));
    for (const engine::Image* image : engine::SceneManager::FindObjectsByType<engine::Image>(true))
        if (image->sprite() != nullptr) names.insert(image->sprite()->name);
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!viewer.painter().HasSpriteLook(name)) missing.push_back(name);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

// The screens the layout work is about, photographed for a person to look at: the main menu, a
// toast, the skills popup, the shop page scrolled to its middle (the chest cards), the drop
// chances of a chest, the merge panel, the hero page with its skills popup and a run at 40 s.
// Each is readable, and the shop's list is drawn inside its viewport only.
TEST_F(ScreenshotTest, TheScreensOfTheLayoutAreReadable) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\nwait 1\n"));
    Check(Take("layout-main-menu"));

    // The income upgrade pressed until the money runs out: the toast says so.
    const auto toastAlpha = [] {
        const engine::GameObject* toast = UiTree::Find("MoneyAlertManager/Toast", false).object;
        return toast != nullptr ? engine::CanvasGroup::GetEffectiveAlpha(toast) : 0.f;
    };
    for (int press = 0; press < 30 && toastAlpha() < 0.9f; ++press)
        ASSERT_NO_FATAL_FAILURE(Play("press ButtonIncremental_Income\nwait 0.3\n"));
    ASSERT_GE(toastAlpha(), 0.9f) << "no toast came";
    Check(Take("layout-toast"));
    ASSERT_NO_FATAL_FAILURE(Play("wait 3\n"));

    ASSERT_NO_FATAL_FAILURE(
        Play("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"
             "set Currency Diamond\nset Amount 5000\ndebug \"Add Currency\"\nwait 1\n"));
    ASSERT_NO_FATAL_FAILURE(
        CheckPopup("press ButtonSkills\nwait-for UIPopUpSkillUpgrade/Container/Panel/ButtonClose\nwait 1\n",
                   "layout-popup-skills", "UIPopUpSkillUpgrade"));

    ASSERT_NO_FATAL_FAILURE(Play("press TabShop\nwait 1\n"));
    engine::GameObject* page = UiTree::Find("UIPageShop", false).object;
    ASSERT_NE(page, nullptr);
    auto* scroll = page->GetComponentInChildren<engine::ScrollRect>(false);
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0.5f);
    ASSERT_NO_FATAL_FAILURE(Play("wait 0.5\n"));
    Check(Take("layout-shop-middle"));
    // Every text of the list drawn lies inside the viewport.
    const auto view = scroll->viewport()->GetWorldCorners();
    const float screenH = float(engine::Screen::height()), k = 540.f / float(engine::Screen::width());
    for (const DrawnText& text : viewer.painter().drawnTexts()) {
        if (!text.object->transform()->IsChildOf(scroll->viewport())) continue;
        EXPECT_GE(text.box.y, (screenH - view[1].y) * k - 1.f) << PathOf(text.object) << " is drawn above the list";
        EXPECT_LE(text.box.y + text.box.h, (screenH - view[0].y) * k + 1.f)
            << PathOf(text.object) << " is drawn below the list";
    }
    scroll->SetVerticalNormalizedPosition(1.f);
    ASSERT_NO_FATAL_FAILURE(Play("wait 0.5\npress \"shop_gear_chest_button_Epic Chest/ButtonInfo\"\nwait 1\n"));
    // Its list is being redrawn elsewhere (its tiles cover the percents): looked at, not judged.
    Report(Take("layout-popup-drop-chances"));
    ASSERT_NO_FATAL_FAILURE(Play("press \"UIPopUpGearChestInfo/Container/Panel/ButtonClose\"\nwait 1\n"));

    ASSERT_NO_FATAL_FAILURE(Play("press ButtonPageGear\nwait 1\npress Merge_Button\nwait 1\n"));
    Check(Take("layout-merge-panel"));
    ASSERT_NO_FATAL_FAILURE(Play("press \"GearMergePanel/Container/Down/BottomPart/CloseButton\"\nwait 1\n"));

    ASSERT_NO_FATAL_FAILURE(Play("press ButtonPageHero\nwait 1\n"));
    Check(Take("layout-hero-page"));

    // The first hero unlocked, its skills popup on both tabs.
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonHeroAction\nwait 2\npress ButtonHeroSkills\nwait 1\n"));
    Check(Take("layout-hero-skills"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonHeroPermaTab\nwait 1\n"));
    Check(Take("layout-hero-perma-skills"));
}

// The first level's run 40 s in, played by the headless player's hands.
TEST_F(ScreenshotTest, ARunFortySecondsInIsReadable) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\n"));
    Journey journey([](const std::string&) {});
    const engine::Subscription perFrame = viewer.play().FrameStepped.Subscribe([&](long) { journey.Update(); });
    for (long i = 0; i < 60L * 180 && viewer.play().session().GameStateName() != "Game"; ++i) viewer.play().Step(1);
    ASSERT_EQ(viewer.play().session().GameStateName(), "Game") << "no run started";
    viewer.play().Step(60 * 40);
    Check(Take("layout-run-40s"));
    viewer.play().FrameStepped.Unsubscribe(perFrame);
}

// The screens between runs, photographed as a player meets them: the fail screen, the era-complete
// screen, the level transition's wipe, the stages page of the second era with its bonus buttons and
// Energy countdown, the era list with the era change, the next-era preview and the blessings.
TEST_F(ScreenshotTest, TheFlowScreensAreReadable) {
    ASSERT_NO_FATAL_FAILURE(
        Play("wait-for ButtonPlay 20\npress ButtonPlay\nwait 3\ndebug FailLevel\n"
             "wait-for ButtonRetry\nwait 1\n"));
    Check(Take("flow-fail"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press ButtonRetry\nwait 2\nwait-for ButtonPlay 10\npress ButtonPlay\nwait 3\n"
             "debug NextEra\nwait-for ButtonContinue\nwait 1\n"));
    Check(Take("flow-era-complete"));
    // Caught halfway through its wipe: the circle closing over the era-complete screen.
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonContinue\n"));
    const auto* wipe = UiTree::Find("UIScreenLevelTransition/Container/Transition", false).object;
    ASSERT_NE(wipe, nullptr);
    const engine::Material* material = wipe->GetComponent<engine::Image>()->material();
    ASSERT_NE(material, nullptr);
    for (int frame = 0; frame < 120; ++frame) {
        const float radius = material->GetFloat("_Radius");
        if (Shown("UIScreenLevelTransition/Container") && radius > 0.3f && radius < 0.7f) break;
        viewer.play().Step(1);
    }
    Report(Take("flow-transition"));
    ASSERT_NO_FATAL_FAILURE(
        Play("wait-for ButtonPlay 10\nwait 3\ndebug \"Unlock All Offer Popups\"\n"
             "set Currency Energy\nset Amount 4\ndebug \"Set Balance\"\nwait 2\n"));
    // Looked at, not judged: the stage marks' white number on the current stage's yellow is
    // another screen's.
    Report(Take("flow-stages-second-era"));
    ASSERT_NO_FATAL_FAILURE(
        CheckPopup("press ButtonEraInfo\nwait-for UIPopupEraInfo/Container/Panel/ButtonClose\nwait 1\n",
                   "flow-era-info", "UIPopupEraInfo"));
    // The level end's hook, as the squad past half the columns of the era's last level calls it.
    Vexa::Game::ScreenHooks::ShowNextEraPopup()([] {});
    ASSERT_NO_FATAL_FAILURE(CheckPopup("wait-for UIPopUpNextEra/Container/Panel/ButtonClose\nwait 1\n",
                                       "flow-popup-next-era", "UIPopUpNextEra"));
    // The blessings open at the eleventh level: their button on the stages page, then the cards
    // with their activations.
    ASSERT_NO_FATAL_FAILURE(
        Play("debug \"Restore Offer Popup Schedule\"\nset Level 12\ndebug GoToLevel\n"
             "wait-for ButtonPlay 10\nwait 3\n"
             "set Currency Diamond\nset Amount 500\ndebug \"Add Currency\"\nwait 1\n"));
    // The offers the level load brings stand in front: closed as a player closes them.
    for (int closed = 0; closed < 6; ++closed) {
        const std::string front = FrontPopup();
        if (front.empty()) break;
        ASSERT_NO_FATAL_FAILURE(Play("press " + front + "/Container/Panel/ButtonClose\nwait 1.5\n"));
    }
    // Looked at, not judged: the offer buttons' and stage marks' faint labels are other screens'.
    Report(Take("flow-stages-blessings"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press ButtonBlessings\nwait-for UIPopUpBlessings/Container/Panel/ButtonClose\nwait 1\n"));
    Check(Take("flow-popup-blessings"));
    // The first card's free activation, paid by a rewarded ad: the card turns active.
    ASSERT_NO_FATAL_FAILURE(
        Play("press UIPopUpBlessings/Container/Panel/Cards/BlessingCard/Paid/ButtonFree\nwait 3\n"));
    Check(Take("flow-popup-blessings-active"));
    // The stages page's button shows the active blessing with its levels left.
    ASSERT_NO_FATAL_FAILURE(Play("press UIPopUpBlessings/Container/Panel/ButtonClose\nwait 1\n"));
    Report(Take("flow-stages-blessing-active"));
}

// The cloud-save offer, as a signed-out player meets it at the fifth level.
TEST_F(ScreenshotTest, TheCloudSavePromptIsReadable) {
    ASSERT_NO_FATAL_FAILURE(
        Play("cloud signed-out\nwait-for ButtonPlay 20\nset Level 5\ndebug GoToLevel\n"
             "wait-for UIPopupCloudSavePrompt/Container/Panel/ButtonEnable 10\nwait 3\n"));
    Check(Take("flow-popup-cloud-save"));
}

// The prestige popups, the era upgrades, the gear page with its Talents tab and detail panel and
// the offers' popups, reached by presses as the shipped scripts reach them and photographed for a
// person to look at.
TEST_F(ScreenshotTest, ThePrestigeGearAndOfferScreensAreReadable) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\nwait 1\n"));
    // The session began ten minutes ago: the timed bundle offer is due, pops up and leaves its button.
    DB_PlayerProgress::E_Default()->SetLastSessionStartTime(engine::DateTime::Now().AddMinutes(-10));
    ASSERT_NO_FATAL_FAILURE(
        CheckPopup("wait-for UIPopupOffer/Container/Panel/ButtonClose 10\nwait 1\n", "offer-timed", "UIPopupOffer"));
    Check(Take("offer-timed-button"));
    ASSERT_NO_FATAL_FAILURE(
        Play("debug \"Unlock All Offer Popups\"\ndebug CompleteLevel\nwait-for ButtonNoThanks\n"
             "press ButtonNoThanks\nwait-for ButtonPlay 20\nwait 3\n"));
    // The scheduler shows its due offers one after another as the level loads: each closed.
    ASSERT_NE(UiTree::Find("Canvas UI", false).object, nullptr);
    for (int i = 0; i < 8; ++i) {
        const std::string front = FrontPopup();
        if (front.empty()) break;
        Take("scheduled-" + front);
        ASSERT_NO_FATAL_FAILURE(Play("press " + front + "/Container/Panel/ButtonClose\nwait 1\n"));
    }
    const char* offers[][2] = {{"ButtonVIPOffer", "UIPopUpVIPOffer"},
                               {"ButtonPetOffer", "UIPopUpPetOffer"},
                               {"ButtonNoAds", "UIPopUpNoAds"},
                               {"ButtonOnePlusOne", "UIPopUpOnePlusOne"},
                               {"ButtonSpecialOffer", "UIPopUpSpecialOffer"},
                               {"ButtonEraOffer", "UIPopUpEraOffer"}};
    for (const auto& offer : offers) {
        ASSERT_NO_FATAL_FAILURE(
            CheckPopup(std::string("press ") + offer[0] + "\nwait 1\n", std::string("offer-") + offer[1], offer[1]));
    }
    ASSERT_NO_FATAL_FAILURE(CheckPopup("press ButtonEraUpgrade\nwait 1\n", "era-upgrades", "UIPopupUpgrade"));

    ASSERT_NO_FATAL_FAILURE(
        Play("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"
             "set Currency Diamond\nset Amount 5000\ndebug \"Add Currency\"\nwait 1\n"
             "wait 1\n"));
    // Ten levels played since the last prestige, as the debug option sets them.
    ASSERT_NE(Vexa::Game::Managers::PrestigeManager::Instance(), nullptr);
    Vexa::Game::Managers::PrestigeManager::Instance()->SetupForPrestigeTest();
    ASSERT_NO_FATAL_FAILURE(Play("wait 1\npress ButtonPrestige\nwait 2\n"));
    Check(Take("prestige-popup"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonPrestigeInfo\nwait 1\n"));
    Check(Take("prestige-info"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press UIPopUpPrestigeInfo/Container/Panel/ButtonClose\nwait 1\n"
             "press ButtonDoPrestige\nwait 1\n"));
    Check(Take("prestige-are-you-sure"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press UIPopUpAreYouSure/Container/Panel/ButtonClose\nwait 1\n"
             "press UIPopUpPrestige/Container/Panel/ButtonClose\nwait 1\n"));

    // A Rare King Armor, as a chest gives one.
    Vexa::Game::Managers::GearManager::GetOrCreate()->GrantGear(DB_Gear::GetEntity("King Armor"), eGearRarity::Rare, 1);
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonPageGear\nwait 2\n"));
    Check(Take("gear-page-2"));
    // The lower area's other tab, then back on Equipment.
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonTalents\nwait 1\n"));
    Check(Take("gear-page-talents"));
    ASSERT_NO_FATAL_FAILURE(Play("press Equipment\nwait 1\n"));
    // The piece that dropped, in its set's row.
    std::string piece;
    for (int slot = 0; slot < 36 && piece.empty(); ++slot) {
        const std::string path = "SetRow_" + std::to_string(slot / 6) + "/Slot_" + std::to_string(slot % 6);
        const engine::GameObject* frame = UiTree::Find(path, false).object;
        const auto* item =
            frame != nullptr
                ? frame
                      ->GetComponentInChildren<Vexa::Game::UI::Screen::Main::Pagination::Pages::Gear::UIGearItemFrame>()
                : nullptr;
        if (item != nullptr && item->BoundRow() != nullptr) piece = path;
    }
    ASSERT_FALSE(piece.empty()) << "no piece in the set rows";
    ASSERT_NO_FATAL_FAILURE(Play("press " + piece + "\nwait 1\n"));
    Check(Take("gear-detail"));
    ASSERT_NO_FATAL_FAILURE(Play("press GearDetailPanel/Container/ButtonEquip\nwait 1\n"));
    Check(Take("gear-detail-equipped"));
    ASSERT_NO_FATAL_FAILURE(Play("press GearDetailPanel/Container/ButtonClose\nwait 1\npress TabStages\nwait 1\n"));
    Check(Take("stages-era-2"));
}

// The season pass with its locked tiers and its quests tab, the giant hunt's popup and the
// prestige's presentation and after it, photographed and readable.
TEST_F(ScreenshotTest, ThePassesTheHuntAndThePrestigePresentationAreReadable) {
    ASSERT_NO_FATAL_FAILURE(Play("wait-for ButtonPlay 20\nwait 1\n"));
    engine::GameObject* pass = UiTree::Find("UIPopUpTarvexPass", false).object;
    ASSERT_NE(pass, nullptr);
    pass->GetComponent<Vexa::UI::Core::Components::Element::UIElement>()->Show(false);
    ASSERT_NO_FATAL_FAILURE(Play("wait 1\n"));
    Check(Take("season-pass"));
    ASSERT_NO_FATAL_FAILURE(Play("press ButtonTabQuests\nwait 1\n"));
    Check(Take("season-pass-quests"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press ButtonTabRewards\nwait 1\npress UIPopUpTarvexPass/Container/Panel/ButtonClose\n"
             "wait 1\n"));
    ASSERT_NO_FATAL_FAILURE(
        Play("debug NextEra\nwait-for ButtonContinue\npress ButtonContinue\nwait-for ButtonPlay 20\nwait 3\n"
             "press ButtonPageCollection\nwait-for ButtonGameEvent_GiantHunt/UnlockedContent\n"
             "press ButtonGameEvent_GiantHunt/UnlockedContent\nwait-for ButtonChallenge\nwait 1\n"));
    Check(Take("hunt-popup"));
    ASSERT_NO_FATAL_FAILURE(
        Play("press UIPopUpGameEvent/Container/Panel/ButtonClose\nwait 1\npress TabStages\nwait 1\n"));
    // Ten levels played since the last prestige, as the debug option sets them.
    ASSERT_NE(Vexa::Game::Managers::PrestigeManager::Instance(), nullptr);
    Vexa::Game::Managers::PrestigeManager::Instance()->SetupForPrestigeTest();
    ASSERT_NO_FATAL_FAILURE(
        Play("wait 1\npress ButtonPrestige\nwait 2\npress ButtonDoPrestige\nwait 1\npress ButtonPrestigeConfirm\n"
             "wait 5\nwait-for \"PrestigePresentation/Panel/CurrentPrestigeLevel\" 10\n"));
    Check(Take("prestige-presentation"));
    ASSERT_NO_FATAL_FAILURE(Play("wait 10\n"));
    Check(Take("prestige-after"));
}

// A broken looks file is refused with the reason and the looks already loaded stay.
TEST_F(ScreenshotTest, ABrokenLooksFileIsRefusedAndLosesNothing) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // none: no file
        const char* reason;
    };
    // Nesting no stack could walk is refused before it is parsed.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"no file", std::nullopt, "cannot be read"},
        {"not JSON", "{\"sprites\": ", "not JSON"},
        {"nested past the bound", "{\"sprites\": " + deep + "}", "nested deeper than 64"},
        {"no sprites", R"({"font": "x"})", "no \"sprites\" object"},
        {"a look of neither kind", R"({"sprites": {"icon_currency_cash": {"shape": 1}}})",
         "neither a picture nor a panel"},
        {"a panel of three numbers", R"({"sprites": {"frame": {"panel": [1, 0, 0]}}})",
         "neither a picture nor a panel"},
        {"a panel colour of words", R"({"sprites": {"frame": {"panel": [1, 0, 0, "a"]}}})", "not four numbers"},
        {"no picture font", R"({"sprites": {"icon_currency_cash": {"picture": "x"}}, "font": "/nowhere.ttf"})",
         "cannot open the picture font"},
    };
    ASSERT_TRUE(viewer.painter().HasSpriteLook("icon_currency_cash"));
    for (const Case& c : cases) {
        const auto file = folder / "looks.json";
        std::filesystem::remove(file);
        if (c.text) std::ofstream(file) << *c.text;
        std::string error;
        EXPECT_FALSE(viewer.painter().LoadSpriteLooks(file.string(), &error)) << c.what;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(viewer.painter().HasSpriteLook("icon_currency_cash")) << c.what;
        EXPECT_FALSE(viewer.painter().HasSpriteLook("frame")) << c.what;
    }
}

// `vexa play --viewer --script FILE`: the script's presses play in the window, and its checks
// hold; it plays as the tester's device, as headless, so the debug options it runs are there;
// --frames, --levels and --script do not go together.
TEST(ViewerCommand, AScriptPlaysInTheWindow) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    engine::testing::Harness h;
    const auto folder = h.dataFolder() / "game";
    const auto script = h.dataFolder() / "window.play";
    std::ofstream(script)
        << "wait-for ButtonPlay 20\npress ButtonSettings\nwait-for ToggleSound\nexpect ToggleSound/State ON\n"
           "debug \"Setup for Prestige Test\"\n";
    EXPECT_EQ(RunViewer({"--viewer", "--script", script.string(), "--data-dir", folder.string()}), 0);
    EXPECT_EQ(RunViewer({"--viewer", "--levels", "1", "--frames", "5", "--data-dir", folder.string()}), 2);
    EXPECT_EQ(
        RunViewer({"--viewer", "--script", (h.dataFolder() / "missing.play").string(), "--data-dir", folder.string()}),
        2);
}

}  // namespace
}  // namespace vexa::app::viewer
