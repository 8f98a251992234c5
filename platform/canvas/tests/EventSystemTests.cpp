/*
 * Checks which object a pointer reaches and which handlers then run, and in what order. Each test
 * builds its own CanvasFixture, lays out rects in pixels, and either feeds pointer frames to the
 * EventSystem or asks GraphicRaycaster directly. RaycastAll serves as the reference for
 * RaycastTop: the single top hit must be the first of the full list, including when it is answered
 * from something kept since the last question. The tests of kept answers run tables of steps on
 * one live tree, so the steps build on each other and their order matters.
 */
#include "platform/canvas/EventSystem.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/GraphicRaycaster.h"
#include "platform/canvas/RectMask2D.h"
#include "platform/canvas/tests/CanvasFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Instantiate.h"

using namespace engine;
using namespace canvas_test;

namespace {

// Two overlapping panels A (drawn first) and B; each case changes the set-up, then clicks in
// the overlap and names who must get the click ("" for nobody).
struct ClickCase {
    const char* name;
    // A plain function pointer, so a case's lambda cannot capture: it reaches the objects through
    // its arguments alone.
    void (*setUp)(CanvasFixture&, RectTransform* a, RectTransform* b);
    const char* expected;
};

// A covers 100 to 300 and B 150 to 350 on both axes, so the click at (200, 200) lies in both. With
// nothing changed B gets it, being drawn later.
const ClickCase kClickCases[] = {
    {"later sibling is on top", [](CanvasFixture&, RectTransform*, RectTransform*) {}, "B"},
    {"reordered sibling", [](CanvasFixture&, RectTransform* a, RectTransform*) { a->SetAsLastSibling(); }, "A"},
    {"raycast target off passes through",
     [](CanvasFixture&, RectTransform*, RectTransform* b) { b->GetComponent<Image>()->SetRaycastTarget(false); }, "A"},
    {"group not blocking passes through",
     [](CanvasFixture&, RectTransform*, RectTransform* b) {
         b->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
     },
     "A"},
    {"group blocking stays on top",
     [](CanvasFixture&, RectTransform*, RectTransform* b) {
         // Interactable and blocking are separate: a group that is not interactable still catches
         // the raycast, so A below gets nothing.
         b->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
     },
     "B"},
    {"non-blocking group on the parent covers both",
     [](CanvasFixture& f, RectTransform*, RectTransform*) {
         f.canvasObject->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
     },
     ""},
    {"child group ignoring the parent group is hit again",
     [](CanvasFixture& f, RectTransform*, RectTransform* b) {
         // The canvas's group takes both panels out of the hit test. B's own group ignores it and
         // brings B back, while A stays passed through.
         f.canvasObject->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         b->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
     },
     "B"},
    {"disabled group has no effect",
     [](CanvasFixture&, RectTransform*, RectTransform* b) {
         // The flag is set before the group is disabled, so the case shows that a disabled group's
         // settings are not applied, not that they were never set.
         auto* g = b->gameObject()->AddComponent<CanvasGroup>();
         g->SetBlocksRaycasts(false);
         g->SetEnabled(false);
     },
     "B"},
    {"inactive object is not hit",
     [](CanvasFixture&, RectTransform*, RectTransform* b) { b->gameObject()->SetActive(false); }, "A"},
    {"disabled image is not hit",
     [](CanvasFixture&, RectTransform*, RectTransform* b) { b->GetComponent<Image>()->SetEnabled(false); }, "A"},
    {"higher sorting order canvas wins over hierarchy",
     [](CanvasFixture&, RectTransform* a, RectTransform*) {
         // A is drawn first and would lose to B. As a canvas of its own with override sorting, its
         // order 5 is compared with the root canvas's order, and it wins.
         auto* nested = a->gameObject()->AddComponent<Canvas>();
         nested->SetOverrideSorting(true);
         nested->SetSortingOrder(5);
     },
     "A"},
    {"nested canvas without override sorts with its parent",
     [](CanvasFixture&, RectTransform* a, RectTransform*) {
         // The same order 5, but without override sorting it is not used: A keeps its place in the
         // parent canvas, under B.
         a->gameObject()->AddComponent<Canvas>()->SetSortingOrder(5);
     },
     "B"},
    {"mask that excludes the point hides B",
     [](CanvasFixture& f, RectTransform*, RectTransform* b) {
         // The mask covers 0 to 120, so (200, 200) is outside it. B's rect still reaches the point
         // after the move, and it is the mask that takes the click away from it.
         auto* mask = CanvasFixture::Place("Mask", f.root(), 0, 0, 120, 120);
         mask->gameObject()->AddComponent<RectMask2D>();
         b->SetParent(mask, true);
     },
     "A"},
};

}  // namespace

TEST(EventSystem, ClickGoesToTheTopMostRaycastTargetOnly) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, because the set-ups add groups, canvases and masks that
        // would carry over into the next one.
        CanvasFixture f;
        RectTransform* a = f.Panel("A", 100, 100, 200, 200);
        RectTransform* b = f.Panel("B", 150, 150, 200, 200);
        auto* ca = a->gameObject()->AddComponent<ClickCounter>();
        auto* cb = b->gameObject()->AddComponent<ClickCounter>();
        c.setUp(f, a, b);
        f.Click({200, 200});
        // A click delivered to both panels gives "both", which no case expects. Looking at one
        // counter alone would let a click that went through the top panel pass.
        const std::string got = ca->clicks ? (cb->clicks ? "both" : "A") : (cb->clicks ? "B" : "");
        EXPECT_EQ(got, c.expected);
    }
}

