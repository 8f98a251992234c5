// A world number hides where its letters would meet a screen text's or box, a picture of the
// world or a standing number drawn after it, or run past the screen's edge, and shows again once
// clear; one behind the camera stays seen and stands nowhere. The
// corners projected four at a time land exactly where the camera's own projection puts them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <cstring>
#include <random>
#include <string>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "ui/flow/hud/TextInk.h"
#include "ui/flow/hud/WorldLabelGuard.h"
#include "ui/flow/hud/WorldLabelGuardFullRule.h"

namespace {

using Vexa::Game::UI::ScreenBox;
using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;

bool SameBits(const ScreenBox& a, const ScreenBox& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The camera's projection of one corner after another, as a label once placed its texts.
bool OneByOne(const std::array<glm::vec3, 4>& corners, const engine::Camera::Projection& projection, float nearPlane,
              ScreenBox& area) {
    bool front = true;
    for (const glm::vec3& corner : corners) {
        const glm::vec3 p = projection.WorldToScreenPoint(corner);
        front = front && p.z > nearPlane;
        area.Add(glm::vec2(p));
    }
    return front;
}

TEST(WorldLabelGuard, CornersProjectedTogetherLandWhereTheCameraPutsEachAlone) {
    engine::testing::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    std::mt19937 random(7);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int behind = 0, front = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine::Screen::SetResolution(int(between(320, 2400)), int(between(320, 2400)));
        camera->SetOrthographic(round % 10 == 9);
        camera->SetFieldOfView(between(20, 100));
        camera->SetNearClipPlane(between(0.01f, 1.f));
        go->transform()->SetPosition({between(-50, 50), between(-5, 30), between(-100, 400)});
        go->transform()->SetEulerAngles({between(-40, 60), between(-180, 180), between(-10, 10)});
        const engine::Camera::Projection projection = camera->projection();
        // A rect of a world canvas somewhere round the camera: ahead, behind, across its plane.
        const glm::vec3 at = go->transform()->position() + go->transform()->forward() * between(-20, 200) +
                             glm::vec3(between(-30, 30), between(-30, 30), between(-30, 30));
        const glm::vec3 across(between(0.1f, 3), between(-0.2f, 0.2f), between(-1, 1));
        const glm::vec3 up(between(-0.2f, 0.2f), between(0.05f, 1), between(-0.5f, 0.5f));
        std::array<glm::vec3, 4> corners = {at, at + up, at + up + across, at + across};
        if (round % 50 == 0) corners[2] = go->transform()->position();  // a corner at the eye
        ScreenBox together, alone;
        const bool inFront = WorldLabelGuard::ScreenArea(corners, projection, camera->nearClipPlane(), together);
        EXPECT_EQ(inFront, OneByOne(corners, projection, camera->nearClipPlane(), alone));
        EXPECT_TRUE(SameBits(together, alone))
            << together.low.x << ", " << together.low.y << " - " << together.high.x << ", " << together.high.y
            << " against " << alone.low.x << ", " << alone.low.y << " - " << alone.high.x << ", " << alone.high.y;
        (inFront ? front : behind)++;
    }
    EXPECT_GT(front, 40);
    EXPECT_GT(behind, 40);
}

// A main camera looking down +Z at a world number, and a screen text over part of the screen.
struct Scene {
    engine::testing::Harness h;
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    engine::GameObject* screen = engine::GameObject::Create<engine::RectTransform>("Screen");
    engine::Text* counter = nullptr;
    engine::Text* note = nullptr;  // far from where the number goes
    engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("Label");
    WorldLabelGuard* guard = nullptr;
    engine::Text* number = nullptr;

