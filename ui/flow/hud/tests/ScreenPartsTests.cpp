// The screens' texts, pictures and buttons kept between frames read as a fresh walk of the screens reads
// them after every kind of change to the screens, and a world canvas's are never among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/Harness.h"
#include "ui/flow/hud/ScreenParts.h"
#include "ui/framework/UIButton.h"

namespace {

using Vexa::Game::UI::ScreenBox;
using Vexa::Game::UI::ScreenPart;
using Vexa::UI::Core::Components::Button::UIButton;

// What a consumer reads of a part.
struct Read {
    // Parts are told apart by the address of their component, so a copy with the same letters in
    // the same place still reads as another one.
    const void* text = nullptr;
    const void* button = nullptr;
    float alpha = 0.f;
    glm::vec2 low{0.f}, high{0.f};  // the letters' area for a text, the rect's for a button or picture
    // Stands last so that the shorter initialisers for texts and buttons leave it null.
    const void* picture = nullptr;
    // Floats are compared exactly, with no tolerance: the kept parts must come to the very numbers
    // the fresh walk gets.
    bool operator==(const Read&) const = default;
};

std::string Describe(const std::vector<Read>& reads) {
    std::string out;
    // ReadPart and Walk set one of the three pointers in a read, so what is neither text nor
    // picture is a button.
    for (const Read& r : reads)
        out += std::string(r.text      ? "text"
                           : r.picture ? "picture"
                                       : "button") +
               " alpha " + std::to_string(r.alpha) + " at (" + std::to_string(r.low.x) + ", " +
               std::to_string(r.low.y) + ")-(" + std::to_string(r.high.x) + ", " + std::to_string(r.high.y) + ")\n";
    return out;
}

// One part can give up to three reads. Their order of text, button, picture has to match Walk,
// since the lists are compared place by place.
void ReadPart(const ScreenPart& part, std::vector<Read>& reads) {
    if (part.text != nullptr) reads.push_back({part.text, nullptr, part.alpha, part.Ink().low, part.Ink().high});
    if (part.button != nullptr) reads.push_back({nullptr, part.button, part.alpha, part.Area().low, part.Area().high});
    if (part.picture != nullptr)
        reads.push_back({nullptr, nullptr, part.alpha, part.Area().low, part.Area().high, part.picture});
}

std::vector<Read> Kept() {
    std::vector<Read> reads;
    for (const ScreenPart& part : Vexa::Game::UI::ScreenParts()) ReadPart(part, reads);
    return reads;
}

// The same, part by part.
std::vector<std::vector<Read>> KeptByPart() {
    std::vector<std::vector<Read>> parts;
    // A part that gives no read still gets its own empty list, so an index here is the same place
    // that ScreenPartsChangedSince reports.
    for (const ScreenPart& part : Vexa::Game::UI::ScreenParts()) ReadPart(part, parts.emplace_back());
    return parts;
}

// What the parts told of a change since generation `since`: a part not among those read again
// reads as it did, and the places are in order, each once.
void ExpectChangesTold(std::uint64_t since, const std::vector<std::vector<Read>>& before) {
    // The parts are asked for before the question of what changed, so that the answer takes in the
    // change just made.
    const std::vector<std::vector<Read>> now = KeptByPart();
    std::vector<std::size_t> places;
    // False means the reader has to read everything again, which leaves no single places to check.
    if (!Vexa::Game::UI::ScreenPartsChangedSince(since, places)) return;
    // Stops this function on a mismatch, which keeps the indexing of before in the loop below
    // within its bounds.
    ASSERT_EQ(now.size(), before.size()) << "other parts, told as the same ones read again";
    // Strictly rising places rule out duplicates and give the binary search the sorted input it
    // needs.
    for (std::size_t i = 1; i < places.size(); ++i) EXPECT_LT(places[i - 1], places[i]);
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Only a silent change fails. A place that was reported and yet reads the same is
        // accepted, as reading too much again does no harm to a reader's result.
        if (!std::binary_search(places.begin(), places.end(), i)) {
            EXPECT_EQ(now[i], before[i]) << "part " << i << " changed untold";
        }
    }
}

