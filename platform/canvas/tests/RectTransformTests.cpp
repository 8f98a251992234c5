/*
 * Checks the arithmetic that turns anchors, pivot, size and anchored position into local rects and
 * world corners, and that the results stay right after resizes, new parents and copies. Further
 * tests cover the canvas scale, the screen values, mapping screen points into rects, and which
 * canvas is a root. Most expected numbers are worked out by hand from the parent's rect. Tests
 * without a CanvasFixture create just a Harness and place their rects in world units, with
 * unplaced parents centred at the origin.
 */
#include "platform/canvas/RectTransform.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/canvas/CanvasScaler.h"
#include "platform/canvas/RectTransformUtility.h"
#include "platform/canvas/Screen.h"
#include "platform/canvas/tests/CanvasFixture.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/Instantiate.h"

using namespace engine;
using namespace canvas_test;

namespace {

// The tolerance absorbs float rounding from the chain of transforms.
void ExpectVec(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// A child of a 400x200 parent (pivot at its centre, placed at world 500,500).
struct RectCase {
    const char* name;
    // Anchors are fractions of the parent's rect. sizeDelta is added to the span between them, and
    // anchored is the offset of the pivot from the anchors.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect rect;           // local
    glm::vec2 worldMin;  // lower-left world corner
};

// Worked for the insets row: the span of 400x200 plus (-20, -40) gives 380x160. With a centred
// pivot the local rect starts at (-190, -80), and the pivot at (500, 500) puts the world corner at
// (310, 420).
const RectCase kRectCases[] = {
    {"centred fixed size",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {-50, -25, 100, 50},
     {450, 475}},
    {"lower-left anchored", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {0, 0, 100, 50}, {310, 420}},
    {"upper-right with pivot at top right",
     {1, 1},
     {1, 1},
     {1, 1},
     {100, 50},
     {-10, -20},
     {-100, -50, 100, 50},
     {590, 530}},
    {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {300, 400}},
    {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-190, -80, 380, 160}, {310, 420}},
    {"stretch horizontally, top edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {-200, -60, 400, 60}, {300, 540}},
};

}  // namespace

TEST(RectTransform, RectAndWorldCornersFollowAnchorsPivotAndSize) {
    for (const RectCase& c : kRectCases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness h;
        auto* parent = static_cast<RectTransform*>(GameObject::Create<RectTransform>("P")->transform());
        parent->SetSizeDelta({400, 200});
        // The parent now spans (300, 400) to (700, 600), which the world corners in the table are
        // based on.
        parent->SetPosition({500, 500, 0});
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>("C", parent)->transform());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        const Rect r = rt->rect();
        ExpectVec(r.position(), c.rect.position());
        ExpectVec(r.size(), c.rect.size());
        // Corners run clockwise from the lower left: 0 lower left, 1 upper left, 2 upper right, 3
        // lower right.
        ExpectVec(glm::vec2(rt->GetWorldCorners()[0]), c.worldMin);
        ExpectVec(rt->anchoredPosition(), c.anchored);
        // Offsets describe the same rect from the anchors.
        const glm::vec2 offMin = rt->offsetMin(), offMax = rt->offsetMax();
        // Writing back the values just read must change nothing. Each setter moves one corner and
        // has to leave the opposite one in place, or the size below would drift.
        rt->SetOffsetMin(offMin);
        rt->SetOffsetMax(offMax);
        ExpectVec(rt->rect().size(), c.rect.size());
        ExpectVec(rt->anchoredPosition(), c.anchored);
    }
}