TEST(EventSystem, RaycastOrderFollowsDrawOrderAcrossCanvases) {
    CanvasFixture f;
    f.Panel("Low", 0, 0, 500, 500);
    auto* overlay = GameObject::Create<RectTransform>("Overlay");
    auto* top = overlay->AddComponent<Canvas>();
    top->SetSortingOrder(10);
    // The point (50, 50) lies in Child (10 to 110), Parent and Low. The overlay's order 10 puts
    // its two hits before Low, and within the overlay the child, drawn over its parent, comes
    // first.
    CanvasFixture::Place("Parent", overlay->transform(), 0, 0, 500, 500)->gameObject()->AddComponent<Image>();
    auto* child = CanvasFixture::Place("Child", overlay->transform()->GetChild(0), 10, 10, 100, 100);
    child->gameObject()->AddComponent<Image>();

    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll({50, 50}, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Child", "Parent", "Low"}));
    // The vector still holds the three earlier hits, so the check for empty also shows that a call
    // replaces the old results and does not add to them.
    GraphicRaycaster::RaycastAll({2000, 50}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(EventSystem, EveryGraphicOfAnObjectIsHitInComponentOrderBeforeTheNextObject) {
    // More graphics on one object than the raycaster keeps at hand: the later ones count too.
    CanvasFixture f;
    // Made with Place and not Panel, so the eleven images added below are the only graphics on the
    // object.
    RectTransform* crowded = CanvasFixture::Place("Crowded", f.root(), 0, 0, 500, 500);
    std::vector<Graphic*> added;
    for (int i = 0; i < 11; ++i) added.push_back(crowded->gameObject()->AddComponent<Image>());
    added[9]->SetRaycastTarget(false);
    f.Panel("Over", 0, 0, 100, 100);
    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll({50, 50}, hits);
    std::vector<const Graphic*> got;
    for (const RaycastResult& h : hits) got.push_back(h.graphic.get());
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(hits[0].gameObject->name(), "Over");
    // Images added later lie on top, so the expected order runs backwards from added[10]. added[9]
    // is missing because it is no raycast target: ten images and "Over" make the eleven hits.
    const std::vector<const Graphic*> expected = {added[10], added[8], added[7], added[6], added[5],
                                                  added[4],  added[3], added[2], added[1], added[0]};
    EXPECT_EQ(std::vector<const Graphic*>(got.begin() + 1, got.end()), expected);
    // (300, 300) is outside the 100 x 100 "Over", so the crowded object's last image is the top
    // hit.
    EXPECT_EQ(GraphicRaycaster::RaycastTop({300, 300}).graphic.get(), added[10]);
}

// A screen canvas's top hit is kept while only the world's tree changes, and found again once the
// canvas's own tree changes, or once another root over it turns into a canvas in the world, whose
// hits any screen's beat.
TEST(EventSystem, TheTopHitFollowsTheScreensTreeAndModesNotTheWorldsTree) {
    CanvasFixture f;
    f.Panel("Under", 0, 0, 500, 500);
    GameObject* holder = CanvasFixture::Place("Holder", f.root(), 0, 0, 500, 500)->gameObject();
    CanvasFixture::Place("Over", holder->transform(), 0, 0, 200, 200)->gameObject()->AddComponent<Image>();
    // A miss becomes the word "nothing", so a hit and a miss can be compared the same way and an
    // invalid result's object is never read.
    const auto top = [] {
        const RaycastResult hit = GraphicRaycaster::RaycastTop({50, 50});
        return hit.isValid() ? hit.gameObject->name() : std::string("nothing");
    };
    EXPECT_EQ(top(), "Over");
    GameObject::Create("In the world");
    EXPECT_EQ(top(), "Over");
    holder->SetActive(false);
    EXPECT_EQ(top(), "Under");
    holder->SetActive(true);
    EXPECT_EQ(top(), "Over");
    GameObject* cover = GameObject::Create<RectTransform>("Cover root");
    auto* coverCanvas = cover->AddComponent<Canvas>();
    coverCanvas->SetSortingOrder(5);
    CanvasFixture::Place("Cover", cover->transform(), 0, 0, 500, 500)->gameObject()->AddComponent<Image>();
    EXPECT_EQ(top(), "Cover");
    // Nothing in the first screen's own tree changes here, only the render mode of another root.
    // An answer kept for the point must still be dropped, both now and when the mode is set back.
    coverCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(top(), "Over");
    coverCanvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(top(), "Cover");
}

TEST(EventSystem, TopHitIsTheFirstOfAllHitsOverCanvasesOfEveryOrder) {
    // Roots at orders 0, 0, -1 and 2, and in the first root a nested canvas that sorts itself at 5:
    // at every point of a grid the top hit is the first of all hits.
    CanvasFixture f;
    // The areas are laid out to overlap in pairs: First 0 to 600, Nested 450 to 550 by 350 to 450,
    // Second 300 to 900 by 0 to 300, High 500 to 700 by 200 to 400. Below covers the whole screen
    // at the lowest order.
    f.Panel("First", 0, 0, 600, 600);
    RectTransform* nestedHolder = f.Panel("NestedHolder", 400, 300, 300, 300);
    auto* nested = CanvasFixture::Place("Nested", nestedHolder, 50, 50, 100, 100)->gameObject();
    nested->AddComponent<Canvas>()->SetOverrideSorting(true);
    nested->GetComponent<Canvas>()->SetSortingOrder(5);
    nested->AddComponent<Image>();
    const auto root = [](const char* name, int order) {
        auto* go = GameObject::Create<RectTransform>(name);
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        return go->transform();
    };
    CanvasFixture::Place("Second", root("B", 0), 300, 0, 600, 300)->gameObject()->AddComponent<Image>();
    CanvasFixture::Place("Below", root("C", -1), 0, 0, 1080, 1920)->gameObject()->AddComponent<Image>();
    CanvasFixture::Place("High", root("D", 2), 500, 200, 200, 200)->gameObject()->AddComponent<Image>();
    int checked = 0;
    // The grid has 22 columns (25 to 1075) and 20 rows (25 to 975), 440 points in all. The count
    // checked at the end guards against a loop that hardly runs.
    for (float x = 25; x < 1080; x += 50)
        for (float y = 25; y < 1000; y += 50) {
            std::vector<RaycastResult> all;
            GraphicRaycaster::RaycastAll({x, y}, all);
            const RaycastResult top = GraphicRaycaster::RaycastTop({x, y});
            // Below lies under the whole grid, so there is at least one hit at each point and
            // front() may be read.
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(top.graphic.get(), all.front().graphic.get()) << x << ", " << y;
            EXPECT_EQ(top.sortingOrder, all.front().sortingOrder) << x << ", " << y;
            ++checked;
        }
    // The point is in both Nested and High: the nested canvas's own order 5 beats 2, although its
    // parent canvas has order 0.
    EXPECT_EQ(GraphicRaycaster::RaycastTop({525, 375}).gameObject->name(), "Nested");  // over High
    EXPECT_EQ(GraphicRaycaster::RaycastTop({550, 250}).gameObject->name(), "High");
    // First and Second both contain this point and both roots have order 0. The root made later
    // wins the tie.
    EXPECT_EQ(GraphicRaycaster::RaycastTop({350, 100}).gameObject->name(), "Second");
    EXPECT_EQ(GraphicRaycaster::RaycastTop({100, 100}).gameObject->name(), "First");
    EXPECT_EQ(GraphicRaycaster::RaycastTop({1000, 1500}).gameObject->name(), "Below");
    EXPECT_GT(checked, 400);
}

TEST(EventSystem, ATurnedOrScaledRectIsHitWhereItShows) {
    // A 100 x 100 rect with its pivot at its lower-left corner, at (100, 100).
    struct Case {
        const char* name;
        glm::quat rotation;
        glm::vec3 scale;
        glm::vec2 inside, outside;
    };
    // The quaternion's first argument is w, so (1, 0, 0, 0) means no turn. Scaling by two about
    // the pivot at (100, 100) stretches the rect to 100 to 300. A quarter turn about the same
    // pivot swings it left, to x 0 to 100 and y 100 to 200, so (150, 150), inside when untouched,
    // is now outside.
    const Case cases[] = {
        {"as placed", glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f), {150, 150}, {250, 150}},
        {"scaled twice", glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(2.f, 2.f, 1.f), {250, 250}, {350, 150}},
        {"turned a quarter",
         glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 0.f, 1.f)),
         glm::vec3(1.f),
         {50, 150},
         {150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanvasFixture f;
        RectTransform* rect = f.Panel("Rect", 100, 100, 100, 100);
        rect->SetLocalRotation(c.rotation);
        rect->SetLocalScale(c.scale);
        const RaycastResult in = GraphicRaycaster::RaycastTop(c.inside);
        ASSERT_TRUE(in.isValid());
        EXPECT_EQ(in.gameObject->name(), "Rect");
        EXPECT_FALSE(GraphicRaycaster::RaycastTop(c.outside).isValid());
    }
}

TEST(EventSystem, ClickBubblesToTheNearestHandlerAbove) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* button = f.Panel("Button", 0, 0, 300, 300);
    // Only the button records. The press lands on the label above it and has to climb to the
    // parent to be logged at all.
    button->gameObject()->AddComponent<Recorder>(&log);
    f.Panel("Label", 10, 10, 100, 100, button);  // a raycast target without handlers
    f.Click({50, 50});
    // The pointer has no frame before the press, so enter comes first. The release ends the touch,
    // which is why exit follows the click although the pointer never moved off the button.
    EXPECT_EQ(log, (std::vector<std::string>{"Button.enter", "Button.down", "Button.init", "Button.up", "Button.click",
                                             "Button.exit"}));
}

TEST(EventSystem, ReleaseAwayFromThePressGivesUpWithoutClick) {
    CanvasFixture f;
    std::vector<std::string> log;
    f.Panel("A", 0, 0, 100, 100)->gameObject()->AddComponent<Recorder>(&log);
    // The move from (50, 50) to (500, 500) is about 636 px, below this threshold.
    f.events->SetPixelDragThreshold(1000);  // no drag: only the click rule is under test
    f.Pointer({50, 50}, true, false);
    f.Pointer({500, 500}, false, false);
    f.Pointer({500, 500}, false, true);
    // The pressed object still gets its up, wherever the release happens. The click is dropped
    // because the release is not over it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.up"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.click"), 0);
}

TEST(EventSystem, DragDeliversBeginDragEndInOrder) {
    CanvasFixture f;
    std::vector<std::string> log;
    f.Panel("A", 0, 0, 400, 400)->gameObject()->AddComponent<Recorder>(&log);
    f.Pointer({50, 50}, true, false);
    f.Pointer({55, 50}, false, false);   // below the 10 px threshold: nothing yet
    f.Pointer({80, 50}, false, false);   // begin + drag
    f.Pointer({80, 50}, false, false);   // not moving: no drag
    f.Pointer({120, 50}, false, false);  // drag
    f.Pointer({120, 50}, false, true);   // up, click (A took its own drag), end
    // Two drags come out of five frames after the press: one at 80, in the same frame as begin,
    // and one at 120. The 5 px move, the repeated position and the release add none.
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.down", "A.init", "A.begin", "A.drag", "A.drag", "A.up",
                                             "A.click", "A.end", "A.exit"}));
}