// The same read from scratch: every screen canvas walked now.
void Walk(const engine::Transform* t, std::vector<Read>& reads) {
    const engine::GameObject* go = t->gameObject();
    // An inactive object ends the walk for its whole subtree, so children active in themselves are
    // left out too.
    if (!go->activeInHierarchy()) return;
    // An object with a plain transform gives no reads, but its children are still walked.
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(t)) {
        ScreenBox area;
        for (const glm::vec3& corner : rect->GetWorldCorners())
            area.Add(engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner));
        const float alpha = engine::CanvasGroup::GetEffectiveAlpha(go);
        if (const auto* text = go->GetComponent<engine::Text>();
            text != nullptr && text->isActiveAndEnabled() && !text->text().empty()) {
            // Pixels to one unit of the rect: 300 units drawn 600 pixels wide give 2. A rect of no
            // width falls back to 1.
            const float perUnit = rect->rect().width > 0 ? (area.high.x - area.low.x) / rect->rect().width : 1.f;
            const ScreenBox ink = Vexa::Game::UI::TextInk(*text, area, perUnit);
            reads.push_back({text, nullptr, alpha, ink.low, ink.high});
        }
        // Unlike texts and pictures, a button is read whether or not it is enabled; only its
        // object has to be active.
        if (const auto* button = go->GetComponent<UIButton>())
            reads.push_back({nullptr, button, alpha, area.low, area.high});
        if (const auto* picture = go->GetComponent<engine::Image>();
            picture != nullptr && picture->isActiveAndEnabled())
            reads.push_back({nullptr, nullptr, alpha, area.low, area.high, picture});
    }
    // Parents come before children and siblings in their order, so a mere reordering of siblings
    // changes the list.
    for (const engine::Transform* child : t->children()) Walk(child, reads);
}

std::vector<Read> Fresh() {
    std::vector<Read> reads;
    // Starts from root canvases only; a nested canvas is reached through the walk of its root, and
    // starting from it as well would read its parts twice.
    for (const engine::Canvas* canvas : engine::Canvas::allRootCanvases())
        if (canvas->renderMode() != engine::Canvas::RenderMode::WorldSpace) Walk(canvas->transform(), reads);
    return reads;
}

// Anchors and pivot all sit at the lower left, so `at` is the distance between the two lower left
// corners and `size` the real size: {100, 200} with {600, 400} spans (100, 200) to (700, 600) in
// the parent.
engine::RectTransform* Place(const std::string& name, engine::Transform* parent, glm::vec2 at, glm::vec2 size) {
    auto* rt = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>(name, parent)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// The rect is a fixed 300 by 60 whatever the letters, so new letters change the ink's area and not
// the rect.
engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 at, const std::string& letters) {
    engine::Text* text = Place(name, parent, at, {300, 60})->gameObject()->AddComponent<engine::Text>();
    text->SetText(letters);
    return text;
}

// Two parallel branches hang on the screen: the panel, with a group, the count and the button, and
// beside it the title. A change to the panel or its group therefore leaves the title alone, while
// the holder's group above the canvas reaches both.
struct Screens {
    // Members are made in the order they are declared and the later ones use the earlier: the
    // harness comes before any engine object, and a parent before its children.
    engine::testing::Harness h;
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::CanvasGroup* above = holder->AddComponent<engine::CanvasGroup>();
    engine::GameObject* screen = engine::GameObject::Create<engine::RectTransform>("Screen", holder->transform());
    engine::Canvas* canvas = screen->AddComponent<engine::Canvas>();
    engine::RectTransform* panel = Place("Panel", screen->transform(), {100, 200}, {600, 400});
    engine::CanvasGroup* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Text* title = Label("Title", screen->transform(), {50, 1700}, "Title");
    engine::Text* count = Label("Count", panel, {10, 10}, "12");
    UIButton* button = Place("Button", panel, {10, 100}, {200, 80})->gameObject()->AddComponent<UIButton>();
    // A world label, whose texts are never the screens'.
    engine::GameObject* world = engine::GameObject::Create<engine::RectTransform>("World");
    // Set in the constructor, once the world's canvas has its render mode.
    engine::Text* worldText = nullptr;

    Screens() {
        auto* worldCanvas = world->AddComponent<engine::Canvas>();
        worldCanvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
        worldText = Label("Health", world->transform(), {0, 0}, "40");
        // The count stands by the panel's upper right corner: a resize of the panel moves it.
        count->rectTransform()->SetAnchorMin({1, 1});
        count->rectTransform()->SetAnchorMax({1, 1});
    }
};