    Scene() {
        engine::Screen::SetResolution(1080, 1920);
        eye->SetTag("MainCamera");
        screen->AddComponent<engine::Canvas>();
        auto* rect = static_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("Counter", screen->transform())->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({400, 120});
        rect->SetAnchoredPosition({340, 1300});
        counter = rect->gameObject()->AddComponent<engine::Text>();
        counter->SetFontSize(100);
        counter->SetAlignment(engine::TextAlignment::MiddleCenter);
        counter->SetText("1 234");
        auto* corner = static_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("Note", screen->transform())->transform());
        corner->SetAnchorMin({0, 0});
        corner->SetAnchorMax({0, 0});
        corner->SetPivot({0, 0});
        corner->SetSizeDelta({200, 60});
        corner->SetAnchoredPosition({20, 20});
        note = corner->gameObject()->AddComponent<engine::Text>();
        note->SetText("x");
        label->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        label->AddComponent<engine::CanvasGroup>();
        guard = label->AddComponent<WorldLabelGuard>();
        label->transform()->SetLocalScale(glm::vec3(0.01f));
        static_cast<engine::RectTransform*>(label->transform())->SetSizeDelta({280.f, 117.f});
        number = label->AddComponent<engine::Text>();
        number->SetFontSize(90);
        number->SetAlignment(engine::TextAlignment::MiddleCenter);
        number->SetText("40");
    }
    // A picture on the screen, its lower left corner at `at`.
    engine::Image* ScreenPicture(glm::vec2 at, glm::vec2 size) {
        auto* rect = static_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("Picture", screen->transform())->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return rect->gameObject()->AddComponent<engine::Image>();
    }
    float Alpha() const { return label->GetComponent<engine::CanvasGroup>()->alpha(); }
    // The number's letters on the screen now, and the counter's.
    ScreenBox Ink(const engine::Text* text, const engine::Camera* through) const {
        const auto* rect = static_cast<const engine::RectTransform*>(text->transform());
        ScreenBox area;
        for (const glm::vec3& corner : rect->GetWorldCorners())
            area.Add(through != nullptr ? glm::vec2(through->WorldToScreenPoint(corner))
                                        : engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner));
        const float perUnit = rect->rect().width > 0 ? (area.high.x - area.low.x) / rect->rect().width : 0.f;
        return Vexa::Game::UI::TextInk(*text, area, perUnit);
    }
};

TEST(WorldLabelGuard, HidesWhileItsLettersMeetAScreenTextAndShowsOnceClear) {
    Scene s;
    // The number walks up the screen past the counter and back, a little a frame.
    int hidden = 0, shown = 0, changes = 0;
    bool was = true;
    for (int frame = 0; frame < 240; ++frame) {
        const float t = frame < 120 ? float(frame) : float(240 - frame);
        s.label->transform()->SetPosition({0.f, -2.f + t * 0.05f, 10.f});
        s.h.Step();
        ScreenBox grown = s.Ink(s.number, s.camera);
        const float margin = WorldLabelGuard::kMargin;
        grown.low -= glm::vec2(margin);
        grown.high += glm::vec2(margin);
        const bool meets = grown.Meets(s.Ink(s.counter, nullptr));
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(s.guard->Seen(), !meets);
        EXPECT_EQ(s.Alpha(), meets ? 0.f : 1.f);
        (meets ? hidden : shown)++;
        changes += int(s.guard->Seen() != was);
        was = s.guard->Seen();
    }
    EXPECT_GT(hidden, 20);
    EXPECT_GT(shown, 20);
    EXPECT_EQ(changes, 4);  // hidden and shown again on the way up, and on the way down

    // Screen texts moved onto a label standing still, or emptied: read again. The note is not
    // the text the label met last.
    s.label->transform()->SetPosition({0.f, -2.f, 10.f});
    s.h.Step(2);
    ASSERT_TRUE(s.guard->Seen());
    const ScreenBox ink = s.Ink(s.number, s.camera);
    for (engine::Text* text : {s.note, s.counter}) {
        SCOPED_TRACE(text->gameObject()->name());
        auto* rect = static_cast<engine::RectTransform*>(text->transform());
        const glm::vec2 before = rect->anchoredPosition();
        rect->SetAnchoredPosition({ink.low.x + 5.f, ink.low.y + 5.f});
        s.h.Step();
        EXPECT_FALSE(s.guard->Seen());
        rect->SetAnchoredPosition(before);
        s.h.Step();
        EXPECT_TRUE(s.guard->Seen());
    }
    s.counter->rectTransform()->SetAnchoredPosition({ink.low.x + 5.f, ink.low.y + 5.f});
    s.h.Step();
    EXPECT_FALSE(s.guard->Seen());
    s.counter->SetText("");
    s.h.Step();
    EXPECT_TRUE(s.guard->Seen());
}