TEST(EventSystem, DragTakenByAParentReleasesThePressWithoutClick) {
    CanvasFixture f;
    std::vector<std::string> log;
    struct DragOnly : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
        std::vector<std::string>* log;
        explicit DragOnly(std::vector<std::string>* l) : log(l) {}
        void OnBeginDrag(PointerEventData&) override { log->push_back("List.begin"); }
        void OnDrag(PointerEventData&) override { log->push_back("List.drag"); }
        void OnEndDrag(PointerEventData&) override { log->push_back("List.end"); }
    };
    RectTransform* list = f.Panel("List", 0, 0, 500, 500);
    list->gameObject()->AddComponent<DragOnly>(&log);
    // The item under the pointer handles clicks but no drags, so the press belongs to the item
    // while the drag climbs to the list.
    auto* item = f.Panel("Item", 0, 0, 200, 200, list)->gameObject()->AddComponent<ClickCounter>();
    f.Pointer({50, 50}, true, false);
    // 50 px up from the press, past the default threshold, so this one frame gives both begin and
    // drag.
    f.Pointer({50, 100}, false, false);
    f.Pointer({50, 150}, false, true);
    // The release frame moves the pointer from 100 to 150, yet there is no second drag: it only
    // ends the one running.
    EXPECT_EQ(log, (std::vector<std::string>{"List.begin", "List.drag", "List.end"}));
    // The release is still over the item, but the list took the drag, so the item's press no
    // longer counts as a click. In the test before, one object handled both and kept its click.
    EXPECT_EQ(item->clicks, 0);
}

