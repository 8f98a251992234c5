/*
 * Drives graphics, images, canvas groups and a scroll view on a live canvas and reads the outcome
 * back through their getters. Each test builds its own CanvasFixture, so nothing carries over from
 * one test to the next. Fades advance by stepping the harness in slices of 0.05 s, and drags are
 * fed in as a press, some moves and a release.
 */
#include "platform/canvas/Graphic.h"

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/tests/CanvasFixture.h"

using namespace engine;
using namespace canvas_test;

TEST(Graphic, CrossFadeReachesItsTargetOverTheDuration) {
    CanvasFixture f;
    auto* img = f.Panel("I", 0, 0, 10, 10)->GetComponent<Image>();
    img->CrossFadeAlpha(0.f, 0.5f, false);
    f.harness.StepSeconds(0.25f, 0.05f);
    // Half of the 0.5 s has passed, so alpha is near 0.5. One 0.05 s step is worth 0.1 of alpha,
    // and the tolerance allows for a fade that is one step ahead or behind.
    EXPECT_NEAR(img->crossFadeColor().a, 0.5f, 0.11f);
    f.harness.StepSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(img->crossFadeColor().a, 0.f);
    img->CrossFadeColor({0.2f, 0.4f, 0.6f, 1.f}, 0, true, false);  // rgb only, at once
    // The alpha of 1 in the target is left out, so the 0 reached by the earlier fade stays.
    EXPECT_EQ(img->crossFadeColor(), glm::vec4(0.2f, 0.4f, 0.6f, 0.f));

    // Shown colour combines colour, cross-fade and the groups' alpha.
    img->CrossFadeColor(glm::vec4(1), 0, true, true);
    img->SetColor({1, 1, 1, 0.5f});
    f.canvasObject->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // 0.5 from the colour x 1 from the fade x 0.5 from the group. Without the reset to white
    // above, the faded alpha of 0 would hide the other two factors.
    EXPECT_FLOAT_EQ(img->shownColor().a, 0.25f);
}

// Idle graphics leave the Update pass; a cross-fade started later, from another behaviour's
// Update or from outside the loop, still runs to its end, also on a graphic turned off and on.
TEST(Graphic, ACrossFadeStartedAfterIdleFramesStillRuns) {
    CanvasFixture f;
    auto* img = f.Panel("I", 0, 0, 10, 10)->GetComponent<Image>();
    f.harness.StepSeconds(0.2f, 0.05f);  // idle frames
    img->CrossFadeAlpha(0.f, 0.2f, false);
    f.harness.StepSeconds(0.1f, 0.05f);
    // A 0.05 s step is a quarter of this fade, hence the wider tolerance of one step.
    EXPECT_NEAR(img->crossFadeColor().a, 0.5f, 0.26f);
    f.harness.StepSeconds(0.3f, 0.05f);
    EXPECT_FLOAT_EQ(img->crossFadeColor().a, 0.f);

    img->gameObject()->SetActive(false);
    img->gameObject()->SetActive(true);
    // Idle frames again after the reactivation, so the next fade also starts on a graphic that has
    // had nothing to do.
    f.harness.StepSeconds(0.2f, 0.05f);
    img->CrossFadeAlpha(1.f, 0.2f, true);
    f.harness.StepSeconds(0.4f, 0.05f);
    EXPECT_FLOAT_EQ(img->crossFadeColor().a, 1.f);
}

TEST(Image, FillValuesAreKeptInRange) {
    CanvasFixture f;
    auto* img = f.Panel("I", 0, 0, 10, 10)->GetComponent<Image>();
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.f);
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.f);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(int(Image::OriginHorizontal::Right));
    EXPECT_EQ(img->fillOrigin(), 1);
    // The fill method decides which origins are valid, so it is set first. Under Horizontal the
    // origin still reads 1 after this call.
    img->SetFillOrigin(3);  // radial origins only
    EXPECT_EQ(img->fillOrigin(), 1);

    Sprite sprite{"s", Rect(0, 0, 64, 32), glm::vec4(4, 4, 8, 8)};
    img->SetSprite(&sprite);
    EXPECT_FLOAT_EQ(img->preferredWidth(), 64);
    img->SetType(Image::Type::Sliced);
    // A sliced image asks for its borders alone, 4 + 8 = 12 on both axes, where the filled type
    // above asked for the sprite's full 64.
    EXPECT_FLOAT_EQ(img->preferredWidth(), 12);
    EXPECT_FLOAT_EQ(img->preferredHeight(), 12);
    Sprite other{"o", Rect(0, 0, 10, 10)};
    img->SetOverrideSprite(&other);
    EXPECT_EQ(img->activeSprite(), &other);
}

TEST(CanvasGroup, FlagsCombineDownToAGroupThatIgnoresItsParents) {
    CanvasFixture f;
    RectTransform* outer = f.Panel("Outer", 0, 0, 10, 10);
    RectTransform* inner = f.Panel("Inner", 0, 0, 10, 10, outer);
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->SetInteractable(false);
    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    // The inner group allows interaction itself; one group above that refuses is enough. Alphas
    // multiply instead: 0.5 x 0.5 = 0.25.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(inner->gameObject()), 0.25f);
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->gameObject()));
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(inner->gameObject()), 0.5f);
}

TEST(ScrollRect, NormalizedPositionsAndDraggingStayInsideTheRange) {
    CanvasFixture f;
    RectTransform* view = f.Panel("View", 100, 100, 400, 400);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // 1400 of content in a view of 400 leaves 1000 to scroll, so normalized 0 to 1 maps to an
    // anchored y of 0 to -1000.
    RectTransform* content = CanvasFixture::Place("Content", view, 0, 0, 400, 1400);
    content->gameObject()->AddComponent<Image>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);  // content bottom at the view bottom
    scroll->SetVerticalNormalizedPosition(1.f);
    EXPECT_NEAR(content->anchoredPosition().y, -1000, 1e-3f);  // top of the content at the top of the view
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, -500, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);

    // Drag down by 800 px: the content stops with its top at the view's top.
    f.Pointer({300, 300}, true, false);
    // The content stands at -500 here, and the drag asks for more than the 500 that are left.
    f.Pointer({300, 200}, false, false);
    f.Pointer({300, -500}, false, false);
    f.Pointer({300, -500}, false, true);
    EXPECT_NEAR(content->anchoredPosition().y, -1000, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-5f);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.f));

    // Unrestricted movement follows the finger past the end; horizontal stays locked.
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    f.Pointer({300, 300}, true, false);
    f.Pointer({300, 200}, false, false);
    // The move to y 200 begins the drag and does not shift the content. Just the 100 px from 200
    // to 100 count, taking it from -1000 to -1100.
    f.Pointer({500, 100}, false, false);
    f.Pointer({500, 100}, false, true);
    EXPECT_NEAR(content->anchoredPosition().y, -1100, 1e-3f);  // from where the drag began
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}
