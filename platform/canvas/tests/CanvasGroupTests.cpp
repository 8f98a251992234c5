#include <gtest/gtest.h>

#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/UIBehaviour.h"
#include "platform/engine/GameObject.h"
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

}  // namespace
}  // namespace engine