TEST(EventSystem, EnterAndExitFollowTheHierarchyOfATouch) {
    CanvasFixture f;
    std::vector<std::string> log;
    RectTransform* outer = f.Panel("Outer", 0, 0, 500, 500);
    outer->gameObject()->AddComponent<Recorder>(&log);
    f.Panel("Inner", 0, 0, 100, 100, outer)->gameObject()->AddComponent<Recorder>(&log);
    f.events->SetPixelDragThreshold(100000);
    f.Pointer({50, 50}, true, false);
    // Without an id the question is about the pointer in general; with one, about that pointer.
    // The frames here use id 0, and pointer 3 has sent nothing.
    EXPECT_TRUE(f.events->IsPointerOverGameObject());
    EXPECT_TRUE(f.events->IsPointerOverGameObject(0));
    EXPECT_FALSE(f.events->IsPointerOverGameObject(3));
    f.Pointer({50, 50}, false, true);
    EXPECT_FALSE(f.events->IsPointerOverGameObject());
    // The first and last two entries are cut out because the down, init, up and click entries
    // between them are not under test. Enter runs from the outer object inwards, exit from the
    // inner one outwards.
    const std::vector<std::string> enters(log.begin(), log.begin() + 2);
    EXPECT_EQ(enters, (std::vector<std::string>{"Outer.enter", "Inner.enter"}));
    const std::vector<std::string> exits(log.end() - 2, log.end());
    EXPECT_EQ(exits, (std::vector<std::string>{"Inner.exit", "Outer.exit"}));
}

