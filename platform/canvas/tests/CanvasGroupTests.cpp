#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/ComponentCast.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Object.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

class HearsGroups : public UIBehaviour {
public:
    void OnCanvasGroupChanged() override { ++heard; }
    int heard = 0;
};

// Behaviours with their own hook hear every change of a group above them, however many types
// without one the change passed by before; a disabled one hears none.
TEST(CanvasGroup, ChangesReachEveryBehaviourWithItsOwnHook) {
    testing::Harness h;
    GameObject* top = GameObject::Create<RectTransform>("Top");
    auto* group = top->AddComponent<CanvasGroup>();
    GameObject* child = GameObject::Create<RectTransform>("Child", top->transform());
    child->AddComponent<Image>();
    auto* near = child->AddComponent<HearsGroups>();
    GameObject* deeper = GameObject::Create<RectTransform>("Deeper", child->transform());
    deeper->AddComponent<Image>();
    auto* far = deeper->AddComponent<HearsGroups>();
    auto* off = deeper->AddComponent<HearsGroups>();
    off->SetEnabled(false);
    group->SetAlpha(0.5f);
    group->SetAlpha(0.25f);
    group->SetInteractable(false);
    group->SetAlpha(0.25f);  // no change
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(near->heard, 4);
    EXPECT_EQ(far->heard, 4);
    EXPECT_EQ(off->heard, 0);
}

class AlsoHearsGroups : public UIBehaviour {
public:
    void OnCanvasGroupChanged() override { ++heard; }
    int heard = 0;
};
class DeafToGroups : public UIBehaviour {};

// A change reaches the hearing behaviours of every active object below, whichever types came
// first on an object and whether a type was met before (its kind kept), and none under a hidden
// object until it is shown again.
TEST(CanvasGroup, ChangesPassDeafTypesAndHiddenObjectsAndReachTheRest) {
    testing::Harness h;
    GameObject* top = GameObject::Create<RectTransform>("Top");
    auto* group = top->AddComponent<CanvasGroup>();
    GameObject* a = GameObject::Create<RectTransform>("A", top->transform());
    a->AddComponent<Image>();
    a->AddComponent<DeafToGroups>();
    auto* onA = a->AddComponent<AlsoHearsGroups>();
    GameObject* hidden = GameObject::Create<RectTransform>("Hidden", top->transform());
    GameObject* below = GameObject::Create<RectTransform>("Below", hidden->transform());
    auto* underHidden = below->AddComponent<HearsGroups>();
    hidden->SetActive(false);
    GameObject* b = GameObject::Create<RectTransform>("B", a->transform());
    auto* onB = b->AddComponent<HearsGroups>();
    b->AddComponent<DeafToGroups>();
    auto* alsoOnB = b->AddComponent<AlsoHearsGroups>();
    group->SetAlpha(0.5f);
    group->SetAlpha(0.4f);
    hidden->SetActive(true);
    group->SetAlpha(0.3f);
    EXPECT_EQ(onA->heard, 3);
    EXPECT_EQ(onB->heard, 3);
    EXPECT_EQ(alsoOnB->heard, 3);
    EXPECT_EQ(underHidden->heard, 1);
}

// The hearers a group found are kept between its changes (a fade over a still screen): each
// change of the tree below, or of the group's own shown state, is met at the next change of the
// group, and a copy of the group keeps none of them.
TEST(CanvasGroup, KeptHearersFollowTheTreeBetweenChanges) {
    testing::Harness h;
    GameObject* outer = GameObject::Create<RectTransform>("Outer");
    GameObject* top = GameObject::Create<RectTransform>("Top", outer->transform());
    auto* group = top->AddComponent<CanvasGroup>();
    GameObject* a = GameObject::Create<RectTransform>("A", top->transform());
    auto* onA = a->AddComponent<HearsGroups>();
    GameObject* elsewhere = GameObject::Create<RectTransform>("Elsewhere");
    HearsGroups* added = nullptr;
    float alpha = 1.f;
    const auto fade = [&] { group->SetAlpha(alpha -= 0.05f); };
    const auto heard = [](const HearsGroups* hears) { return hears != nullptr ? hears->heard : -1; };
    struct Step {
        const char* what;
        std::function<void()> change;
        int onA, added;
    };
    const std::vector<Step> steps = {
        {"a fade before", [&] { fade(); }, 2, -1},
        {"a hearer added", [&] { added = a->AddComponent<HearsGroups>(); }, 3, 1},
        {"a child made", [&] { GameObject::Create<RectTransform>("B", a->transform()); }, 4, 2},
        {"its object hidden", [&] { a->SetActive(false); }, 4, 2},
        {"shown again", [&] { a->SetActive(true); }, 5, 3},
        {"the group's parent hidden", [&] { outer->SetActive(false); }, 5, 3},
        {"shown again (the group hears its own enabling)", [&] { outer->SetActive(true); }, 7, 5},
        {"one destroyed", [&] { DestroyImmediate(added), added = nullptr; }, 8, -1},
        {"moved out from under the group", [&] { a->transform()->SetParent(elsewhere->transform()); }, 8, -1},
        {"moved back", [&] { a->transform()->SetParent(top->transform()); }, 9, -1},
        {"disabled", [&] { onA->SetEnabled(false); }, 9, -1},
        {"enabled", [&] { onA->SetEnabled(true); }, 10, -1},
    };
    for (const Step& step : steps) {
        step.change();
        fade();
        EXPECT_EQ(onA->heard, step.onA) << step.what;
        EXPECT_EQ(heard(added), step.added) << step.what;
    }
    // A copy's group keeps nothing of the original's hearers.
    GameObject* copy = Instantiate(top);
    copy->GetComponent<CanvasGroup>()->SetAlpha(0.1f);
    EXPECT_EQ(onA->heard, 10);
    fade();
    EXPECT_EQ(onA->heard, 11);
}

