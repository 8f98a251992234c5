// Every trigger that starts or ends a mode of the squad spans the road: the cleaning zone's entry
// and exit, the stick growth and water-jet selector areas, the rail-slide entry, the speed boost,
// the level end's lines and the era portal. Walked over every registered template and every
// shipped layout, so a new template or layout is checked without a line here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/prefabs/Prefabs.h"
#include "content/scenes/GameContent.h"
#include "game/boot/GameManager.h"
#include "game/combat/InteractionDetector.h"
#include "game/finish/LevelEndSkillControlLine.h"
#include "game/finish/LevelFinishLine.h"
#include "game/level/PortalController.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "game/testing/ShippedGame.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/WaterJetSelectorArea.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"
#include "platform/physics/BoxCollider.h"

using namespace Vexa::Game::Components;

namespace {

// One trigger found under a template: what it is for and its box.
struct Found {
    std::string what;
    const engine::Collider* collider;
};

// The contacts come through the trigger colliders on the detector's own object, and through
// those it lists.
template <typename D>
void AddDetector(std::vector<Found>& found, const std::string& what, const D* detector) {
    if (detector == nullptr) {
        found.push_back({what + " (no detector)", nullptr});
        return;
    }
    std::vector<const engine::Collider*> colliders;
    for (const engine::Collider* collider : detector->gameObject()->template GetComponents<engine::Collider>())
        if (collider->isTrigger()) colliders.push_back(collider);
    for (const engine::Ref<engine::Collider>& collider : detector->colliders)
        if (std::find(colliders.begin(), colliders.end(), collider.get()) == colliders.end())
            colliders.push_back(collider.get());
    if (colliders.empty()) found.push_back({what + " (no collider)", nullptr});
    for (const engine::Collider* collider : colliders) found.push_back({what, collider});
}

// The mode triggers of one template, by the component that owns each.
std::vector<Found> ModeTriggers(const engine::GameObject* root) {
    std::vector<Found> found;
    for (auto* zone : root->GetComponentsInChildren<CleaningZones::CleaningZoneController>(true)) {
        AddDetector(found, "cleaning zone entry", zone->playerInteractionDetector.get());
        AddDetector(found, "cleaning zone exit", zone->weaponCleanerInteractionDetector.get());
    }
    for (auto* area : root->GetComponentsInChildren<Sticks::StickGrowthArea>(true))
        AddDetector(found, "stick growth area entry", area->playerInteractionDetector.get());
    for (auto* area : root->GetComponentsInChildren<WaterJets::WaterJetSelectorArea>(true))
        AddDetector(found, "water-jet selector entry", area->playerInteractionDetector.get());
    for (auto* zone : root->GetComponentsInChildren<RailSlideZones::RailSlideController>(true))
        AddDetector(found, "rail slide entry", zone->entryDetector.get());
    for (auto* line : root->GetComponentsInChildren<LevelEnd::LevelFinishLine>(true))
        AddDetector(found, "finish line", line->playerInteractionDetector.get());
    for (auto* line : root->GetComponentsInChildren<LevelEnd::LevelEndSkillControlLine>(true))
        AddDetector(found, "skill control line", line->playerInteractionDetector.get());
    for (auto* portal : root->GetComponentsInChildren<Portal::PortalController>(true))
        AddDetector(found, "era portal", portal->playerInteractionDetector.get());
    for (auto* boost : root->GetComponentsInChildren<SpeedBoost::SpeedBoostPlatform>(true))
        found.push_back({"speed boost platform", boost->triggerCollider.get()});
    return found;
}

// The box's reach across the road, in the template root's frame (the road's middle is x 0).
bool AcrossRoad(const engine::GameObject* root, const engine::Collider* collider, float& left, float& right) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
    if (box == nullptr) return false;
    const engine::Transform* t = box->transform();
    const glm::vec3 half = box->size() * 0.5f;
    const glm::vec3 a = root->transform()->InverseTransformPoint(t->TransformPoint(box->center() - half));
    const glm::vec3 b = root->transform()->InverseTransformPoint(t->TransformPoint(box->center() + half));
    left = std::min(a.x, b.x);
    right = std::max(a.x, b.x);
    return true;
}

TEST(RoadWideTriggers, EveryModeTriggerOfEveryTemplateAndLayoutSpansTheRoad) {
    engine::testing::Harness h;
    const std::vector<engine::GameObject*> templates = Vexa::Testing::ShippedTemplates(h);
    ASSERT_GT(templates.size(), 100u);
    const float edge = content::kRoadWidth * 0.5f;
    std::map<std::string, int> kinds;
    for (const engine::GameObject* root : templates) {
        if (root == nullptr) continue;
        for (const Found& trigger : ModeTriggers(root)) {
            SCOPED_TRACE(root->name() + ": " + trigger.what);
            ASSERT_NE(trigger.collider, nullptr);
            EXPECT_TRUE(trigger.collider->isTrigger());
            float left = 0.f, right = 0.f;
            ASSERT_TRUE(AcrossRoad(root, trigger.collider, left, right)) << "not a box";
            EXPECT_LE(left, -edge) << "a squad at the left edge passes beside it";
            EXPECT_GE(right, edge) << "a squad at the right edge passes beside it";
            ++kinds[trigger.what];
        }
    }
    // Every kind is met, so the walk reached the era templates and the layouts' own areas.
    for (const char* kind :
         {"cleaning zone entry", "cleaning zone exit", "stick growth area entry", "water-jet selector entry",
          "rail slide entry", "finish line", "skill control line", "era portal", "speed boost platform"})
        EXPECT_GT(kinds[kind], 0) << kind;
    EXPECT_GE(kinds["cleaning zone exit"], 6) << "each era has its zone";
    EXPECT_GE(kinds["finish line"], 60) << "each layout has its level end";
}

}  // namespace