TEST(WorldLabelGuard, BehindTheCameraItStaysSeenAndCutByTheEdgeItHides) {
    Scene s;
    s.counter->SetText("");
    const std::vector<std::pair<glm::vec3, bool>> places = {
        {{0.f, 0.f, 10.f}, true},    // ahead, clear
        {{0.f, 0.f, -10.f}, true},   // behind: not drawn, so nothing hides it
        {{0.f, 0.f, 0.2f}, true},    // short of the near plane
        {{3.f, 0.f, 10.f}, false},   // cut by the right edge
        {{8.f, 0.f, 10.f}, true},    // wholly off the screen
        {{0.f, 5.5f, 10.f}, false},  // cut by the top
        {{0.f, 0.f, 10.f}, true},
    };
    for (const auto& [at, seen] : places) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z));
        s.label->transform()->SetPosition(at);
        s.h.Step(3);
        EXPECT_EQ(s.guard->Seen(), seen);
        EXPECT_EQ(s.Alpha(), seen ? 1.f : 0.f);
    }
}

// A screen box over the number, a picture of the world and another number: each hides it only
// while it lies over it, and a picture or number of the world only when drawn after it.
TEST(WorldLabelGuard, HidesUnderAScreenBoxAndUnderWhatOfTheWorldIsDrawnAfterIt) {
    Scene s;
    s.counter->SetText("");
    s.label->transform()->SetPosition({0.f, 0.f, 10.f});
    s.h.Step(2);
    ASSERT_TRUE(s.guard->Seen());
    const ScreenBox ink = s.Ink(s.number, s.camera);
    const glm::vec2 middle = (ink.low + ink.high) * 0.5f;

    // A box of the screens, its corner on the number's letters.
    auto* box = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Box", s.screen->transform())->transform());
    box->SetAnchorMin({0, 0});
    box->SetAnchorMax({0, 0});
    box->SetPivot({0, 0});
    box->SetSizeDelta({300, 200});
    auto* look = box->gameObject()->AddComponent<engine::Image>();
    look->SetColor({0.1f, 0.1f, 0.1f, 0.9f});

    // A picture of the world and a second number, just nearer the camera than the number.
    const auto worldCanvas = [](const char* name, float scale) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
        go->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        go->transform()->SetLocalScale(glm::vec3(scale));
        return go;
    };
    engine::GameObject* bar = worldCanvas("Bar", 0.01f);
    static_cast<engine::RectTransform*>(bar->transform())->SetSizeDelta({240.f, 30.f});
    bar->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.9f});
    engine::GameObject* other = worldCanvas("Other", 0.01f);
    other->AddComponent<engine::CanvasGroup>();
    auto* otherGuard = other->AddComponent<WorldLabelGuard>();
    static_cast<engine::RectTransform*>(other->transform())->SetSizeDelta({280.f, 117.f});
    auto* otherText = other->AddComponent<engine::Text>();
    otherText->SetFontSize(90);
    otherText->SetAlignment(engine::TextAlignment::MiddleCenter);
    otherText->SetText("24");

    const glm::vec3 away(40.f, 0.f, 10.f);  // off the screen
    struct Case {
        const char* what;
        glm::vec2 boxAt;  // the screen box's corner
        glm::vec3 barAt, otherAt;
        int barOrder;  // the bar's canvas's sorting order: below 0, drawn before the number
        bool seen, otherSeen;
    };
    const glm::vec2 far(900.f, 100.f);
    const Case cases[] = {
        {"clear of all", far, away, away, 0, true, true},
        {"a screen box over a corner", middle, away, away, 0, false, true},
        {"a screen box beside it", {ink.high.x + 40.f, ink.low.y}, away, away, 0, true, true},
        {"a picture of the world drawn after it", far, {0.f, 0.2f, 9.9f}, away, 0, false, true},
        {"the same picture drawn before it", far, {0.f, 0.2f, 9.9f}, away, -1, true, true},
        {"the picture above it", far, {0.f, 2.f, 9.9f}, away, 0, true, true},
        {"a number drawn after it, half over it", far, away, {0.5f, 0.2f, 9.f}, 0, false, true},
        {"that number beside it", far, away, {1.8f, 0.f, 10.f}, 0, true, true},
        // Hidden itself, it hides nothing.
        {"that number over its top and under a screen box",
         middle + glm::vec2(0.f, 125.f),
         away,
         {0.f, 0.9f, 10.f},
         0,
         true,
         false},
        {"clear again", far, away, away, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetAnchoredPosition(c.boxAt);
        bar->transform()->SetPosition(c.barAt);
        bar->GetComponent<engine::Canvas>()->SetSortingOrder(c.barOrder);
        other->transform()->SetPosition(c.otherAt);
        s.h.Step(2);
        EXPECT_EQ(s.guard->Seen(), c.seen);
        EXPECT_EQ(s.Alpha(), c.seen ? 1.f : 0.f);
        if (c.otherAt != away) {
            EXPECT_EQ(otherGuard->Seen(), c.otherSeen);
        }
    }
    // A see-through box hides nothing.
    box->SetAnchoredPosition(middle);
    look->SetColor({0.f, 0.f, 0.f, 0.f});
    s.h.Step(2);
    EXPECT_TRUE(s.guard->Seen());
}

}  // namespace