TEST(EventSystem, SelectionSendsDeselectThenSelectAndRefusesReentry) {
    CanvasFixture f;
    std::vector<std::string> log;
    GameObject* a = f.Panel("A", 0, 0, 10, 10)->gameObject();
    GameObject* b = f.Panel("B", 20, 0, 10, 10)->gameObject();
    a->AddComponent<Recorder>(&log);
    b->AddComponent<Recorder>(&log);

    // The handlers run inside the call, so the log can be read right after it. The old object's
    // deselect comes before the new one's select.
    f.events->SetSelectedGameObject(a);
    f.events->SetSelectedGameObject(a);  // already selected: nothing
    f.events->SetSelectedGameObject(b);
    EXPECT_EQ(log, (std::vector<std::string>{"A.select", "A.deselect", "B.select"}));
    EXPECT_EQ(f.events->currentSelectedGameObject(), b);

    f.events->SendMove({0, -1});
    f.events->SendSubmit();
    // Both go to the selected object, B. The log is read from its end, since the selection entries
    // are still in it.
    EXPECT_EQ(log.back(), "B.submit");
    EXPECT_EQ(log[log.size() - 2], "B.move");

    // A select handler that selects again while the change runs is refused.
    struct Reselect : Behaviour, ISelectHandler {
        GameObject* other = nullptr;
        void OnSelect(BaseEventData& e) override {
            // The flag is up while the select handler runs, and that is what makes the nested call
            // below have no effect.
            EXPECT_TRUE(e.eventSystem->alreadySelecting());
            e.eventSystem->SetSelectedGameObject(other);
        }
    };
    GameObject* c = f.Panel("C", 40, 0, 10, 10)->gameObject();
    c->AddComponent<Reselect>()->other = a;
    f.events->SetSelectedGameObject(c);
    // C stays selected: the handler's request for A is dropped, not carried out once the change is
    // over.
    EXPECT_EQ(f.events->currentSelectedGameObject(), c);
    EXPECT_FALSE(f.events->alreadySelecting());

    // A press on something that cannot be selected clears the selection.
    f.Click({500, 500});
    EXPECT_EQ(f.events->currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, HandlersThatDestroyTheirObjectLeaveTheRestSafe) {
    // The handler named by the case destroys the button (and its label child) at once.
    struct SelfDestroy : Behaviour,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IPointerEnterHandler,
                         IPointerExitHandler {
        std::string when;
        explicit SelfDestroy(std::string w) : when(std::move(w)) {}
        // Compares the text, since one side is a std::string. The component goes with its object
        // while its own handler is still running, so this call stays the last thing each handler
        // does.
        void Maybe(const char* event) {
            if (when == event) DestroyImmediate(gameObject());
        }
        void OnPointerDown(PointerEventData&) override { Maybe("down"); }
        void OnPointerUp(PointerEventData&) override { Maybe("up"); }
        void OnPointerClick(PointerEventData&) override { Maybe("click"); }
        void OnPointerEnter(PointerEventData&) override { Maybe("enter"); }
        void OnPointerExit(PointerEventData&) override { Maybe("exit"); }
    };
    for (const char* when : {"down", "up", "click", "enter", "exit"}) {
        SCOPED_TRACE(when);
        CanvasFixture f;
        RectTransform* button = f.Panel("Button", 0, 0, 100, 100);
        button->gameObject()->AddComponent<SelfDestroy>(when);
        // The label gets the same handler as the button, and it is the one under the pointer. In
        // the "down" case the first press destroys the label alone, and the press of the second
        // click then reaches the button.
        f.Panel("Label", 10, 10, 50, 50, button)->gameObject()->AddComponent<SelfDestroy>(when);
        f.Click({50, 50});
        f.Click({50, 50});
        // The pointer must not keep counting as over an object that is gone. Otherwise the test
        // asks only that both clicks run to their end.
        EXPECT_FALSE(f.events->IsPointerOverGameObject());
    }
}

TEST(EventSystem, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    CanvasFixture f;
    GameObject* camObject = GameObject::Create("Camera");
    // The hit test finds the camera for world canvases by this tag: without it a canvas in the
    // world gets no hits.
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    auto* world = GameObject::Create<RectTransform>("World");
    world->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto* worldRt = static_cast<RectTransform*>(world->transform());
    // On a canvas in the world these are world units, not pixels: a 4 x 4 square, 10 units in
    // front of the camera, which stands at the origin.
    worldRt->SetSizeDelta({4, 4});
    worldRt->SetPosition({0, 0, 10});
    world->AddComponent<Image>();
    auto* clicks = world->AddComponent<ClickCounter>();
    f.Click({540, 960});   // screen centre: straight ahead
    f.Click({1000, 100});  // far off to the side
    EXPECT_EQ(clicks->clicks, 1);
}

TEST(EventSystem, TheTopHitOnTheScreenLeavesTheWorldsCanvasesOut) {
    CanvasFixture f;
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    auto* world = GameObject::Create<RectTransform>("Label");
    world->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto* worldRt = static_cast<RectTransform*>(world->transform());
    worldRt->SetSizeDelta({4, 4});
    worldRt->SetPosition({0, 0, 10});
    world->AddComponent<Image>();
    const glm::vec2 centre(540, 960);
    // Asserted first, so that the miss on the next line can only come from the argument that
    // limits the question to screens, not from a badly placed label.
    ASSERT_TRUE(GraphicRaycaster::RaycastTop(centre).isValid());  // the label, straight ahead
    EXPECT_FALSE(GraphicRaycaster::RaycastTop(centre, true).isValid());
    RectTransform* panel = f.Panel("Popup", 0, 0, 1080, 1920);
    const RaycastResult onScreen = GraphicRaycaster::RaycastTop(centre, true);
    ASSERT_TRUE(onScreen.isValid());
    EXPECT_EQ(onScreen.gameObject.get(), panel->gameObject());
}

TEST(EventSystem, TheTopHitFollowsEveryChangeOfTheTreeBetweenTwoAsks) {
    // The hit test keeps what each subtree holds until the tree changes: after each change below,
    // asked again at the same point, it answers as a walk of everything does.
    CanvasFixture f;
    f.Panel("Back", 0, 0, 500, 500);
    RectTransform* holder = CanvasFixture::Place("Holder", f.root(), 0, 0, 500, 500);
    RectTransform* front = CanvasFixture::Place("Front", holder, 0, 0, 200, 200);
    RectTransform* crowd = CanvasFixture::Place("Crowd", f.root(), 300, 300, 100, 100);
    // Three images that are no targets, on a rect away from the tested point. A later step turns
    // them on and moves the rect over the point in one go.
    for (int i = 0; i < 3; ++i) crowd->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
    auto* other = GameObject::Create<RectTransform>("Other");
    other->AddComponent<Canvas>()->SetSortingOrder(3);
    other->SetActive(false);
    const glm::vec2 point(100, 100);
    // Each question is also put to RaycastAll, so a stale kept answer fails here even when the
    // step's expected name happens to match.
    const auto top = [&] {
        const RaycastResult hit = GraphicRaycaster::RaycastTop(point);
        std::vector<RaycastResult> all;
        GraphicRaycaster::RaycastAll(point, all);
        EXPECT_EQ(hit.graphic.get(), all.empty() ? nullptr : all.front().graphic.get());
        return hit.isValid() ? hit.gameObject->name() : std::string("none");
    };
    // Filled in by steps further down and captured by reference, so that later steps can use what
    // earlier ones made. Leaving out or reordering a step could leave them null.
    Image* image = nullptr;
    Canvas* nested = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* top;
    };
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, "Back"},
        {"an image added below a bare holder", [&] { image = front->gameObject()->AddComponent<Image>(); }, "Front"},
        {"no longer a target", [&] { image->SetRaycastTarget(false); }, "Back"},
        {"a target again", [&] { image->SetRaycastTarget(true); }, "Front"},
        {"the holder hidden", [&] { holder->gameObject()->SetActive(false); }, "Back"},
        {"the holder shown", [&] { holder->gameObject()->SetActive(true); }, "Front"},
        {"the image disabled", [&] { image->SetEnabled(false); }, "Back"},
        {"the image enabled", [&] { image->SetEnabled(true); }, "Front"},
        {"the crowd's images turned targets, over the front",
         [&] {
             // At (0, 0) the 100 x 100 crowd has the point (100, 100) exactly on its corner, and
             // the edge counts as inside. The crowd is a later sibling than the holder, so it
             // beats the front.
             crowd->SetAnchoredPosition({0, 0});
             for (Component* c : crowd->gameObject()->components())
                 if (auto* g = dynamic_cast<Image*>(c)) g->SetRaycastTarget(true);
         },
         "Crowd"},
        {"the crowd moved away",
         [&] {
             crowd->SetAnchoredPosition({300, 300});
         },
         "Front"},
        {"the front moved to a canvas of higher order, still hidden",
         [&] {
             // The front now covers the point on a canvas of order 3, but that canvas's object is
             // inactive, so the back is hit. The next step shows the object without touching the
             // front.
             front->SetParent(other->transform(), false);
             front->SetAnchoredPosition({0, 0});
         },
         "Back"},
        {"that canvas shown", [&] { other->SetActive(true); }, "Front"},
        {"the front destroyed", [&] { DestroyImmediate(front->gameObject()); }, "Back"},
        {"a copy of the crowd placed over the back", [&] { Instantiate(crowd->gameObject(), holder); }, "Back"},
        {"the copy moved over the point",
         [&] {
             // The front has left the holder, so its first child is the copy. The copy was made at
             // (300, 300), clear of the point; at (50, 50) it covers 50 to 150. Its images are
             // targets because the crowd's were when it was copied.
             static_cast<RectTransform*>(holder->GetChild(0))->SetAnchoredPosition({50, 50});
         },
         "Crowd(Clone)"},
        {"a hidden canvas of order 9 nested under everything",
         [&] {
             RectTransform* rect = CanvasFixture::Place("Nested", f.root(), 0, 0, 300, 300);
             // First among its siblings, so its place in the hierarchy would put it under the
             // rest. Once shown, its order of 9 alone brings it to the top.
             rect->SetAsFirstSibling();
             nested = rect->gameObject()->AddComponent<Canvas>();
             nested->SetOverrideSorting(true);
             nested->SetSortingOrder(9);
             rect->gameObject()->AddComponent<Image>();
             rect->gameObject()->SetActive(false);
         },
         "Crowd(Clone)"},
        {"the nested canvas shown", [&] { nested->gameObject()->SetActive(true); }, "Nested"},
        {"the nested canvas off", [&] { nested->SetEnabled(false); }, "Crowd(Clone)"},
        {"the nested canvas on", [&] { nested->SetEnabled(true); }, "Nested"},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(top(), step.top) << step.change;
        // The second question comes with nothing changed in between, so an answer kept by the
        // first must agree with it.
        EXPECT_EQ(top(), step.top) << step.change << ", asked again";
    }
}

