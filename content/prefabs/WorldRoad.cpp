// Road dressing of each era: the edge piece lined along both sides, the scenery around the road
// and the era portal behind the level end.
#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "game/combat/InteractionDetector.h"
#include "game/level/PortalController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {

using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Portal::PortalController;

// One piece: a low kerb the edge placer copies every few metres.
void BuildEdge(const std::string& era, engine::GameObject* root) {
    AddModel(root->transform(), "Kerb", {0.4f, 0.5f, 1.8f}, "Materials/path_" + era);
}

// A few props either side of the road, all static meshes for the environment's combiner.
void BuildEnvironment(const std::string& era, engine::GameObject* root) {
    const std::string material = "Materials/path_" + era;
    for (int i = 0; i < 6; ++i) {
        const float side = (i % 2 == 0) ? -1.f : 1.f;
        engine::GameObject* prop =
            AddModel(root->transform(), ("Prop" + std::to_string(i)).c_str(), {2.f, 3.f + i, 2.f}, material);
        prop->transform()->SetLocalPosition({side * (8.f + i), 0.f, 20.f * static_cast<float>(i / 2)});
    }
    AddModel(root->transform(), "Ground", {60.f, 0.1f, 400.f}, "Materials/mud_" + era)
        ->transform()
        ->SetLocalPosition({0.f, -0.6f, 150.f});
}

// The frame, and the squad's trigger across the road that finishes through the portal; it spans
// the road, so a squad at either edge goes through too.
void BuildPortal(const std::string& era, engine::GameObject* root) {
    AddModel(root->transform(), "Frame", {6.f, 5.f, 0.5f}, "Materials/skill_platform_" + era);
    engine::GameObject* trigger = engine::GameObject::Create("PlayerTrigger", root->transform());
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({kRoadWidth, 4.f, 1.f});
    box->SetCenter({0.f, 2.f, 0.f});
    auto* detector = trigger->AddComponent<PlayerInteractionDetector>();
    // The giants' trigger on the portal itself, tall enough for a giant on a lower or higher road;
    // its still body lets giants, which have none, touch it.
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* giantBox = root->AddComponent<engine::BoxCollider>();
    giantBox->SetIsTrigger(true);
    giantBox->SetSize({kRoadWidth, 40.f, 1.f});
    root->AddComponent<PortalController>()->playerInteractionDetector = detector;
}

}  // namespace

void RegisterRoadPrefabs() {
    for (const char* eraName : kEraNames) {
        const std::string era = eraName;
        RegisterTemplate("Prefabs/Road/edge_" + era, [era](engine::GameObject* root) { BuildEdge(era, root); });
        RegisterTemplate("Prefabs/Environment/environment_" + era,
                         [era](engine::GameObject* root) { BuildEnvironment(era, root); });
        RegisterTemplate("Prefabs/Portal/portal_" + era, [era](engine::GameObject* root) { BuildPortal(era, root); });
    }
}

}  // namespace content