// The changes run in order on one set of screens, each starting from what the last one left, so
// moving or removing an entry alters what the later ones test.
TEST(ScreenParts, KeptPartsReadAsAFreshWalkAfterEveryChange) {
    Screens s;
    // Both pointers are filled by entries of the list and used by later ones; the lambdas capture
    // them by reference and so see the value set by then.
    engine::Image* picture = nullptr;
    engine::GameObject* copy = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing yet", [] {}},
        {"a text's letters", [&] { s.count->SetText("12 345 678"); }},
        {"a text emptied", [&] { s.count->SetText(""); }},
        {"a text given letters again", [&] { s.count->SetText("9"); }},
        {"a text's alignment", [&] { s.title->SetAlignment(engine::TextAlignment::LowerRight); }},
        {"a text's size", [&] { s.title->SetFontSize(80); }},
        {"a text wrapped",
         [&] {
             s.title->SetText("a title long enough to wrap in its rect");
             s.title->SetWrap(true);
         }},
        {"a text disabled", [&] { s.count->SetEnabled(false); }},
        {"a text enabled", [&] { s.count->SetEnabled(true); }},
        {"a picture made",
         [&] {
             picture = Place("Box", s.panel, {300, 200}, {120, 90})->gameObject()->AddComponent<engine::Image>();
         }},
        {"a picture disabled", [&] { picture->SetEnabled(false); }},
        {"a picture enabled", [&] { picture->SetEnabled(true); }},
        {"a picture moved",
         [&] {
             picture->rectTransform()->SetAnchoredPosition({320, 240});
         }},
        {"a panel moved",
         [&] {
             // Carries along everything under the panel though none of those objects was touched
             // itself; the title, beside it, stays.
             s.panel->SetAnchoredPosition({300, 500});
         }},
        {"a panel resized",
         [&] {
             // With its pivot at the lower left the panel grows from that corner. From 600 by 400
             // to 900 by 300 its upper right corner goes 300 right and 100 down, taking the count
             // along, while the button and the box stay.
             s.panel->SetSizeDelta({900, 300});
         }},
        {"a title's rect narrowed",
         [&] {
             // The title is set to wrap by now, so a rect of 120 instead of 300 breaks its lines
             // elsewhere.
             s.title->rectTransform()->SetSizeDelta({120, 60});
         }},
        {"a panel's group faded", [&] { s.group->SetAlpha(0.25f); }},
        {"a panel moved and its group faded in the same frame",
         [&] {
             // A place and an alpha change between two readings, so taking in one must not hide
             // the other.
             s.panel->SetAnchoredPosition({320, 520});
             s.group->SetAlpha(0.3f);
         }},
        {"a group given to the title",
         [&] { s.title->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.6f); }},
        {"a group above the canvas faded", [&] { s.above->SetAlpha(0.5f); }},
        {"a panel's group stops its parents", [&] { s.group->SetIgnoreParentGroups(true); }},
        {"a panel's group disabled", [&] { s.group->SetEnabled(false); }},
        {"a panel moved, no group changed",
         [&] {
             // The group is still disabled from the step before: places change here while the
             // alphas stay as they are.
             s.panel->SetAnchoredPosition({310, 510});
         }},
        {"a panel's group enabled", [&] { s.group->SetEnabled(true); }},
        {"the title's group destroyed",
         [&] { engine::DestroyImmediate(s.title->gameObject()->GetComponent<engine::CanvasGroup>()); }},
        {"the canvas's holder moved",
         [&] {
             // The move comes from above the root canvas, from an object that is no part of the
             // screen itself.
             s.holder->transform()->SetPosition({0, -300, 0});
         }},
        {"the canvas's holder scaled",
         [&] {
             // The rects keep their own widths while their areas double, so the pixels per unit
             // used to measure the letters double as well.
             s.holder->transform()->SetLocalScale({2, 2, 1});
         }},
        {"a button hidden", [&] { s.button->gameObject()->SetActive(false); }},
        {"a button shown", [&] { s.button->gameObject()->SetActive(true); }},
        {"the panel's parts reordered", [&] { s.count->transform()->SetAsLastSibling(); }},
        {"the panel hidden", [&] { s.panel->gameObject()->SetActive(false); }},
        {"the panel shown, a text moved in the same frame",
         [&] {
             // The panel brings parts back into the list while the title, which was there all
             // along, moves: a new set of parts must not leave an old part at its former place.
             s.panel->gameObject()->SetActive(true);
             s.title->rectTransform()->SetAnchoredPosition({60, 1500});
         }},
        {"a text made in a hidden panel, then the panel shown",
         [&] {
             s.panel->gameObject()->SetActive(false);
             // Reads the parts while the panel is hidden, so the text made next is met for the
             // first time when the panel is shown.
             Vexa::Game::UI::ScreenParts();
             Label("Late", s.panel, {200, 300}, "late");
             s.panel->gameObject()->SetActive(true);
         }},
        {"a text made",
         [&] {
             Label("New", s.panel, {400, 10}, "new");
         }},
        {"a box stretched over the panel made",
         [&] {
             engine::RectTransform* box = Place("Stretched", s.panel, {0, 0}, {0, 0});
             // With the anchors spread from corner to corner, a size of {0, 0} means no difference
             // from the panel, so the box covers it exactly.
             box->SetAnchorMax({1, 1});
             box->gameObject()->AddComponent<engine::Image>();
         }},
        // The stretched box keeps its place and world matrix: only its rect tells it grew.
        {"the panel widened, the stretched box with it",
         [&] {
             s.panel->SetSizeDelta({1000, 300});
         }},
        {"the panel copied onto the screen",
         [&] { copy = engine::Instantiate(s.panel->gameObject(), s.screen->transform()); }},
        {"the copy's group faded", [&] { copy->GetComponent<engine::CanvasGroup>()->SetAlpha(0.7f); }},
        {"a text destroyed", [&] { engine::DestroyImmediate(s.title->gameObject()); }},
        {"a button taken out of its panel", [&] { s.button->transform()->SetParent(s.screen->transform(), false); }},
        {"the world label changed", [&] { s.worldText->SetText("4000"); }},
        {"the canvas disabled", [&] { s.canvas->SetEnabled(false); }},
        {"the canvas enabled", [&] { s.canvas->SetEnabled(true); }},
        {"the canvas put in the world", [&] { s.canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace); }},
        {"the canvas back on the screen",
         [&] { s.canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay); }},
    };
    std::vector<Read> before = Kept();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // The parts are read before the generation is taken, so `since` is the generation these
        // very reads belong to.
        const std::vector<std::vector<Read>> partsBefore = KeptByPart();
        const std::uint64_t since = Vexa::Game::UI::ScreenPartsGeneration();
        change();
        ExpectChangesTold(since, partsBefore);
        const std::vector<Read> fresh = Fresh(), kept = Kept();
        EXPECT_EQ(kept, fresh) << "kept:\n" << Describe(kept) << "fresh:\n" << Describe(fresh);
        // Asked again with nothing changed, the same.
        EXPECT_EQ(Kept(), fresh);
        // A change that leaves the reads alike would let the comparison above pass without testing
        // anything. The two exceptions are the ones meant to leave the screens alone.
        if (std::string(what) != "nothing yet" && std::string(what) != "the world label changed") {
            EXPECT_NE(kept, before) << "the change changed nothing the test reads";
        }
        for (const Read& r : kept) EXPECT_NE(r.text, s.worldText) << "a world text among the screens'";
        // Compared with the step before and not with the start, since steps such as disabling and
        // enabling a text lead back to an earlier state.
        before = kept;
    }
}