TEST(RectTransform, ParentResizeKeepsAnchoredPositionsAndStretchesChildren) {
    engine::testing::Harness h;
    auto* parent = static_cast<RectTransform*>(GameObject::Create<RectTransform>("P")->transform());
    parent->SetSizeDelta({400, 200});
    auto* corner = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Corner", parent)->transform());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    auto* fill = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Fill", parent)->transform());
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({0, 0});
    auto* grandchild = static_cast<RectTransform*>(GameObject::Create<RectTransform>("G", fill)->transform());
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({0, 0});
    grandchild->SetAnchoredPosition({5, 5});

    // Counts the notices about a changed rect size.
    struct Watch : UIBehaviour {
        int changes = 0;
        void OnRectTransformDimensionsChange() override { ++changes; }
    };
    // The watchers are added after the setup above, so they count just the resize below.
    auto* fillWatch = fill->gameObject()->AddComponent<Watch>();
    auto* cornerWatch = corner->gameObject()->AddComponent<Watch>();

    parent->SetSizeDelta({800, 300});
    ExpectVec(corner->anchoredPosition(), {-10, -10});
    // The parent's upper-right corner is now at (400, 150) from its centre, and the offset of
    // (-10, -10) gives (390, 140).
    ExpectVec(glm::vec2(corner->localPosition()), {390, 140});
    ExpectVec(fill->rect().size(), {800, 300});
    ExpectVec(grandchild->anchoredPosition(), {5, 5});
    // From the lower-left corner of the resized parent at (-400, -150), 5 in to the pivot, then
    // back by 50, half of the default size of 100.
    ExpectVec(glm::vec2(grandchild->GetWorldCorners()[0]), glm::vec2(-400 + 5 - 50, -150 + 5 - 50));
    // One resize gives one notice.
    EXPECT_EQ(fillWatch->changes, 1);
    // The corner rect moved with its anchor, but a move without a new size is not reported.
    EXPECT_EQ(cornerWatch->changes, 0);  // fixed size
}

TEST(RectTransform, SizeHelpersWorkWithTheCurrentAnchors) {
    engine::testing::Harness h;
    auto* parent = static_cast<RectTransform*>(GameObject::Create<RectTransform>("P")->transform());
    parent->SetSizeDelta({400, 200});
    auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>("C", parent)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    ExpectVec(rt->rect().size(), {300, 50});
    // The anchors span 200x200, so sizeDelta holds the difference to the wanted size: 300 - 200 =
    // 100 and 50 - 200 = -150.
    ExpectVec(rt->sizeDelta(), {100, -150});

    // A pivot off the centre shows that the insets are measured to the rect's edges and not to its
    // pivot.
    rt->SetPivot({0, 1});
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 40);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 60);
    const auto corners = rt->GetWorldCorners();  // parent centred at the origin
    ExpectVec(glm::vec2(corners[1]), {-200 + 30, 100 - 20});
    ExpectVec(glm::vec2(corners[3]), {-200 + 30 + 60, 100 - 20 - 40});
}

TEST(RectTransform, ReparentingKeepsTheWorldRectAndReadsANewAnchoredPosition) {
    engine::testing::Harness h;
    auto* a = static_cast<RectTransform*>(GameObject::Create<RectTransform>("A")->transform());
    a->SetSizeDelta({400, 400});
    auto* b = static_cast<RectTransform*>(GameObject::Create<RectTransform>("B")->transform());
    b->SetSizeDelta({100, 100});
    b->SetPosition({300, 0, 0});
    auto* c = static_cast<RectTransform*>(GameObject::Create<RectTransform>("C", a)->transform());
    c->SetAnchorMin({0, 0});
    c->SetAnchorMax({0, 0});
    c->SetAnchoredPosition({250, 200});  // world (50, 0)
    c->SetParent(b, true);
    // Passing true to SetParent keeps the world position, so the anchored position has to be
    // worked out anew.
    ExpectVec(glm::vec2(c->position()), {50, 0});
    // The anchors stay at the lower left, which for B is (250, -50) in the world; from there (50,
    // 0) is (-200, 50).
    ExpectVec(c->anchoredPosition(), {-250 + 50, 50});
}