namespace {

// A number standing still under a still camera keeps its verdict only while nothing it read
// changes: each change below, made alone, hides or shows it in the very next frame, as the
// verdict worked out from nothing kept says.
TEST(WorldLabelGuard, AStillNumberSeesEachChangeMadeAloneInTheNextFrame) {
    Scene s;
    Vexa::Game::UI::Components::FloatingText::WorldLabelGuardFullRule rule;
    s.counter->SetText("");
    s.label->transform()->SetPosition({0.f, 0.f, 10.f});
    auto* box = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Box", s.screen->transform())->transform());
    box->SetAnchorMin({0, 0});
    box->SetAnchorMax({0, 0});
    box->SetPivot({0, 0});
    box->SetSizeDelta({300, 200});
    box->SetAnchoredPosition({900.f, 100.f});
    box->gameObject()->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.9f});
    const auto worldCanvas = [](const char* name) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name);
        go->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        go->transform()->SetLocalScale(glm::vec3(0.01f));
        return go;
    };
    engine::GameObject* bar = worldCanvas("Bar");
    static_cast<engine::RectTransform*>(bar->transform())->SetSizeDelta({240.f, 30.f});
    bar->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.9f});
    // What holds the bar, where it stands.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    bar->transform()->SetParent(holder->transform());
    // A canvas drawn after every other, for the label to be put under.
    engine::GameObject* front = engine::GameObject::Create<engine::RectTransform>("Front");
    front->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    front->GetComponent<engine::Canvas>()->SetSortingOrder(5);
    const auto number = [&](const char* name, WorldLabelGuard*& guard, engine::Text*& text) {
        engine::GameObject* go = worldCanvas(name);
        go->AddComponent<engine::CanvasGroup>();
        guard = go->AddComponent<WorldLabelGuard>();
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({280.f, 117.f});
        text = go->AddComponent<engine::Text>();
        text->SetFontSize(90);
        text->SetAlignment(engine::TextAlignment::MiddleCenter);
        text->SetText("24");
        return go;
    };
    WorldLabelGuard *otherGuard = nullptr, *thirdGuard = nullptr;
    engine::Text *otherText = nullptr, *thirdText = nullptr;
    engine::GameObject* other = number("Other", otherGuard, otherText);
    engine::GameObject* third = number("Third", thirdGuard, thirdText);
    const glm::vec3 away(40.f, 0.f, 10.f);
    bar->transform()->SetPosition(away);
    other->transform()->SetPosition(away);
    third->transform()->SetPosition(away + glm::vec3(0.f, 5.f, 0.f));
    s.h.Step(3);
    ASSERT_TRUE(s.guard->Seen());
    const ScreenBox ink = s.Ink(s.number, s.camera);
    const glm::vec3 eye = s.eye->transform()->position();

    struct Change {
        const char* what;
        std::function<void()> make;
        bool seen;
    };
    // The camera turned or put a step from where it stood, the number's text written, what holds
    // the bar carried a step.
    const auto turn = [&](float degrees) {
        return [&s, degrees] { s.eye->transform()->SetEulerAngles({0.f, degrees, 0.f}); };
    };
    const auto step = [&](const glm::vec3& by) { return [&s, eye, by] { s.eye->transform()->SetPosition(eye + by); }; };
    const auto write = [&](const char* text) { return [&s, text] { s.number->SetText(text); }; };
    const auto carry = [&](const glm::vec3& by) {
        return [holder, by] { holder->transform()->SetPosition(holder->transform()->position() + by); };
    };
    const Change changes[] = {
        {"a picture of the world comes over it",
         [&] {
             bar->transform()->SetPosition({0.f, 0.2f, 9.9f});
         },
         false},
        {"that picture is drawn before it", [&] { bar->GetComponent<engine::Canvas>()->SetSortingOrder(-1); }, true},
        {"and after it again", [&] { bar->GetComponent<engine::Canvas>()->SetSortingOrder(0); }, false},
        {"an object comes elsewhere in the world",
         [&] { engine::GameObject::Create("Elsewhere", holder->transform()); }, false},
        {"it turns see-through",
         [&] {
             bar->GetComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
         },
         true},
        {"it is seen again",
         [&] {
             bar->GetComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.2f, 0.9f});
         },
         false},
        {"a group above its canvas turns it see-through",
         [&] { holder->AddComponent<engine::CanvasGroup>()->SetAlpha(0.f); }, true},
        {"and shows it again", [&] { holder->GetComponent<engine::CanvasGroup>()->SetAlpha(1.f); }, false},
        {"what holds it becomes a canvas drawn before the number",
         [&] {
             auto* canvas = holder->AddComponent<engine::Canvas>();
             canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
             canvas->SetSortingOrder(-1);
         },
         true},
        {"and is no canvas again", [&] { engine::DestroyImmediate(holder->GetComponent<engine::Canvas>()); }, false},
        {"its canvas is put under the number's own", [&] { bar->transform()->SetParent(s.label->transform()); }, true},
        {"and back", [&] { bar->transform()->SetParent(holder->transform()); }, false},
        {"the number is put under a canvas drawn after the picture",
         [&] { s.label->transform()->SetParent(front->transform()); }, true},
        {"and back", [&] { s.label->transform()->SetParent(nullptr); }, false},
        {"its own canvas is drawn after the picture",
         [&] { s.label->GetComponent<engine::Canvas>()->SetSortingOrder(1); }, true},
        {"and before it again", [&] { s.label->GetComponent<engine::Canvas>()->SetSortingOrder(0); }, false},
        {"it goes", [&] { bar->transform()->SetPosition(away); }, true},
        {"a number drawn after it comes half over it",
         [&] {
             other->transform()->SetPosition({0.5f, 0.2f, 9.f});
         },
         false},
        {"that number empties", [&] { otherText->SetText(""); }, true},
        {"and reads again", [&] { otherText->SetText("24"); }, false},
        // A number with no letters is seen and stands nowhere, whatever lies over it.
        {"its own text empties under that number", write(""), true},
        {"and reads again", write("40"), false},
        {"a second one drawn after it comes over it too",
         [&] {
             third->transform()->SetPosition({-0.5f, 0.2f, 9.f});
         },
         false},
        {"the first goes, the second still over it", [&] { other->transform()->SetPosition(away); }, false},
        {"the first comes back and the second goes",
         [&] {
             other->transform()->SetPosition({0.5f, 0.2f, 9.f});
             third->transform()->SetPosition(away + glm::vec3(0.f, 5.f, 0.f));
         },
         false},
        {"it goes", [&] { other->transform()->SetPosition(away); }, true},
        {"a box of the screens comes over a corner", [&] { box->SetAnchoredPosition((ink.low + ink.high) * 0.5f); },
         false},
        {"its panel is hidden", [&] { box->gameObject()->SetActive(false); }, true},
        {"and shown", [&] { box->gameObject()->SetActive(true); }, false},
        {"the box goes",
         [&] {
             box->SetAnchoredPosition({900.f, 100.f});
         },
         true},
        // The screens read again to the same texts and boxes, then one moved: the move is seen.
        {"the box fades a little where it is",
         [&] { box->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f); }, true},
        {"and fades a little more", [&] { box->GetComponent<engine::CanvasGroup>()->SetAlpha(0.7f); }, true},
        {"then comes over a corner again", [&] { box->SetAnchoredPosition((ink.low + ink.high) * 0.5f); }, false},
        {"and goes again",
         [&] {
             box->SetAnchoredPosition({900.f, 100.f});
         },
         true},
        // Written again after the camera moved while it was empty, it keeps no room for that move.
        {"its text empties", write(""), true},
        {"the camera steps aside while it is empty", step({2.f, 0.f, 0.f}), true},
        {"its text reads again there", write("40"), true},
        {"the camera steps back", step({}), true},
        {"the camera turns until the edge cuts it",
         [&] { s.eye->transform()->SetPosition(eye + glm::vec3(2.9f, 0, 0)); }, false},
        {"and back", [&] { s.eye->transform()->SetPosition(eye); }, true},
        {"its own text grows past the edge", [&] { s.number->SetText("40 000 000 000 000"); }, false},
        {"and shrinks", [&] { s.number->SetText("40"); }, true},
        // Behind the camera a number keeps its verdict while its texts stand and none comes in
        // front: each way one comes back in front is seen.
        {"the camera turns its back on it", turn(180.f), true},
        {"its text grows past the edge behind it", write("40 000 000 000 000"), true},
        {"the camera turns back to the grown text", turn(0.f), false},
        {"the camera steps past it", step({0.f, 0.f, 12.f}), true},
        {"and back", step({}), false},
        {"the camera steps past it again", step({0.f, 0.f, 12.f}), true},
        {"its text shrinks behind it", write("40"), true},
        {"the number is moved ahead of the camera",
         [&] {
             s.label->transform()->SetPosition({0.f, 0.f, 22.f});
         },
         true},
        {"the camera steps back", step({}), true},
        // A number moved by what holds it is placed again; one held still keeps its place.
        {"it is put under what holds the bar", [&] { s.label->transform()->SetParent(holder->transform()); }, true},
        {"what holds it carries it past the edge", carry({7.f, 0.f, 0.f}), false},
        {"and back", carry({-7.f, 0.f, 0.f}), true},
        {"what holds it carries it behind the camera", carry({0.f, 0.f, -30.f}), true},
        {"and back in front, past the edge", carry({7.f, 0.f, 30.f}), false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // Each frame as the full rule says; a number that jumped keeps more room for a frame.
        for (int frame = 0; frame < 3; ++frame) {
            s.h.Step();
            EXPECT_EQ(s.guard->Seen(), rule.Seen(*s.guard)) << "frame " << frame;
            EXPECT_EQ(otherGuard->Seen(), rule.Seen(*otherGuard)) << "frame " << frame;
            EXPECT_EQ(thirdGuard->Seen(), rule.Seen(*thirdGuard)) << "frame " << frame;
        }
        EXPECT_EQ(s.guard->Seen(), c.seen);
    }
}

