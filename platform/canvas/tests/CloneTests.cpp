/*
 * Builds a card template with a filled image, a canvas group, a layout element, a rich text label
 * and a scroll list, instantiates it under the same canvas and reads the copy back. Values must
 * arrive unchanged, while a reference to an object inside the template must point at the matching
 * object inside the copy. The log is watched during the copy, so a component reported as having no
 * Clone fails the test even if nothing else reads it.
 */
#include <string>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/LayoutElement.h"
#include "platform/canvas/ScrollRect.h"
#include "platform/canvas/Sprite.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/tests/CanvasFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Instantiate.h"

using namespace engine;
using namespace canvas_test;

namespace {

// Shared by address: the copy must show this very sprite. Its 64 x 32 rect is also where the
// expected preferred width of 64 comes from.
Sprite g_icon{"icon", Rect{0, 0, 64, 32}};

// A card template as a screen builds one: a background image, an icon, a label and a list.
GameObject* BuildCardTemplate(CanvasFixture& f) {
    RectTransform* card = f.Panel("Card", 0, 0, 300, 400);
    auto* background = card->gameObject()->GetComponent<Image>();
    background->SetSprite(&g_icon);
    background->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    background->SetType(Image::Type::Filled);
    background->SetFillAmount(0.25f);
    background->SetRaycastTarget(false);
    auto* group = card->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetInteractable(false);
    auto* element = card->gameObject()->AddComponent<LayoutElement>();
    element->SetPreferredWidth(300);
    element->SetLayoutPriority(3);

    RectTransform* label = f.Place("Label", card, 0, 0, 300, 50);
    auto* text = label->gameObject()->AddComponent<Text>();
    // The markup is not part of the shown text: parsing leaves "12 water", and the limit of 4
    // visible characters below counts in that, giving "12 w".
    text->SetText("<color=#FF0000>12</color> water");
    text->SetFontSize(48);
    text->SetColor({1, 1, 0, 1});
    text->SetAlignment(TextAlignment::MiddleCenter);
    text->SetMaxVisibleCharacters(4);

    RectTransform* list = f.Place("List", card, 0, 50, 300, 300);
    RectTransform* content = f.Place("Content", list, 0, 0, 300, 900);
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();
    // A reference from one object of the template to another, the case where copying the bare
    // pointer would leave the copy scrolling the template.
    scroll->SetContent(content);
    return card->gameObject();
}

}  // namespace

TEST(CanvasClone, AnInstantiatedTemplateKeepsItsImagesTextsAndReferences) {
    CanvasFixture f;
    std::vector<std::string> dropped;
    // Subscribed before the copy is made and unsubscribed right after it, because the handler
    // writes to a local vector.
    const auto id = Debug::logMessageReceived().Subscribe([&](const std::string& m, const std::string&, LogType) {
        if (m.find("has no Clone") != std::string::npos) dropped.push_back(m);
    });
    GameObject* original = BuildCardTemplate(f);
    GameObject* copy = Instantiate(original, f.root());
    Debug::logMessageReceived().Unsubscribe(id);
    ASSERT_NE(copy, nullptr);
    // The streamed message is evaluated only on failure, when the vector has a first element.
    EXPECT_TRUE(dropped.empty()) << dropped.front();

    auto* image = copy->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), &g_icon);
    EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_FALSE(image->raycastTarget());
    // The image's own width, from the sprite: neither the card's 300 nor the layout element's 300.
    EXPECT_FLOAT_EQ(image->preferredWidth(), 64.f);
    EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(copy));
    EXPECT_FLOAT_EQ(copy->GetComponent<LayoutElement>()->preferredWidth(), 300.f);
    EXPECT_EQ(copy->GetComponent<LayoutElement>()->layoutPriority(), 3);

    Transform* label = copy->transform()->Find("Label");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parsedText(), "12 water");
    // The tag's red wins over the label's yellow for the first run; the yellow is still kept as
    // the base colour, checked below.
    EXPECT_EQ(text->GetColorRuns().front().color, glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(text->fontSize(), 48.f);
    EXPECT_EQ(text->color(), glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(text->alignment(), TextAlignment::MiddleCenter);
    EXPECT_EQ(text->visibleText(), "12 w");

    // The list scrolls the copy's own content, not the template's.
    auto* scroll = copy->transform()->Find("List")->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->content(), nullptr);
    EXPECT_EQ(scroll->content()->transform()->parent(), scroll->transform());

    // Changing the copy leaves the template as it was.
    text->SetText("0");
    EXPECT_EQ(original->transform()->Find("Label")->GetComponent<Text>()->text(), "<color=#FF0000>12</color> water");
}
