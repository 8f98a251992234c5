// The viewer under a display (xvfb-run in CTest): the first level played in the window and
// photographed, and presses made with the mouse through the window's own events.
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/PlaySession.h"
#include "app/UiTree.h"
#include "app/viewer/Painter.h"
#include "app/viewer/Png.h"
#include "app/viewer/Viewer.h"
#include "app/viewer/tests/Display.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerMovement.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/FontMetrics.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace vexa::app::viewer {
namespace {

constexpr long kMostFrames = 60 * 60;
constexpr float kWindowWidth = 540.f;

struct WindowRect {
    float x0, y0, x1, y1;  // window pixels, y down
};

// Where an object's rect stands in the window.
WindowRect WindowBox(const engine::GameObject* go) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(go->transform());
    const engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 a =
        engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, corners[0]);
    const glm::vec2 b =
        engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, corners[2]);
    // The window shows the game's screen scaled to its size.
    const float h = float(engine::Screen::height()), k = kWindowWidth / float(engine::Screen::width());
    return {std::min(a.x, b.x) * k, (h - std::max(a.y, b.y)) * k, std::max(a.x, b.x) * k, (h - std::min(a.y, b.y)) * k};
}

// A left click in the window at a point, as SDL reports one: both events land before the next frame.
void Click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = int(std::lround(x));
    e.button.y = int(std::lround(y));
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
        folder =
            std::filesystem::temp_directory_path() / ("vexa-viewer-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        ViewerOptions options;
        options.session.dataDir = folder.string();
        options.paced = false;
        std::string error;
        ASSERT_TRUE(viewer.Open(options, &error)) << error;
    }
    void TearDown() override {
        viewer.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Frames until the condition holds; false when the frames ran out.
    template <typename F>
    bool FramesUntil(F done, long most = kMostFrames) {
        for (long i = 0; i < most; ++i) {
            if (done()) return true;
            if (!viewer.Frame()) return false;
        }
        return done();
    }

    engine::GameObject* ShownPlay() {
        const UiTree::Lookup play = UiTree::Find("ButtonPlay", true);
        return play.object != nullptr && UiTree::IsInteractable(play.object) &&
                       UiTree::PressProblem(play.object).empty()
                   ? play.object
                   : nullptr;
    }

    // Presses Play with the mouse and waits for the run.
    void ClickPlayAndRun() {
        ASSERT_TRUE(FramesUntil([&] { return ShownPlay() != nullptr; })) << "Play never shown";
        const WindowRect b = WindowBox(ShownPlay());
        Click((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        ASSERT_TRUE(FramesUntil([&] { return viewer.play().session().GameStateName() == "Game"; }, 600))
            << "the click on Play started no run";
    }

    engine::testing::Harness h;
    std::filesystem::path folder;
    Viewer viewer;
};

// The mouse held down and moved, as SDL reports it.
void MouseEvent(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = int(std::lround(x));
        e.motion.y = int(std::lround(y));
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(std::lround(x));
        e.button.y = int(std::lround(y));
    }
    SDL_PushEvent(&e);
}

// Pixel colour at (x, y) of a picture, 0..255.
glm::vec3 PixelAt(const RgbaImage& image, int x, int y) {
    const std::size_t at = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

// A pixel shows a colour lit by some light between dim and full.
bool LitAs(const glm::vec3& pixel, const glm::vec3& color, float dimmest) {
    for (float k = dimmest; k <= 1.0001f; k += 0.01f)
        if (glm::all(glm::lessThanEqual(glm::abs(pixel - color * 255.f * k), glm::vec3(6.f)))) return true;
    return false;
}

TEST_F(ViewerTest, TheFirstLevelOnScreenShowsTheRoadAndTheRunButtonsWhereTheirRectsSay) {
    ASSERT_NO_FATAL_FAILURE(ClickPlayAndRun());
    const long start = viewer.frames();
    ASSERT_TRUE(FramesUntil([&] { return viewer.frames() - start >= 300; }, 400));
    const std::filesystem::path file = folder / "shot.png";
    std::string error;
    ASSERT_TRUE(viewer.Screenshot(file.string(), &error)) << error;

    RgbaImage shot;
    ASSERT_TRUE(ReadPng(file.string(), shot, &error)) << error;
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);

    // The road: its material's colour across a band of the lower middle.
    glm::vec3 road(0.f);
    bool found = false;
    for (const engine::Renderer* r : engine::SceneManager::FindObjectsByType<engine::Renderer>())
        if (r->gameObject()->name() == "Road" && r->sharedMaterial() != nullptr) {
            road = glm::vec3(r->sharedMaterial()->color());
            found = true;
        }
    ASSERT_TRUE(found) << "no road with a material in the level";
    int samples = 0, onRoad = 0;
    for (int y = shot.height * 70 / 100; y < shot.height * 90 / 100; y += 8)
        for (int x = shot.width * 40 / 100; x < shot.width * 60 / 100; x += 8) {
            ++samples;
            if (LitAs(PixelAt(shot, x, y), road, 0.6f)) ++onRoad;
        }
    // The conveyor runs on the same strip; together they fill the band, the road at least a third.
    EXPECT_GE(onRoad * 3, samples) << onRoad << " of " << samples << " samples show the road's colour";
    // The road runs to the bottom corners; the sky over its far end is another colour.
    const glm::vec3 corner = PixelAt(shot, 2, 2);
    EXPECT_FALSE(LitAs(corner, road, 0.6f)) << "the road's colour is everywhere";

    // The run screen's buttons: each opaque one's colour inside its rect.
    int checked = 0;
    for (engine::GameObject* go : UiTree::Pressables()) {
        const auto* image = go->GetComponent<engine::Image>();
        if (image == nullptr || image->color().a * engine::CanvasGroup::GetEffectiveAlpha(go) < 0.99f) continue;
        const WindowRect b = WindowBox(go);
        if (b.x1 - b.x0 < 8 || b.y1 - b.y0 < 8 || b.x0 < 0 || b.y0 < 0 || b.x1 > float(shot.width) ||
            b.y1 > float(shot.height))
            continue;
        // Corners inset a little: texts and icons sit in the middle.
        int matching = 0;
        for (auto [fx, fy] : {std::pair{0.06f, 0.1f}, {0.94f, 0.1f}, {0.06f, 0.9f}, {0.94f, 0.9f}}) {
            const int x = int(b.x0 + (b.x1 - b.x0) * fx), y = int(b.y0 + (b.y1 - b.y0) * fy);
            if (LitAs(PixelAt(shot, x, y), glm::vec3(image->color()), 1.f)) ++matching;
        }
        EXPECT_GE(matching, 2) << go->name() << " is not drawn where its rect says";
        ++checked;
    }
    EXPECT_GE(checked, 1) << "no run screen button was on screen";
}

// A click shorter than a frame still presses: down and up reach the game a frame apart.
TEST_F(ViewerTest, AMouseClickOnPlayStartsTheRun) {
    ASSERT_NO_FATAL_FAILURE(ClickPlayAndRun());
    EXPECT_EQ(viewer.play().session().GameStateName(), "Game");
}

// From a run's first frames the squad is in sight: each second of the first ten, played with
// the mouse held at the road's left edge as steer-left.play holds it, the window's picture with
// the troops differs strongly from the one without them: no gate or obstacle it runs through
// hides them.
TEST_F(ViewerTest, TheSquadIsInSightFromTheRunsFirstFrames) {
    ASSERT_NO_FATAL_FAILURE(ClickPlayAndRun());
    using Vexa::Game::Components::Characters::CharacterManager;
    MouseEvent(SDL_MOUSEBUTTONDOWN, 270.f, 700.f);
    ASSERT_TRUE(viewer.Frame());
    MouseEvent(SDL_MOUSEMOTION, 60.f, 700.f);
    const auto strongly = [](const RgbaImage& a, const RgbaImage& b) {
        long count = 0;
        for (std::size_t i = 0; i + 3 < a.pixels.size() && i + 3 < b.pixels.size(); i += 4) {
            const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i])) +
                          std::abs(int(a.pixels[i + 1]) - int(b.pixels[i + 1])) +
                          std::abs(int(a.pixels[i + 2]) - int(b.pixels[i + 2]));
            count += d > 120 ? 1 : 0;
        }
        return count;
    };
    for (int second = 0; second < 10; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        std::vector<engine::GameObject*> troops;
        for (CharacterManager* troop : engine::SceneManager::FindObjectsByType<CharacterManager>())
            if (troop->gameObject()->activeInHierarchy()) troops.push_back(troop->gameObject());
        ASSERT_FALSE(troops.empty());
        // What draws a troop: its meshes, else its collider's stand-in.
        std::vector<engine::Renderer*> meshes;
        std::vector<engine::Collider*> standIns;
        for (engine::GameObject* troop : troops) {
            for (engine::Renderer* r : troop->GetComponentsInChildren<engine::Renderer>(false))
                if (r->enabled()) meshes.push_back(r);
            for (engine::Collider* c : troop->GetComponentsInChildren<engine::Collider>(false))
                if (c->enabled()) standIns.push_back(c);
        }
        const auto show = [&](bool shown) {
            for (engine::Renderer* r : meshes) r->SetEnabled(shown);
            for (engine::Collider* c : standIns) c->SetEnabled(shown);
        };
        RgbaImage with, without;
        std::string error;
        ASSERT_TRUE(viewer.Capture(with, &error)) << error;
        show(false);
        ASSERT_TRUE(viewer.Capture(without, &error)) << error;
        show(true);
        EXPECT_GE(strongly(with, without), 40L * long(troops.size())) << troops.size() << " troops all but unseen";
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(viewer.Frame());
    }
    MouseEvent(SDL_MOUSEBUTTONUP, 60.f, 700.f);
}