// A stretched rect read once follows whatever changes its parents' rects after: a new parent,
// a new grandparent, a resize two levels up.
TEST(RectTransform, AStretchedRectReadOnceFollowsItsParentsLaterChanges) {
    engine::testing::Harness h;
    // A null parent puts the rect at the scene root.
    const auto make = [](const char* name, Transform* parent, glm::vec2 size) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(name, parent)->transform());
        rt->SetSizeDelta(size);
        return rt;
    };
    RectTransform* wide = make("Wide", nullptr, {400, 200});
    RectTransform* narrow = make("Narrow", nullptr, {100, 50});
    RectTransform* middle = make("Middle", wide, {0, 0});
    middle->SetAnchorMin({0, 0});
    middle->SetAnchorMax({1, 1});
    RectTransform* fill = make("Fill", middle, {-20, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    // This first read matters: a result remembered from here must not survive the changes below.
    ExpectVec(fill->rect().size(), {380, 200});
    // Passing false keeps the local layout values, so Middle stretches to the new 100x50 and Fill,
    // 20 narrower, reads 80x50.
    middle->SetParent(narrow, false);
    ExpectVec(fill->rect().size(), {80, 50});
    // Fill is not touched itself; the change has to reach it through Middle.
    narrow->SetSizeDelta({300, 60});
    ExpectVec(fill->rect().size(), {280, 60});
    // Fill leaves Middle and stretches over Wide directly, while Middle goes on following Narrow.
    fill->SetParent(wide, false);
    ExpectVec(fill->rect().size(), {380, 200});
    ExpectVec(middle->rect().size(), {300, 60});
}

TEST(Canvas, RootCanvasCoversTheScreenAtTheScalerFactor) {
    struct Case {
        int w, h;
        float match;
        float factor;
    };
    // The factors are relative to 1080x1920. Match 0 takes the width ratio and 1 the height ratio.
    // A half takes their geometric mean: ratios of 2 and 1 give the square root of 2.
    const Case cases[] = {
        {1080, 1920, 0, 1.f},
        {540, 960, 0, 0.5f},
        {1440, 1920, 0, 1440.f / 1080},
        {1440, 1920, 1, 1.f},
        {2160, 1920, 0.5f, std::sqrt(2.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        CanvasFixture f;
        auto* scaler = f.canvasObject->AddComponent<CanvasScaler>();
        scaler->SetMatchWidthOrHeight(c.match);
        // The resolution changes after the scaler is in place and no frame is stepped, so the
        // factor must be up to date as soon as it is read.
        Screen::SetResolution(c.w, c.h);
        EXPECT_NEAR(f.canvas->scaleFactor(), c.factor, 1e-4f);
        // The rect is in canvas units: 540x960 at a factor of 0.5 is again 1080x1920.
        ExpectVec(f.root()->rect().size(), glm::vec2(c.w, c.h) / c.factor);
        // World units are screen pixels.
        const auto corners = f.root()->GetWorldCorners();
        ExpectVec(glm::vec2(corners[0]), {0, 0});
        ExpectVec(glm::vec2(corners[2]), {float(c.w), float(c.h)});
    }
}

TEST(Screen, DefaultsAndRefusedValues) {
    engine::testing::Harness h;
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 440.f);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    // A size with an empty side and a negative dpi are ignored, and the values from before stay.
    Screen::SetResolution(0, 100);
    Screen::SetDpi(-1);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_FLOAT_EQ(Screen::dpi(), 440.f);
    Screen::SetSafeArea(Rect(-10, 100, 2000, 1700));
    // The safe area is cut to the screen instead of refused: x from -10 to 1990 becomes 0 to 1080,
    // while y from 100 to 1800 already fits.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 1700));
}

TEST(RectTransformUtility, ScreenPointsMapIntoRects) {
    CanvasFixture f;
    RectTransform* panel = f.Panel("P", 100, 200, 300, 400);
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, {150, 250}, nullptr, local));
    // The panel's corner is at (100, 200) on screen, so (150, 250) is (50, 50) into it.
    ExpectVec(local, {50, 50});  // pivot at the lower-left corner
    // The panel spans 100 to 400 by 200 to 600; the two points lie one pixel inside and one pixel
    // outside its right edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, {399, 599}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, {401, 300}));
    // Without a camera x and y pass through as they are and the depth is dropped.
    ExpectVec(RectTransformUtility::WorldToScreenPoint(nullptr, glm::vec3(12, 34, 56)), {12, 34});
}

TEST(RectTransform, CopyUnderAnotherParentKeepsItsAnchoredPosition) {
    engine::testing::Harness h;
    auto* small = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Small")->transform());
    small->SetSizeDelta({400, 200});
    auto* big = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Big")->transform());
    big->SetSizeDelta({800, 600});
    auto* item = static_cast<RectTransform*>(GameObject::Create<RectTransform>("Item", small)->transform());
    item->SetAnchorMin({1, 1});
    item->SetAnchorMax({1, 1});
    item->SetAnchoredPosition({-10, -20});

    auto* copy = static_cast<RectTransform*>(Instantiate(item->gameObject(), big)->transform());
    ExpectVec(copy->anchoredPosition(), {-10, -20});
    // Measured from the upper-right corner of Big at (400, 300). Taking over the local position
    // under Small would have given (190, 80).
    ExpectVec(glm::vec2(copy->localPosition()), {390, 280});

    // Moved through Transform before any rect use: that position stands.
    auto* moved = Instantiate(item->gameObject(), big)->transform();
    moved->SetLocalPosition({5, 6, 0});
    // The anchored position is derived from the position set by hand, against the same corner at
    // (400, 300). A placement still pending from the copy must not overwrite that position.
    ExpectVec(static_cast<RectTransform*>(moved)->anchoredPosition(), {5 - 400, 6 - 300});
}