// A canvas group made by a type of its own still counts as one.
class FadingGroup : public CanvasGroup {};

// Of answers as ComponentCast does for every kind of component, each asked more than once (the
// answer is kept by type after the first), and the combined alpha above an object follows the
// groups' changes: a new group on the way up, one disabled, one that ignores its parents.
TEST(CanvasGroup, OfAnswersAsTheCastAndTheAlphaFollowsTheGroups) {
    testing::Harness h;
    GameObject* top = GameObject::Create<RectTransform>("Top");
    auto* outer = top->AddComponent<CanvasGroup>();
    GameObject* middle = GameObject::Create<RectTransform>("Middle", top->transform());
    auto* image = middle->AddComponent<Image>();
    auto* hears = middle->AddComponent<HearsGroups>();
    GameObject* leaf = GameObject::Create<RectTransform>("Leaf", middle->transform());
    for (int round = 0; round < 2; ++round)
        for (Component* c : std::initializer_list<Component*>{outer, image, hears, top->transform()})
            EXPECT_EQ(CanvasGroup::Of(c), ComponentCast<CanvasGroup>(c)) << round;
    EXPECT_EQ(CanvasGroup::Of(static_cast<Component*>(nullptr)), nullptr);

    outer->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.5f);
    auto* fading = middle->AddComponent<FadingGroup>();
    EXPECT_EQ(CanvasGroup::Of(fading), fading);
    fading->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.25f);
    fading->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.5f);
    fading->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 0.5f);
    outer->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::GetEffectiveAlpha(leaf), 1.f);
    EXPECT_EQ(CanvasGroup::Of(fading), fading);
}

// A walk up the groups notes the objects that hold none: a group added later to one of them (on
// the object itself, its parent or the top), or a copy made of the tree, is met from the next
// walk, and one destroyed leaves every reading (a graphic's shown alpha, the interaction and
// raycast flags) at once.
TEST(CanvasGroup, GroupsAddedOrDestroyedAfterAWalkCountFromTheNextOne) {
    testing::Harness h;
    GameObject* top = GameObject::Create<RectTransform>("Top");
    GameObject* middle = GameObject::Create<RectTransform>("Middle", top->transform());
    GameObject* leaf = GameObject::Create<RectTransform>("Leaf", middle->transform());
    auto* image = leaf->AddComponent<Image>();
    const auto read = [&](const GameObject* go) {
        return std::tuple(CanvasGroup::GetEffectiveAlpha(go), CanvasGroup::AllowsInteraction(go),
                          CanvasGroup::AllowsRaycasts(go));
    };
    EXPECT_EQ(read(leaf), std::tuple(1.f, true, true));
    struct Step {
        GameObject* holder;
        float alpha;
        bool interactable, blocks;
        std::tuple<float, bool, bool> seen;
    };
    std::vector<CanvasGroup*> groups;
    for (const Step& step :
         {Step{top, 0.5f, true, false, {0.5f, true, false}}, Step{middle, 0.5f, false, true, {0.25f, false, false}},
          Step{leaf, 0.5f, true, true, {0.125f, false, false}}}) {
        auto* group = step.holder->AddComponent<CanvasGroup>();
        group->SetAlpha(step.alpha);
        group->SetInteractable(step.interactable);
        group->SetBlocksRaycasts(step.blocks);
        groups.push_back(group);
        EXPECT_EQ(read(leaf), step.seen) << step.holder->name();
        EXPECT_FLOAT_EQ(image->shownColor().a, std::get<0>(step.seen)) << step.holder->name();
    }
    GameObject* copy = Instantiate(top);
    const GameObject* copyLeaf = copy->transform()->GetChild(0)->GetChild(0)->gameObject();
    EXPECT_EQ(read(copyLeaf), std::tuple(0.125f, false, false));
    DestroyImmediate(groups[1]);
    EXPECT_EQ(read(leaf), std::tuple(0.25f, true, false));
    EXPECT_FLOAT_EQ(image->shownColor().a, 0.25f);
    DestroyImmediate(groups[0]);
    DestroyImmediate(groups[2]);
    EXPECT_EQ(read(leaf), std::tuple(1.f, true, true));
    EXPECT_EQ(read(copyLeaf), std::tuple(0.125f, false, false));
}

}  // namespace
}  // namespace engine