// A drag with the mouse steers the squad the way a finger does, both ways.
TEST_F(ViewerTest, AMouseDragSteersTheSquad) {
    ASSERT_NO_FATAL_FAILURE(ClickPlayAndRun());
    using Vexa::Game::Components::Player::PlayerMovement;
    const auto squadX = [] {
        const auto* movement = engine::SceneManager::FindFirstObjectByType<PlayerMovement>();
        return movement != nullptr ? movement->transform()->position().x : 0.f;
    };
    ASSERT_NE(engine::SceneManager::FindFirstObjectByType<PlayerMovement>(), nullptr);
    for (const float way : {1.f, -1.f}) {
        const float before = squadX();
        const float y = 700.f;
        float x = 270.f;
        MouseEvent(SDL_MOUSEBUTTONDOWN, x, y);
        ASSERT_TRUE(viewer.Frame());
        for (int i = 0; i < 10; ++i) {
            x += way * 8.f;
            MouseEvent(SDL_MOUSEMOTION, x, y);
            ASSERT_TRUE(viewer.Frame());
        }
        MouseEvent(SDL_MOUSEBUTTONUP, x, y);
        ASSERT_TRUE(viewer.Frame());
        EXPECT_GT((squadX() - before) * way, 0.05f) << "a drag of " << way * 80 << " pixels did not move the squad";
    }
}

}  // namespace
}  // namespace vexa::app::viewer

