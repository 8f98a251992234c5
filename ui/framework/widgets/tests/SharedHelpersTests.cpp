/*
 * Tests three independent helpers: the vertex colours of a horizontal gradient, the limits on
 * analytics values, and the scroll offset that brings an item to a marker. Each test builds its
 * own objects, and some checks depend on the values left by the steps before them.
 */
#include <glm/glm.hpp>

#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollRect.h"
#include "game/testing/UIFixture.h"
#include "ui/framework/widgets/AnalyticParams.h"
#include "ui/framework/widgets/ScrollHelper.h"
#include "ui/framework/widgets/UIGradientHorizontal.h"

namespace ui_test {
namespace {

using Vexa::Game::Data::Local::Analytic::AnalyticParams;
using Vexa::Game::UI::Shared::ScrollHelper;
using Vexa::Game::UI::Shared::UIGradientHorizontal;

class SharedHelpersTest : public UIFixture {};

TEST_F(SharedHelpersTest, GradientRunsFromLeftColourToTheFilledColour) {
    auto* go = engine::GameObject::Create<engine::RectTransform>("Gradient");
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({200, 50});
    auto* g = go->AddComponent<UIGradientHorizontal>();
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        float fill;
        glm::vec4 right;
    };
    // The right edge is the mix of both colours at the fill amount: 0 stays red, 0.5 gives {0.5,
    // 0, 0.5, 1}, and 1.7 counts as 1 and gives full blue.
    for (const Case& c : {Case{0.f, red}, Case{0.5f, {0.5f, 0, 0.5f, 1}}, Case{1.7f, blue}}) {
        g->SetColorsAndFill(red, blue, c.fill);
        const auto& mesh = g->mesh();
        ASSERT_EQ(mesh.vertices.size(), 4u);
        // Vertices 0 and 3 form the left edge, which keeps its colour at every fill; 1 and 2 form
        // the right edge.
        EXPECT_EQ(mesh.vertices[0].color, red);
        EXPECT_EQ(mesh.vertices[3].color, red);
        EXPECT_EQ(mesh.vertices[1].color, c.right) << c.fill;
        EXPECT_EQ(mesh.vertices[2].color, c.right) << c.fill;
        EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    }
    EXPECT_EQ(g->FillAmount(), 1.f);
    // The last case left red, blue and a fill of 1, so both calls repeat values already held.
    g->SetFillAmount(1.f);
    g->SetColors(red, blue);
    EXPECT_FALSE(g->verticesDirty()) << "unchanged values do not redraw";

    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({0.005f, 50});
    // Marked dirty by hand so that the next read builds the mesh for the new width of 0.005.
    g->SetVerticesDirty();
    EXPECT_TRUE(g->mesh().vertices.empty()) << "a rect thinner than 0.01 draws nothing";
}

TEST_F(SharedHelpersTest, AnalyticParamsKeepFourValuesOfEachKind) {
    AnalyticParams p = AnalyticParams::New();
    // Five of each kind are offered against a limit of four, so "i4" and "s4" are refused; the
    // refused string causes the log line checked at the end.
    for (int i = 0; i < 5; ++i) p.Set("i" + std::to_string(i), i).Set("s" + std::to_string(i), "v");
    // The map already holds i0 to i3 here, so the 9 is dropped and 0 stays. The bool is stored
    // among the ints as 1 and still gets in, which makes five entries.
    p.Set("i0", 9).Set("flag", true).Set("ratio", 0.5).CustomString("extra");
    EXPECT_EQ(p.IntVals.size(), 5u) << "four ints and the bool";
    EXPECT_EQ(p.IntVals.at("i0"), 0) << "a full map refuses even a known key";
    EXPECT_EQ(p.IntVals.at("flag"), 1);
    EXPECT_EQ(p.StringVals.size(), 4u);
    EXPECT_EQ(p.DoubleVals.at("ratio"), 0.5);
    EXPECT_EQ(p.CustomData, "extra");
    EXPECT_TRUE(log.HasLine("[Analytic Params] You cannot set more than 4 string values for event parameters."));
}

TEST_F(SharedHelpersTest, ScrollHelperPutsTheTargetOnTheMarker) {
    auto* view = engine::GameObject::Create<engine::RectTransform>("View");
    // Kept inactive until the content, marker and player are assigned, so that the helper finds
    // them when the view is activated.
    view->SetActive(false);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Content", view->transform())->transform());
    scroll->SetContent(content);
    auto* target = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Item", content)->transform());
    target->SetAnchoredPosition({0, -300});
    auto* marker = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("Marker", view->transform())->transform());
    marker->SetAnchoredPosition({0, -100});
    auto* helper = view->AddComponent<ScrollHelper>();
    helper->scrollTargetReference = marker;
    helper->animationPlayer = Player(view->transform(), 0.2f);
    view->SetActive(true);
    EXPECT_FALSE(scroll->enabled()) << "frozen until the panel's show completes";

    helper->ScrollToTargetObject(target);
    // The content moves by the marker's position less the item's: -100 - (-300) = 200. The item
    // then sits on the marker, so a second call has a distance of 0 to cover.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.f);
    helper->ScrollToTargetObject(target);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.f) << "already on the marker";
    helper->animationPlayer->PlayAnimation();
    // 0.4 s outlasts the 0.2 s show, whose completion turns scrolling back on.
    h.StepSeconds(0.4f, 0.1f);
    EXPECT_TRUE(scroll->enabled());

    // The scroll rect and content are both assigned by now, so the null target alone causes this
    // message.
    helper->ScrollToTargetObject(nullptr);
    EXPECT_TRUE(log.HasLine("Scroll Rect, Content, or Target Object is not assigned!"));
}

}  // namespace
}  // namespace ui_test