TEST(EventSystem, TheSameQuestionAgainSeesEveryChangeOfPlace) {
    // The top hit is kept for the same point (and a screen canvas's top hit for its own points)
    // until a place or setting it reads changes: after each change below, asked again at the point
    // of the step before, it answers as a fresh walk does.
    CanvasFixture f;
    // A covers 0 to 200 and contains the point (100, 100). Its child covers 150 to 200 and does
    // not, until a step moves it.
    RectTransform* a = f.Panel("A", 0, 0, 200, 200);
    RectTransform* inner = f.Panel("Inner", 150, 150, 50, 50, a);
    auto* topObject = GameObject::Create<RectTransform>("Top");
    Canvas* top = topObject->AddComponent<Canvas>();
    top->SetSortingOrder(1);
    // B is not moved itself in the steps: moving this holder by -550 brings B from 600 down to 50,
    // so the kept answer has to notice a change in a parent's place.
    RectTransform* holder = CanvasFixture::Place("Holder", topObject->transform(), 0, 0, 1080, 1920);
    RectTransform* b = f.Panel("B", 600, 0, 200, 200, holder);
    auto* group = b->gameObject()->AddComponent<CanvasGroup>();
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    Camera* camera = camObject->AddComponent<Camera>();
    auto* label = GameObject::Create<RectTransform>("Label");
    label->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    static_cast<RectTransform*>(label->transform())->SetSizeDelta({4, 4});
    label->transform()->SetPosition({0, 0, 10});
    label->AddComponent<Image>();

    // The second point is 410 px right of the screen's centre, just past the label's edge at the
    // camera's initial field of view.
    const glm::vec2 onScreen(100, 100), besideLabel(950, 960);
    const auto ask = [](glm::vec2 point) {
        const RaycastResult hit = GraphicRaycaster::RaycastTop(point);
        std::vector<RaycastResult> all;
        GraphicRaycaster::RaycastAll(point, all);
        EXPECT_EQ(hit.graphic.get(), all.empty() ? nullptr : all.front().graphic.get());
        return hit.isValid() ? hit.gameObject->name() : std::string("none");
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        glm::vec2 point;
        const char* top;
    };
    // A quarter turn about the vertical axis, which takes the label straight ahead out of the
    // camera's view.
    const glm::quat turned = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    const std::vector<Step> steps = {
        {"nothing yet", [] {}, onScreen, "A"},
        {"A moved off the point",
         [&] {
             a->SetAnchoredPosition({300, 300});
         },
         onScreen, "none"},
        {"A moved back",
         [&] {
             a->SetAnchoredPosition({0, 0});
         },
         onScreen, "A"},
        {"A shrunk",
         [&] {
             // A now ends at 50. Its child stays at 150 to 200, being anchored to A's lower-left
             // corner, so nothing is left at the point.
             a->SetSizeDelta({50, 50});
         },
         onScreen, "none"},
        {"A grown",
         [&] {
             a->SetSizeDelta({200, 200});
         },
         onScreen, "A"},
        {"A's inner image moved over the point",
         [&] {
             // The child now covers 50 to 100, with the point on its corner, which again counts as
             // a hit.
             inner->SetAnchoredPosition({50, 50});
         },
         onScreen, "Inner"},
        {"A's inner image moved away",
         [&] {
             inner->SetAnchoredPosition({150, 150});
         },
         onScreen, "A"},
        {"B's holder moved over A",
         [&] {
             holder->SetAnchoredPosition({-550, 0});
         },
         onScreen, "B"},
        {"B's canvas sorted under A's", [&] { top->SetSortingOrder(-1); }, onScreen, "A"},
        {"B's canvas sorted over again", [&] { top->SetSortingOrder(1); }, onScreen, "B"},
        {"B's group stops raycasts", [&] { group->SetBlocksRaycasts(false); }, onScreen, "A"},
        {"B's group lets them through", [&] { group->SetBlocksRaycasts(true); }, onScreen, "B"},
        {"beside the label in the world", [] {}, besideLabel, "none"},
        {"the camera narrowed", [&] { camera->SetFieldOfView(30); }, besideLabel, "Label"},
        {"the camera turned away", [&] { camObject->transform()->SetLocalRotation(turned); }, besideLabel, "none"},
        {"the camera turned back", [&] { camObject->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0)); },
         besideLabel, "Label"},
        {"no main camera", [&] { camObject->SetTag("Untagged"); }, besideLabel, "none"},
        {"the main camera again", [&] { camObject->SetTag("MainCamera"); }, besideLabel, "Label"},
    };
    for (const Step& step : steps) {
        step.apply();
        EXPECT_EQ(ask(step.point), step.top) << step.change;
        EXPECT_EQ(ask(step.point), step.top) << step.change << ", asked again";
    }
}

// An image that counts the hit tests reaching it: a hit test answered from what it kept counts none.
class CountedImage : public Image {
public:
    // Counts the call and leaves the answer to Image, so the hits are those of a plain image. The
    // counter is mutable because the method is const.
    bool Raycast(const glm::vec2& point) const override {
        ++asked;
        return Image::Raycast(point);
    }
    mutable int asked = 0;
};

