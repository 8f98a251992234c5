// The element kinds that exist for authoring (labels, frames, toasts, the plain element and
// label) and the other element kinds a template may hold, copied by Instantiate the way a pool or
// a screen copies a template: the copy holds the kind itself with the element's values, and its
// references read the copy's own parts.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/testing/CopyCheck.h"
#include "platform/engine/testing/Harness.h"
#include "platform/engine/testing/LogCapture.h"
#include "ui/flow/screens/UILabelLevel.h"
#include "ui/flow/upgrades/UIFrameStickman.h"
#include "platform/canvas/RectTransform.h"
#include "ui/framework/EraAnimHelper.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"
#include "ui/framework/ProfilerRenderStatsLabel.h"
#include "ui/framework/UIChanceMeter.h"
#include "ui/framework/UIElementKinds.h"
#include "ui/framework/UIResourceBar.h"
#include "ui/framework/UIResourceRegenerationBar.h"
#include "ui/framework/UISafeArea.h"
#include "ui/framework/UITargetFollower.h"
#include "ui/framework/UISliderGroup.h"
#include "ui/framework/UIToggle.h"
#include "ui/framework/UIToggleGroup.h"
#include "ui/framework/widgets/ScrollHelper.h"
#include "ui/framework/widgets/UIElementBasic.h"
#include "ui/framework/widgets/UIGradientHorizontal.h"
#include "ui/framework/widgets/UIPagination.h"
#include "ui/framework/widgets/UIPaginationButton.h"