// A still number under screens where something moves every frame: a far counter pulsing, a text
// stepping onto the number and off, a box over it fading in and out, a text emptied and written
// (so the screens hold other texts). Each frame it shows as worked out from nothing kept.
TEST(WorldLabelGuard, AStillNumberFollowsScreensChangingEveryFrame) {
    Scene s;
    Vexa::Game::UI::Components::FloatingText::WorldLabelGuardFullRule rule;
    s.label->transform()->SetPosition({0.f, 0.f, 10.f});
    s.h.Step(2);
    const ScreenBox ink = s.Ink(s.number, s.camera);
    auto* look = s.ScreenPicture(ink.high - glm::vec2(20.f), {200, 150});
    look->SetColor({0.1f, 0.1f, 0.1f, 0.f});
    auto* counter = s.counter->rectTransform();
    const glm::vec2 away = counter->anchoredPosition();
    auto* pulse = s.note->rectTransform();
    int hidden = 0, shown = 0;
    for (int frame = 0; frame < 160; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        pulse->SetSizeDelta({200.f + float(frame % 5), 60.f});
        if (frame % 7 == 0) counter->SetAnchoredPosition(frame % 14 == 0 ? ink.low + glm::vec2(5.f) : away);
        if (frame % 11 == 0) look->SetColor({0.1f, 0.1f, 0.1f, frame % 22 == 0 ? 0.9f : 0.f});
        if (frame % 13 == 0) s.counter->SetText(frame % 26 == 0 ? "" : "1 234");
        s.h.Step();
        EXPECT_EQ(s.guard->Seen(), rule.Seen(*s.guard));
        (s.guard->Seen() ? shown : hidden)++;
    }
    EXPECT_GT(hidden, 20);
    EXPECT_GT(shown, 20);
}

}  // namespace