TEST(EventSystem, AScreenCanvasTopHitIsKeptWhileOnlyTheWorldMovesAndWorkedOutAgainOnAScreenChange) {
    CanvasFixture f;
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    // The screen's back, under everything: every walk of the screen's canvas at the point tests it.
    auto* back = CanvasFixture::Place("Back", f.root(), 0, 0, 1080, 1920)->gameObject()->AddComponent<CountedImage>();
    // Covers 440 to 640 by 860 to 1060, so the screen's centre (540, 960) lies in its middle.
    RectTransform* button = f.Panel("Button", 440, 860, 200, 200);
    // A bar no press can reach, moving on the same screen, and a label in the world right behind
    // the button, over a road object.
    RectTransform* bar = f.Panel("Bar", 0, 1800, 100, 20);
    bar->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* road = GameObject::Create("Road");
    auto* label = GameObject::Create<RectTransform>("Label", road->transform());
    label->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    auto* labelRt = static_cast<RectTransform*>(label->transform());
    labelRt->SetSizeDelta({4, 4});
    labelRt->SetPosition({0, 0, 10});
    label->AddComponent<Image>();
    const glm::vec2 centre(540, 960);
    const auto top = [&](bool screenOnly) {
        const RaycastResult hit = GraphicRaycaster::RaycastTop(centre, screenOnly);
        return hit.isValid() ? hit.gameObject->name() : std::string("none");
    };
    // These two questions fill the kept answers, with the world's canvases and without them,
    // before the first step counts anything.
    ASSERT_EQ(top(false), "Button");
    ASSERT_EQ(top(true), "Button");
    struct Step {
        const char* change;
        std::function<void()> apply;
        const char* top;
        // True where the step changes something on the screen that a press could reach; false for
        // changes in the world and for the bar, which is no raycast target.
        bool walked;  // the screen's canvas was walked again
    };
    GameObject* popup = nullptr;
    CanvasGroup* group = nullptr;
    const std::vector<Step> steps = {
        {"the label moved",
         [&] {
             labelRt->SetPosition({0.5f, 0, 10});
         },
         "Button", false},
        {"the road object moved",
         [&] {
             road->transform()->SetPosition({0, 0.2f, 1});
         },
         "Button", false},
        {"the camera moved",
         [&] {
             camObject->transform()->SetPosition({0, 0.1f, 0});
         },
         "Button", false},
        {"the label hidden", [&] { label->SetActive(false); }, "Button", false},
        {"the road hidden, then shown with its label",
         [&] {
             road->SetActive(false);
             road->SetActive(true);
             label->SetActive(true);
         },
         "Button", false},
        {"a road object made and destroyed", [&] { DestroyImmediate(GameObject::Create("Giant")); }, "Button", false},
        {"a bar no press reaches moved on the screen",
         [&] {
             // The bar lies on the same canvas as the button, so this step shows that not just any
             // movement on a screen throws the kept hit away.
             bar->SetAnchoredPosition({30, 1800});
         },
         "Button", false},
        {"a popup shown over the button", [&] { popup = f.Panel("Popup", 0, 0, 1080, 1920)->gameObject(); }, "Popup",
         true},
        {"the popup hidden", [&] { popup->SetActive(false); }, "Button", true},
        {"the button moved off the point",
         [&] {
             // Moved to 700 to 900, the button no longer contains x = 540, and the back is all
             // that is left at the point.
             button->SetAnchoredPosition({700, 860});
         },
         "Back", true},
        {"the button moved back",
         [&] {
             button->SetAnchoredPosition({440, 860});
         },
         "Button", true},
        {"a group on the button stops presses",
         [&] {
             group = button->gameObject()->AddComponent<CanvasGroup>();
             group->SetBlocksRaycasts(false);
         },
         "Back", true},
        {"the group lets them through", [&] { group->SetBlocksRaycasts(true); }, "Button", true},
        {"the label moved again",
         [&] {
             labelRt->SetPosition({0, 0, 10});
         },
         "Button", false},
    };
    for (const Step& step : steps) {
        step.apply();
        // Read after the change and before the questions. The count then covers the three
        // questions below together, so an unwalked step shows that neither form of the question
        // walked the screen again.
        const int before = back->asked;
        // Through the world's canvases (the label is behind the button) and without them.
        EXPECT_EQ(top(false), step.top) << step.change;
        EXPECT_EQ(top(true), step.top) << step.change << ", on the screens alone";
        EXPECT_EQ(top(false), step.top) << step.change << ", asked again";
        if (step.walked) {
            EXPECT_GT(back->asked, before) << step.change;
        } else {
            EXPECT_EQ(back->asked, before) << step.change;
        }
        std::vector<RaycastResult> all;
        // Comes after the count is checked, because walking everything tests the back as well and
        // would raise it.
        GraphicRaycaster::RaycastAll(centre, all);
        ASSERT_FALSE(all.empty()) << step.change;
        EXPECT_EQ(all.front().gameObject->name(), step.top) << step.change << ", walking everything";
    }
}

TEST(EventSystem, AScreenTakesThePressOverTheWorldsCanvasesBehindIt) {
    // The window draws the world's canvases under every screen, whatever their sorting order or
    // the order they were made in: a press on a button goes to the button.
    for (const int worldOrder : {0, 50}) {
        SCOPED_TRACE(worldOrder);
        CanvasFixture f;
        GameObject* camObject = GameObject::Create("Camera");
        camObject->SetTag("MainCamera");
        camObject->AddComponent<Camera>();
        RectTransform* button = f.Panel("Button", 440, 860, 200, 200);
        auto* pressed = button->gameObject()->AddComponent<ClickCounter>();
        auto* world = GameObject::Create<RectTransform>("FillBar");
        auto* canvas = world->AddComponent<Canvas>();
        canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->SetSortingOrder(worldOrder);
        auto* worldRt = static_cast<RectTransform*>(world->transform());
        worldRt->SetSizeDelta({4, 4});
        worldRt->SetPosition({0, 0, 10});
        world->AddComponent<Image>();
        auto* stolen = world->AddComponent<ClickCounter>();
        const glm::vec2 centre(540, 960);
        EXPECT_EQ(GraphicRaycaster::RaycastTop(centre).gameObject.get(), button->gameObject());
        std::vector<RaycastResult> all;
        GraphicRaycaster::RaycastAll(centre, all);
        // The world's canvas is still reported, as the second hit: it is outranked, not left out,
        // and the click goes to the first alone.
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].gameObject.get(), button->gameObject());
        EXPECT_EQ(all[1].gameObject.get(), world);
        f.Click(centre);
        EXPECT_EQ(pressed->clicks, 1);
        EXPECT_EQ(stolen->clicks, 0);
    }
}