// Nothing changed on the screens: the parts are not read again however the world moves.
TEST(ScreenParts, AMoveInTheWorldReadsNothingAgain) {
    Screens s;
    // Takes in what the fixture has just made; otherwise that first reading would fall within the
    // loop and change the generation there.
    Vexa::Game::UI::ScreenParts();
    const std::uint64_t generation = Vexa::Game::UI::ScreenPartsGeneration();
    engine::GameObject* mover = engine::GameObject::Create("Mover");
    for (int frame = 0; frame < 10; ++frame) {
        mover->transform()->SetPosition({0, 0, float(frame)});
        s.world->transform()->SetPosition({float(frame), 0, 0});
        s.worldText->SetText(std::to_string(frame));
        Vexa::Game::UI::ScreenParts();
    }
    EXPECT_EQ(Vexa::Game::UI::ScreenPartsGeneration(), generation);
    // Shows that the generation does move for a screen's text, without which the equality above
    // would prove little.
    s.count->SetText("13");
    Vexa::Game::UI::ScreenParts();
    EXPECT_NE(Vexa::Game::UI::ScreenPartsGeneration(), generation);
}

// A change that leaves the parts as they were (a plain object made, hidden or destroyed beside
// them, a panel moved and put back) keeps the generation, so the readers keep what they gathered;
// one that changes which parts there are, or where, changes it.
TEST(ScreenParts, ATreeChangeLeavingThePartsAsTheyWereKeepsTheGeneration) {
    Screens s;
    const std::vector<Read> before = Kept();
    const std::uint64_t generation = Vexa::Game::UI::ScreenPartsGeneration();
    // Has a rect but no text, button or picture, so it adds an object to the panel's tree and
    // nothing to the reads.
    engine::RectTransform* plain = Place("Plain", s.panel, {0, 0}, {10, 10});
    EXPECT_EQ(Kept(), before);
    plain->gameObject()->SetActive(false);
    EXPECT_EQ(Kept(), before);
    plain->gameObject()->SetActive(true);
    plain->SetParent(s.screen->transform(), false);
    EXPECT_EQ(Kept(), before);
    engine::DestroyImmediate(plain->gameObject());
    EXPECT_EQ(Kept(), before);
    // A panel moved and put back, its group faded to the alpha it had: the same areas and alphas.
    s.panel->SetAnchoredPosition({400, 400});
    // No reading falls between these four calls, so the place {400, 400} and the alpha 0.5 are
    // never seen, only the values put back.
    s.group->SetAlpha(0.5f);
    s.panel->SetAnchoredPosition({100, 200});
    s.group->SetAlpha(1.f);
    EXPECT_EQ(Kept(), before);
    // One generation has to last through all the readings since it was taken.
    EXPECT_EQ(Vexa::Game::UI::ScreenPartsGeneration(), generation);

    // The same parts, but the button now under a moved holder: the areas differ.
    engine::RectTransform* holder = Place("Holder", s.panel, {50, 50}, {10, 10});
    // Takes in the empty holder on its own, which leaves the button's new parent as the only
    // change before the next reading.
    Vexa::Game::UI::ScreenParts();
    // The button keeps its offset of {10, 100}, now counted from the holder's corner at {50, 50},
    // and so lands at (60, 150) in the panel. It still follows the count in the walk, so only its
    // area differs.
    s.button->transform()->SetParent(holder, false);
    EXPECT_EQ(Kept(), Fresh());
    EXPECT_NE(Kept(), before);
    EXPECT_NE(Vexa::Game::UI::ScreenPartsGeneration(), generation);
}