// Whether a canvas is a root follows every change that can make it one or not, and none other:
// each answer is the one a fresh look up the hierarchy gives.
TEST(Canvas, IsRootCanvasFollowsCanvasesAddedAboveDestroyedAndNewParents) {
    CanvasFixture f;
    // The reference answer, found without remembering anything: a live canvas on any ancestor
    // means that this one is not a root. The walk starts at the parent, so a canvas does not count
    // itself.
    const auto fresh = [](const Canvas* c) {
        for (const Transform* p = c->transform()->parent(); p; p = p->parent())
            for (Component* part : p->gameObject()->components())
                if (IsLive(part) && ComponentCast<Canvas>(part)) return false;
        return true;
    };
    // Climbs from canvas to canvas until fresh accepts one. The search starts at the parent's
    // object, as starting at the canvas's own could find the same canvas again and never end. A
    // refusal by fresh implies a parent, so the pointer is not null here.
    const auto freshRoot = [&](const Canvas* c) {
        while (!fresh(c)) c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
        return c;
    };
    GameObject* road = GameObject::Create("Road");
    // Holder carries no canvas, so a change on Road has to reach Label and Inner through an object
    // that has none.
    GameObject* holder = GameObject::Create("Holder", road->transform());
    auto* label = GameObject::Create<RectTransform>("Label", holder->transform())->AddComponent<Canvas>();
    auto* inner = GameObject::Create<RectTransform>("Inner", label->transform())->AddComponent<Canvas>();
    GameObject* other = GameObject::Create("Other");
    // Filled in by the steps below, which capture it by reference.
    Canvas* added = nullptr;
    // The steps build on each other and must stay in this order: the disabling and destroying ones
    // use the canvas that an earlier step stored in added, and moving Holder back relies on Road
    // still being there.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a world object elsewhere made", [] { GameObject::Create("Elsewhere"); }},
        {"a canvas added to the road", [&] { added = road->AddComponent<Canvas>(); }},
        {"the road's canvas disabled", [&] { added->SetEnabled(false); }},
        {"the road's canvas destroyed", [&] { DestroyImmediate(added); }},
        {"the holder put under the screen's canvas", [&] { holder->transform()->SetParent(f.root()); }},
        {"and back on the road", [&] { holder->transform()->SetParent(road->transform()); }},
        {"the road hidden", [&] { road->SetActive(false); }},
        {"a canvas added to the hidden road", [&] { added = road->AddComponent<Canvas>(); }},
        {"the road shown", [&] { road->SetActive(true); }},
        {"the road's canvas destroyed later",
         [&] {
             // Destroy is deferred, so a frame has to pass before the answers are compared.
             Destroy(added);
             f.harness.Step();
         }},
        {"the label's own canvas destroyed", [&] { DestroyImmediate(label); }},
        {"the inner one moved to another object", [&] { inner->transform()->SetParent(other->transform()); }},
        {"and under the screen's canvas", [&] { inner->transform()->SetParent(f.root()); }},
    };
    for (const auto& [change, apply] : steps) {
        apply();
        // Every canvas is asked after every step, including those the step should not affect, so
        // an answer left over from an earlier step shows up at once.
        for (const Canvas* c : {f.canvas, inner, label}) {
            // Label's canvas is destroyed partway through the steps and is passed over from then
            // on.
            if (!IsLive(c)) continue;
            EXPECT_EQ(c->isRootCanvas(), fresh(c)) << change << ": " << c->gameObject()->name();
            EXPECT_EQ(c->rootCanvas(), freshRoot(c)) << change << ": " << c->gameObject()->name() << "'s root";
        }
    }
}