namespace vexa::app::viewer {
namespace {

// What a rect mask holds is drawn inside its rect only, and a press on the part it clips away
// reaches nothing of it: a red picture three times the mask's size, on top of every screen.
TEST_F(ViewerTest, ARectMaskClipsWhatIsDrawnAndPressedBelowIt) {
    ASSERT_TRUE(FramesUntil([&] { return ShownPlay() != nullptr; })) << "Play never shown";
    engine::Transform* canvas = UiTree::Find("Canvas UI", false).object->transform();
    auto* layer = engine::GameObject::Create<engine::RectTransform>("MaskLayer", canvas);
    auto* own = layer->AddComponent<engine::Canvas>();
    own->SetOverrideSorting(true);
    own->SetSortingOrder(900);
    auto* mask = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Mask", layer->transform())->transform());
    mask->SetSizeDelta({200.f, 200.f});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    auto* red = engine::GameObject::Create<engine::RectTransform>("Red", mask);
    static_cast<engine::RectTransform*>(red->transform())->SetSizeDelta({600.f, 600.f});
    red->AddComponent<engine::Image>()->SetColor({1.f, 0.f, 0.f, 1.f});
    RgbaImage shot;
    std::string error;
    ASSERT_TRUE(viewer.Capture(shot, &error)) << error;
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (std::size_t(y) * std::size_t(shot.width) + std::size_t(x)) * 4;
        return glm::ivec3(shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]);
    };
    const auto isRed = [](glm::ivec3 c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    // The window is half the reference size: the mask is 100 pixels square at its middle.
    const int cx = shot.width / 2, cy = shot.height / 2;
    EXPECT_TRUE(isRed(pixel(cx, cy))) << "the picture is not drawn inside the mask";
    EXPECT_TRUE(isRed(pixel(cx + 40, cy - 40)));
    for (const glm::ivec2 off : {glm::ivec2(70, 0), glm::ivec2(0, 70), glm::ivec2(-120, 100), glm::ivec2(140, -140)})
        EXPECT_FALSE(isRed(pixel(cx + off.x, cy + off.y))) << "drawn outside the mask at " << off.x << ", " << off.y;
    // Presses: inside the mask the picture takes them; outside, where it is clipped, it does not.
    const glm::vec2 middle(float(engine::Screen::width()) / 2, float(engine::Screen::height()) / 2);
    const float k = float(engine::Screen::width()) / float(shot.width);
    EXPECT_EQ(engine::GraphicRaycaster::RaycastTop(middle).gameObject.get(), red);
    EXPECT_NE(engine::GraphicRaycaster::RaycastTop(middle + glm::vec2(120.f, 0.f) * k).gameObject.get(), red);
    engine::DestroyImmediate(layer);
}

// The widths the headless game measures texts with are the window font's own: SDL_ttf sets the
// game's words (kerning on, as the painter draws them) within a point of the table's width.
TEST(PainterFont, HeadlessWidthsAreTheWindowFontsWidths) {
    ASSERT_TRUE(TTF_WasInit() != 0 || TTF_Init() == 0) << TTF_GetError();
    const char* const words[] = {"SpecialOffer",
                                 "Settings",
                                 "Not enough money!",
                                 "Money Stack Capacity",
                                 "Lv. 12",
                                 "$0.99",
                                 "45,00%",
                                 "Diamond Handful",
                                 "Shoot a gate to fill it, then run through it",
                                 "ÇÖĞÜŞİ çöğüşı",
                                 "WWW iii",
                                 "0123456789",
                                 "Tarvex Pass → Claim"};
    for (const int pixels : {18, 22, 30, 200}) {
        TTF_Font* font = TTF_OpenFont(kFontFile, pixels);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (const char* word : words) {
            int w = 0, h = 0;
            ASSERT_EQ(TTF_SizeUTF8(font, word, &w, &h), 0);
            const float measured = engine::FontMetrics::LineWidth(word, float(pixels));
            // Hinting rounds each glyph's advance to whole pixels at small sizes: drawn a little
            // narrower at most, never wider, so a text measured to fit fits as drawn.
            EXPECT_LE(float(w), measured + 1.f + 0.01f * measured) << word << " at " << pixels << " px";
            EXPECT_GE(float(w), measured * 0.94f - 1.f) << word << " at " << pixels << " px";
        }
        TTF_CloseFont(font);
    }
}

// The window takes the renderer that is fast here: where SDL's first choice is an OpenGL whose
// driver fills triangles on the CPU (xvfb's llvmpipe), the software renderer, with its pixels
// shown straight; a renderer named by SDL_RENDER_DRIVER is kept as asked.
TEST(WindowRenderer, AGlThatRastersOnTheCpuGivesWayToTheSoftwareRenderer) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("renderer", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const auto name = [](SDL_Renderer* renderer) {
        SDL_RendererInfo info{};
        return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 ? std::string(info.name)
                                                                                : std::string();
    };
    SDL_Renderer* first = SDL_CreateRenderer(window, -1, 0);
    ASSERT_NE(first, nullptr) << SDL_GetError();
    const std::string firstName = name(first);
    const bool cpuGl = firstName != "software" && RastersOnTheCpu(first);
    SDL_DestroyRenderer(first);
    std::printf("SDL's first renderer: %s%s\n", firstName.c_str(), cpuGl ? ", filling on the CPU" : "");

    SDL_Renderer* chosen = CreateWindowRenderer(window);
    ASSERT_NE(chosen, nullptr) << SDL_GetError();
    EXPECT_EQ(name(chosen), cpuGl ? "software" : firstName);
    if (cpuGl) {
        const char* framebuffer = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ(framebuffer ? framebuffer : "", "0");
    }
    SDL_DestroyRenderer(chosen);
    if (cpuGl) {
        ASSERT_TRUE(SDL_SetHint(SDL_HINT_RENDER_DRIVER, firstName.c_str()));
        SDL_Renderer* asked = CreateWindowRenderer(window);
        EXPECT_EQ(name(asked), firstName);
        if (asked != nullptr) SDL_DestroyRenderer(asked);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The environment of one case, put back after it.
class ScopedEnv {
public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        _saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (auto s = _saved.rbegin(); s != _saved.rend(); ++s) {
            if (s->had) ::setenv(s->name.c_str(), s->value.c_str(), 1);
            else ::unsetenv(s->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> _saved;
};

// `vexa play --viewer` without a display it can reach exits at once, exit 1, with a line naming
// what is missing, and writes no save; it never plays on offscreen.
TEST(ViewerCommand, WithoutADisplayItExitsAtOnceAndSaysSo) {
    struct Case {
        const char* what;
        const char* display;  // nullptr: not set
        const char* says;
    };
    const Case cases[] = {
        {"no display set", nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"a display nobody serves", ":4711", "no display: SDL reached none (DISPLAY=:4711)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h;
        const auto folder = h.dataFolder() / "nodisplay";
        ScopedEnv env;
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", nullptr);
        ::testing::internal::CaptureStderr();
        const auto started = std::chrono::steady_clock::now();
        const int code = RunViewer({"--viewer", "--data-dir", folder.string()});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_LT(seconds, 5.0);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(folder / "SaveData.json"));
    }
}

// Paced on the real clock and behind it (each frame here takes longer than a 60th of a second,
// as a slow draw would), every frame the game steps is still drawn and shown, and the counter of
// frames shown says so.
TEST(ViewerPacing, EveryFrameSteppedIsShownEvenWhenBehind) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (run under xvfb-run)";
    engine::testing::Harness h;
    ViewerOptions options;
    options.session.dataDir = (h.dataFolder() / "paced").string();
    options.paced = true;
    Viewer viewer;
    std::string error;
    ASSERT_TRUE(viewer.Open(options, &error)) << error;
    const long stepped = viewer.frames(), shown = viewer.framesShown();
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(viewer.Frame());
    }
    EXPECT_EQ(viewer.frames() - stepped, 40);
    EXPECT_EQ(viewer.framesShown() - shown, 40);
    EXPECT_NE(viewer.ShownLine().find("frames shown: " + std::to_string(viewer.framesShown())), std::string::npos)
        << viewer.ShownLine();
    viewer.Close();
}

}  // namespace
}  // namespace vexa::app::viewer