// A reader that missed several readings is told of every part read again since it last looked,
// and of none that only stood; a change of which parts there are tells it to read them all.
TEST(ScreenParts, AReaderBehindIsToldEveryPartReadAgainSince) {
    Screens s;
    const std::vector<std::vector<Read>> before = KeptByPart();
    const std::uint64_t since = Vexa::Game::UI::ScreenPartsGeneration();
    // Three changes, with a reading after each, put the reader several readings behind: the count
    // is read again twice and the title once.
    s.count->SetText("99");
    Vexa::Game::UI::ScreenParts();
    s.title->rectTransform()->SetAnchoredPosition({70, 1600});
    Vexa::Game::UI::ScreenParts();
    s.count->SetText("99 999");
    Vexa::Game::UI::ScreenParts();
    std::vector<std::size_t> places;
    ASSERT_TRUE(Vexa::Game::UI::ScreenPartsChangedSince(since, places));
    // The title and the count, each once; the button stood.
    EXPECT_EQ(places.size(), 2u);
    // The title, the count and the button; the panel has none of the three components and the
    // world's label does not count.
    EXPECT_EQ(before.size(), 3u);
    ExpectChangesTold(since, before);
    const std::uint64_t now = Vexa::Game::UI::ScreenPartsGeneration();
    // Asked from the present generation there is nothing to tell, and the two places left in the
    // vector by the earlier call must be gone.
    EXPECT_TRUE(Vexa::Game::UI::ScreenPartsChangedSince(now, places));
    EXPECT_TRUE(places.empty());
    // A part made: the parts are others.
    Label("New", s.panel, {400, 10}, "new");
    Vexa::Game::UI::ScreenParts();
    EXPECT_FALSE(Vexa::Game::UI::ScreenPartsChangedSince(now, places));
}

}  // namespace