TEST(EventSystem, ACanvasLeftInAnInactiveTemplateIsHitOnceItsObjectIsShown) {
    // The hit test passes over canvases found on inactive objects until their object is active
    // again, however it becomes so: its own switch, a parent's, or a move under an active parent.
    CanvasFixture f;
    const glm::vec2 centre(540, 960);
    GameObject* holder = GameObject::Create("Templates");
    holder->SetActive(false);
    const auto popup = [&](const std::string& name, Transform* parent) {
        GameObject* go = GameObject::Create<RectTransform>(name, parent);
        go->AddComponent<Canvas>()->SetSortingOrder(10);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Screen-sized and centred on the point asked about, so each popup is hit there whenever
        // it is active.
        rt->SetSizeDelta({1080, 1920});
        rt->SetPosition({540, 960, 0});
        go->AddComponent<Image>();
        return go;
    };
    GameObject* first = popup("First", holder->transform());
    GameObject* second = popup("Second", holder->transform());
    // The second popup is now off twice, by its own switch and by its parent's. Showing the parent
    // below therefore brings up the first one only.
    second->SetActive(false);
    EXPECT_FALSE(GraphicRaycaster::RaycastTop(centre).isValid());
    holder->SetActive(true);
    EXPECT_EQ(GraphicRaycaster::RaycastTop(centre).gameObject.get(), first);
    first->SetActive(false);
    second->SetActive(true);
    EXPECT_EQ(GraphicRaycaster::RaycastTop(centre).gameObject.get(), second);
    second->SetActive(false);
    holder->SetActive(false);
    // Its own switch is on again, but the parent is off, so nothing may be hit. The move to the
    // top level on the line after the check is then what makes it active, with no switch touched.
    first->SetActive(true);
    EXPECT_FALSE(GraphicRaycaster::RaycastTop(centre).isValid());
    first->transform()->SetParent(nullptr);
    EXPECT_EQ(GraphicRaycaster::RaycastTop(centre).gameObject.get(), first);
    // The second popup is still inactive and is not counted.
    EXPECT_EQ(Canvas::allRootCanvases().size(), 2u);  // the fixture's and First
}

// The shown roots kept between hit tests are those a fresh look finds, through world objects
// coming and going with their labels, a canvas nested in a label, and canvases made, moved under
// another or destroyed; the hit test ranks by them.
TEST(EventSystem, TheShownRootCanvasesKeptAreThoseFoundAfreshThroughEveryChange) {
    CanvasFixture f;
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    const auto label = [](const std::string& name, Transform* parent) {
        auto* go = GameObject::Create<RectTransform>(name, parent);
        go->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({4, 4});
        rt->SetPosition({0, 0, 10});
        go->AddComponent<Image>();
        return go;
    };
    GameObject* road = GameObject::Create("Road");
    GameObject* first = label("First", road->transform());
    GameObject* other = GameObject::Create("Other");
    GameObject* second = label("Second", other->transform());
    // Nested in another canvas, so it is no root: hiding and showing it must not change the list.
    GameObject* inner = label("Inner", second->transform());
    GameObject* popup = nullptr;
    // The steps share one tree and run in order. The objects they destroy are not used by any step
    // after that.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a road hidden", [&] { road->SetActive(false); }},
        {"shown again", [&] { road->SetActive(true); }},
        {"a label hidden", [&] { first->SetActive(false); }},
        {"another road made with a label", [&] { label("Third", GameObject::Create("Third road")->transform()); }},
        {"the label shown again", [&] { first->SetActive(true); }},
        {"a nested canvas hidden", [&] { inner->SetActive(false); }},
        {"and shown", [&] { inner->SetActive(true); }},
        {"a label's road moved under another", [&] { other->transform()->SetParent(road->transform()); }},
        {"a label moved under another label", [&] { second->transform()->SetParent(first->transform()); }},
        {"and out again", [&] { second->transform()->SetParent(other->transform()); }},
        {"a screen canvas made",
         [&] {
             popup = GameObject::Create<RectTransform>("Popup");
             popup->AddComponent<Canvas>();
         }},
        {"the screen canvas disabled", [&] { popup->GetComponent<Canvas>()->SetEnabled(false); }},
        {"the screen canvas destroyed", [&] { DestroyImmediate(popup); }},
        {"a road destroyed with its labels", [&] { DestroyImmediate(other); }},
    };
    for (const auto& [change, apply] : steps) {
        apply();
        // Asked once through a hit test and once alone, with nothing changed in between.
        GraphicRaycaster::RaycastTop({540, 960});
        std::uint64_t found = 0, again = 0;
        const std::vector<Canvas*> kept = GraphicRaycaster::ShownRootCanvases(&found);
        // Comparing the vectors compares their order too. The list is held as a copy, so the
        // second call below cannot alter what it is compared with.
        EXPECT_EQ(kept, Canvas::allRootCanvases()) << change;
        EXPECT_EQ(GraphicRaycaster::ShownRootCanvases(&again), kept) << change << ", asked again";
        // The number handed out changes when the list is found anew. An equal number shows that
        // the second call returned the kept list and did not just build an equal one.
        EXPECT_EQ(again, found) << change << ": nothing changed, nothing found again";
    }
}