namespace ui_test {
namespace {

namespace Components = Vexa::UI::Core::Components;
using Components::Element::UIElement;

// Pairs a name for failure traces with a function that adds one kind. The function returns the
// UIElement base, so a single loop can set and read the shared fields whatever the concrete kind
// is.
struct Kind {
    const char* name;
    std::function<UIElement*(engine::GameObject*)> add;
};

// T must derive from UIElement, or the lambda's stated return type does not compile. The name is
// kept as a bare pointer, so pass a literal or text that outlives the Kind.
template <typename T>
Kind KindOf(const char* name) {
    return {name, [](engine::GameObject* go) -> UIElement* { return go->AddComponent<T>(); }};
}

TEST(UIElementCopy, EveryElementKindIsCopiedWithTheElementsValues) {
    engine::testing::Harness h;
    const std::vector<Kind> kinds = {
        KindOf<Components::Label::UILabel>("UILabel"),
        KindOf<Components::Frame::UIFrame>("UIFrame"),
        KindOf<Components::Toast::UIToast>("UIToast"),
        KindOf<Components::Alert::UIAlert>("UIAlert"),
        KindOf<Vexa::Game::UI::UIElementBasic>("UIElementBasic"),
        KindOf<Vexa::Game::UI::Shared::UILabelBasic>("UILabelBasic"),
        KindOf<Vexa::Game::UI::Labels::UILabelLevel>("UILabelLevel"),
        KindOf<Vexa::Game::UI::Frames::UIFrameStickman>("UIFrameStickman"),
        KindOf<Vexa::Game::UI::UIChanceMeter>("UIChanceMeter"),
        KindOf<Components::UISliderGroup>("UISliderGroup"),
        KindOf<Components::UIToggleGroup>("UIToggleGroup"),
        KindOf<Components::UIToggle>("UIToggle"),
        KindOf<Components::ResourceBar::UIResourceBar>("UIResourceBar"),
        KindOf<Components::ResourceBar::UIResourceRegenerationBar>("UIResourceRegenerationBar"),
        KindOf<Components::Pagination::UIPagination>("UIPagination"),
        KindOf<Components::Pagination::UIPaginationButton>("UIPaginationButton"),
        KindOf<Components::Pagination::UIPaginationButtonState>("UIPaginationButtonState"),
    };
    // Templates and their copies sit under an inactive holder, as a pool keeps them.
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    // Switched off before the loop, so every template and copy is made under an inactive parent.
    // Turning ShowOnEnable and HideOnDisable on below should then not set off a show or hide that
    // alters the values being compared.
    holder->SetActive(false);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        engine::GameObject* original = engine::GameObject::Create(kind.name, holder->transform());
        // A child of the template, so Container becomes a reference into the template's own
        // hierarchy, the sort of reference a copy has to redirect to its own child.
        engine::GameObject* content = engine::GameObject::Create("Content", original->transform());
        UIElement* element = kind.add(original);
        ASSERT_NE(element, nullptr);
        // These values are set after the component is added and read back from the copy at the end
        // of the loop. A new field on UIElement that templates rely on needs a line in both
        // places.
        element->VisibilityState = UIElement::eVisibility::Shown;
        element->ShowOnEnable = true;
        element->HideOnDisable = true;
        element->feedbacksActive = false;
        element->Container = content;

        // A new capture for each kind, opened once the template is built, so the check for a
        // missing Clone concerns this kind's copying.
        engine::testing::LogCapture log;
        engine::GameObject* copy = engine::Instantiate(original, holder->transform());
        // A failed ASSERT leaves the whole test, so the lines below can dereference the pointer,
        // but the remaining kinds are then not tried. The EXPECT checks record a failure and carry
        // on.
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(log.Contains("has no Clone"));
        const std::vector<std::string> differences = engine::testing::CopyDifferences(original, copy);
        // Joined into one string so that a single failure prints every difference, one to a line.
        std::string all;
        for (const std::string& d : differences) all += d + "\n";
        EXPECT_TRUE(differences.empty()) << all;
        // The lookup goes through the base class, so it would also find a copy that had been cut
        // down to a plain UIElement. That is why the typeid check follows.
        const auto* copied = copy->GetComponent<UIElement>();
        ASSERT_NE(copied, nullptr) << "left out of the copy";
        // Both pointers are dereferenced, so typeid gives the kind of the object itself and not
        // the declared UIElement. A UIToast copied as a UIElement fails here.
        EXPECT_EQ(typeid(*copied), typeid(*element)) << "copied as another kind";
        EXPECT_EQ(copied->VisibilityState, UIElement::eVisibility::Shown);
        EXPECT_TRUE(copied->ShowOnEnable);
        EXPECT_TRUE(copied->HideOnDisable);
        EXPECT_FALSE(copied->feedbacksActive);
        ASSERT_NE(copied->Container.get(), nullptr);
        // Had the copy kept the template's reference, Container would still be the first Content,
        // whose parent is the original's transform, and this comparison would fail.
        EXPECT_EQ(copied->Container->transform()->parent(), copy->transform()) << "the container is not the copy's";
    }
    // Templates and copies are all children of the holder, so this one call covers every kind in
    // the loop.
    engine::DestroyImmediate(holder);
}

// The framework's other kinds a template may hold: each copy is the kind itself with the value set
// on the original (a reference reads the copy's own part).
using Make = std::function<void(engine::GameObject* go, engine::Transform* part)>;

// A kind whose values are all references and defaults.
template <typename T>
Make Plain() {
    // The part is ignored, but the loop still creates it, so the object has the same shape for
    // these kinds as for those that refer to it.
    return [](engine::GameObject* go, engine::Transform*) { go->AddComponent<T>(); };
}

// These kinds are handled as plain components, so their values are not read back by name as in the
// test above. Whether a value such as zDistance survives is left to CopyDifferences.
TEST(UIElementCopy, TheFrameworksHelperKindsAreCopiedWithTheirValues) {
    engine::testing::Harness h;
    const std::vector<std::pair<const char*, Make>> kinds = {
        {"UIChanceMeterMultiplier",
         [](engine::GameObject* go, engine::Transform* part) {
             // Sets one plain number and one reference, so both sorts of field are covered: the
             // number must be equal, while point must lead to the Part under the copy.
             auto* c = go->AddComponent<Vexa::Game::UI::UIChanceMeterMultiplier>();
             c->value = 3.f;
             c->point = part;
         }},
        {"EraAnimHelper", Plain<Vexa::Game::Helpers::EraAnimHelper>()},
        {"ChestAnimHelper", Plain<Vexa::Game::Helpers::ChestAnimHelper>()},
        {"EventAnimHelper", Plain<Vexa::Game::Helpers::EventAnimHelper>()},
        {"FundsAnimHelper", Plain<Vexa::Game::Helpers::FundsAnimHelper>()},
        {"GearAnimHelper", Plain<Vexa::Game::Helpers::GearAnimHelper>()},
        {"SkillsAnimHelper", Plain<Vexa::Game::Helpers::SkillsAnimHelper>()},
        {"FreeGemButtonHelper", Plain<Vexa::Game::Helpers::FreeGemButtonHelper>()},
        {"SkillAnimHelper", Plain<Vexa::Game::Helpers::SkillAnimHelper>()},
        {"UITargetFollower",
         [](engine::GameObject* go, engine::Transform* part) {
             auto* c = go->AddComponent<Vexa::Game::Helpers::UITargetFollower>();
             c->trackedUIObject = part;
             c->zDistance = 3.f;
         }},
        {"ScrollHelper",
         [](engine::GameObject* go, engine::Transform*) {
             go->AddComponent<Vexa::Game::UI::Shared::ScrollHelper>()->ScrollTopOnEnable = false;
         }},
        {"UIGradientHorizontal",
         [](engine::GameObject* go, engine::Transform*) {
             // The two colours differ and the fill is neither 0 nor 1, so a copy that mixed up the
             // colours or lost the fill would not match by chance.
             go->AddComponent<Vexa::Game::UI::Shared::UIGradientHorizontal>()->SetColorsAndFill(
                 glm::vec4(1.f, 0.f, 0.f, 1.f), glm::vec4(0.f, 1.f, 0.f, 1.f), 0.25f);
         }},
        {"UISafeArea",
         [](engine::GameObject* go, engine::Transform*) {
             go->AddComponent<Vexa::UI::Core::Components::UISafeArea>()->verticalRange = glm::vec2(0.1f, 0.9f);
         }},
        {"ProfilerRenderStatsLabel",
         [](engine::GameObject* go, engine::Transform*) {
             go->AddComponent<Vexa::Game::Debugger::ProfilerRenderStatsLabel>()->UpdateFrequency = 2.f;
         }},
    };
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        engine::GameObject* original = engine::GameObject::Create<engine::RectTransform>(name, holder->transform());
        // Arguments are evaluated before the call, so Part already exists under the original when
        // make adds the component and may point to it.
        make(original, engine::GameObject::Create<engine::RectTransform>("Part", original->transform())->transform());
        // Exactly two components are expected, the RectTransform and the kind. The checks below
        // take the kind from index 1, so a kind that brought another component along would need a
        // different way of finding it.
        ASSERT_EQ(original->GetComponents<engine::Component>().size(), 2u);
        engine::GameObject* copy = engine::Instantiate(original, holder->transform());
        ASSERT_NE(copy, nullptr);
        // The count is checked before indexing because a copy that lost the kind has no element 1.
        // The null then reaches the ASSERT below, which reports it in words.
        const auto* kept = copy->GetComponents<engine::Component>().size() == 2u
                               ? copy->GetComponents<engine::Component>()[1]
                               : nullptr;
        ASSERT_NE(kept, nullptr) << "left out of the copy";
        EXPECT_EQ(typeid(*kept), typeid(*original->GetComponents<engine::Component>()[1]));
        const std::vector<std::string> differences = engine::testing::CopyDifferences(original, copy);
        std::string all;
        for (const std::string& d : differences) all += d + "\n";
        EXPECT_TRUE(differences.empty()) << all;
    }
    engine::DestroyImmediate(holder);
}

}  // namespace
}  // namespace ui_test
