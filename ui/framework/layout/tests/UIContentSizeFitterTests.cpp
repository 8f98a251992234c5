/*
 * Checks how a fitter turns the sizes reported by a LayoutElement on the same rect into that
 * rect's own size. Each test builds a fresh FitterFixture, changes a fit mode, a reported size or
 * the enabled state, and steps the harness, which carries out queued rebuilds. Results are read
 * from the rect, from the fitter's tracker of driven properties and from the length of the rebuild
 * queue.
 */
#include "ui/framework/layout/UIContentSizeFitter.h"

#include "ui/framework/layout/UILayoutGroupVertical.h"
#include "ui/framework/layout/tests/LayoutFixture.h"

using namespace layout_test;
using Vexa::Core::UI::Components::Layout::UIContentSizeFitter;
using FitMode = UIContentSizeFitter::FitMode;

namespace {

struct FitterFixture : LayoutFixture {
    // Initialisers run in declaration order after the base constructor, so the canvas exists
    // before Panel uses it, and rect before components are added to it.
    RectTransform* rect = Panel(200, 50);
    LayoutElement* element = rect->gameObject()->AddComponent<LayoutElement>();
    UIContentSizeFitter* fitter = rect->gameObject()->AddComponent<UIContentSizeFitter>();

    FitterFixture() {
        // Four different values, none equal to the 200 x 50 start size, so a resulting size tells
        // which source it came from.
        element->SetMinWidth(30);
        element->SetPreferredWidth(120);
        element->SetMinHeight(20);
        element->SetPreferredHeight(40);
    }
};

}  // namespace

TEST(UIContentSizeFitter, SizesEachAxisByItsMode) {
    struct Case {
        FitMode horizontal, vertical;
        glm::vec2 size;
    };
    const Case cases[] = {
        {FitMode::Unconstrained, FitMode::Unconstrained, {200, 50}},
        {FitMode::MinSize, FitMode::Unconstrained, {30, 50}},
        {FitMode::PreferredSize, FitMode::MinSize, {120, 20}},
        {FitMode::Unconstrained, FitMode::PreferredSize, {200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        FitterFixture f;
        f.fitter->SetHorizontalFit(c.horizontal);
        f.fitter->SetVerticalFit(c.vertical);
        f.harness.Step();
        EXPECT_EQ(f.rect->rect().size(), c.size);
        using engine::DrivenTransformProperties;
        // The width counts as driven only while a horizontal mode sets it.
        EXPECT_EQ(engine::HasAny(f.fitter->tracker().DrivenOn(f.rect), DrivenTransformProperties::SizeDeltaX),
                  c.horizontal != FitMode::Unconstrained);
    }
}

TEST(UIContentSizeFitter, FollowsThePreferredHeightAtTheNextPass) {
    FitterFixture f;
    f.fitter->SetVerticalFit(FitMode::PreferredSize);
    f.harness.Step();
    EXPECT_FLOAT_EQ(f.rect->rect().height, 40);
    f.element->SetPreferredHeight(80);
    f.harness.Step();
    EXPECT_FLOAT_EQ(f.rect->rect().height, 80);
    EXPECT_FLOAT_EQ(f.rect->rect().width, 200);
}

TEST(UIContentSizeFitter, OnlyAChangedValueOnAnActiveFitterAsksForARebuild) {
    FitterFixture f;
    // Drains the rebuilds queued by the setup, so the counts below come from the setters alone.
    f.harness.Step();
    f.fitter->SetHorizontalFit(FitMode::Unconstrained);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);
    f.fitter->SetHorizontalFit(FitMode::PreferredSize);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 1);

    f.harness.Step();
    f.fitter->SetEnabled(false);
    // Drains anything that disabling queued, so the zero below speaks for the setter: it stores
    // the value but queues nothing.
    f.harness.Step();
    f.fitter->SetVerticalFit(FitMode::MinSize);
    EXPECT_EQ(f.fitter->verticalFit(), FitMode::MinSize);
    EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), 0);
}

TEST(UIContentSizeFitter, DisablingMarksItsRectUnlessTheFlagIsCleared) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        FitterFixture f;
        // Scroll content: a column that the fitter sizes, so something lays the rect out.
        f.rect->gameObject()->AddComponent<Vexa::Core::UI::Components::Layout::Group::UILayoutGroupVertical>();
        f.harness.Step();
        f.fitter->LayoutBuildSettings.OnDisable = flag;
        f.fitter->SetEnabled(false);
        EXPECT_EQ(engine::LayoutRebuilder::queuedCount(), flag ? 1 : 0);
        // The driven properties are released with either flag; only the rebuild request depends on
        // it.
        EXPECT_EQ(f.fitter->tracker().count(), 0u);
    }
}
