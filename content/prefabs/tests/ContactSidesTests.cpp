// Both sides of every contact the squad makes with the road: a troop's or a cleaner's trigger and
// the detector it touches. The touching side looks the detector up on the collider it met, and a
// pair is only found with a body on one side, so a detector whose box sits on another object, or
// a member without a body, misses every contact wherever it runs. Walked over every registered
// template and layout, so a new one is checked without a line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/WeaponInteraction.h"
#include "game/testing/ShippedGame.h"
#include "game/track/WeaponCleaning.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace Vexa::Game::Components;

namespace {

// Where the detector must find its listed boxes: on its own object (the touching side reads the
// collider's object) or anywhere below it (bullets also look up the parents).
enum class Reach { OwnObject, OwnObjectOrBelow };

bool IsBelow(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::Transform* t = object->transform(); t != nullptr; t = t->parent())
        if (t == root->transform()) return true;
    return false;
}

// The boxes it lists (those it switches) and, with none listed, the ones on its object: a solid
// body (a column) is met by the troop's trigger as well as a trigger box is.
template <typename D>
void CheckDetector(const D* detector, const char* what, Reach reach, std::map<std::string, int>& kinds) {
    SCOPED_TRACE(what);
    std::vector<const engine::Collider*> boxes;
    for (const engine::Ref<engine::Collider>& collider : detector->colliders)
        if (collider.get() != nullptr) boxes.push_back(collider.get());
    if (boxes.empty())
        for (const engine::Collider* own : detector->gameObject()->template GetComponents<engine::Collider>())
            boxes.push_back(own);
    EXPECT_FALSE(boxes.empty()) << "no collider to be met through";
    for (const engine::Collider* box : boxes) {
        if (reach == Reach::OwnObject)
            EXPECT_EQ(box->gameObject(), detector->gameObject())
                << "its box " << box->gameObject()->name() << " is on another object: no contact finds it";
        else
            EXPECT_TRUE(IsBelow(box->gameObject(), detector->gameObject()))
                << "its box " << box->gameObject()->name() << " is outside it: no hit finds it";
    }
    ++kinds[what];
}

// A member's own trigger: a collider on its object that belongs to a body, so a pair with the
// still boxes of the road is found and the member hears it.
template <typename M>
void CheckMember(const M* member, const engine::Collider* own, const char* what, std::map<std::string, int>& kinds) {
    SCOPED_TRACE(what);
    ASSERT_NE(own, nullptr) << "no collider of its own";
    EXPECT_EQ(own->gameObject(), member->gameObject()) << "its collider is on another object: it hears no contact";
    EXPECT_TRUE(own->isTrigger());
    EXPECT_NE(own->attachedRigidbody(), nullptr) << "no body: its pairs with the road's boxes are never found";
    ++kinds[what];
}

TEST(ContactSides, EveryDetectorAndEveryMemberOfEveryTemplateCanMeet) {
    engine::testing::Harness h;
    const std::vector<engine::GameObject*> templates = Vexa::Testing::ShippedTemplates(h);
    ASSERT_GT(templates.size(), 100u);
    std::map<std::string, int> kinds;
    for (const engine::GameObject* root : templates) {
        if (root == nullptr) continue;
        SCOPED_TRACE(root->name());
        for (auto* d : root->GetComponentsInChildren<Detectors::PlayerInteractionDetector>(true))
            CheckDetector(d, "troop contact detector", Reach::OwnObject, kinds);
        for (auto* d : root->GetComponentsInChildren<Detectors::WeaponCleanerInteractionDetector>(true))
            CheckDetector(d, "cleaner contact detector", Reach::OwnObject, kinds);
        for (auto* d : root->GetComponentsInChildren<Detectors::DamageDetector>(true))
            CheckDetector(d, "bullet hit detector", Reach::OwnObjectOrBelow, kinds);
        for (auto* m : root->GetComponentsInChildren<Weapons::WeaponInteraction>(true))
            CheckMember(m, m->Col() ? m->Col() : m->gameObject()->template GetComponent<engine::BoxCollider>(),
                        "troop trigger", kinds);
        for (auto* m : root->GetComponentsInChildren<Weapons::WeaponCleanerInteraction>(true))
            CheckMember(m, m->col ? m->col.get() : m->gameObject()->template GetComponent<engine::BoxCollider>(),
                        "cleaner trigger", kinds);
    }
    // Every kind is met, so the walk reached the level objects, the layouts and the squad.
    for (const char* kind : {"troop contact detector", "cleaner contact detector", "bullet hit detector",
                             "troop trigger", "cleaner trigger"})
        EXPECT_GT(kinds[kind], 0) << kind;
}

}  // namespace
