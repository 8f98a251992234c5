// Rail-slide zones with their generator, the rails, the skill checkpoint before the first rail,
// the ground segment after the passable rails, the gold on the rails and the boost platforms.
#include "content/prefabs/PlayerParts.h"
#include "content/prefabs/Prefabs.h"

#include "game/combat/InteractionDetector.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailGold.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/SkillCheckPointVisualController.h"
#include "game/runner/SpeedBoostPlatform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

using engine::GameObject;
using namespace Vexa::Game::Components;

GameObject* Load(std::string_view name) { return engine::Resources::Load<GameObject>(name); }

// A visible part: mesh and renderer.
GameObject* Part(const char* name, engine::Transform* parent, const glm::vec3& at) {
    GameObject* part = GameObject::Create(name, parent);
    part->transform()->SetLocalPosition(at);
    part->AddComponent<engine::MeshFilter>();
    part->AddComponent<engine::MeshRenderer>();
    return part;
}

GameObject* BuildRailGold() {
    GameObject* gold = GameObject::Create("RailGold", PlayerTemplateHolder());
    gold->SetLayer(engine::LayerMask::NameToLayer("Collectible"));
    auto* collider = gold->AddComponent<engine::SphereCollider>();
    collider->SetRadius(0.3f);
    collider->SetIsTrigger(true);
    gold->AddComponent<RailSlideZones::RailGoldPickup>();
    return gold;
}

// Two bars the stick hangs across; their distance is the rail's half width, set by the generator.
GameObject* BuildRail() {
    GameObject* railObject = GameObject::Create("Rail", PlayerTemplateHolder());
    auto* rail = railObject->AddComponent<RailSlideZones::Rail>();
    GameObject* left = Part("LeftRail", railObject->transform(), {-1.5f, 0.f, 0.f});
    GameObject* right = Part("RightRail", railObject->transform(), {1.5f, 0.f, 0.f});
    rail->leftRail = left->transform();
    rail->rightRail = right->transform();
    rail->rarityColorRenderers = {left->GetComponent<engine::MeshRenderer>(),
                                  right->GetComponent<engine::MeshRenderer>()};
    rail->railLength = 5.f;
    rail->goldCoinPrefab = Load(RailGoldTemplate);
    return railObject;
}

// The gate-like frame before the first rail that names the rarity the slide starts at.
GameObject* BuildSkillCheckPoint() {
    GameObject* checkpoint = GameObject::Create("SkillCheckPoint", PlayerTemplateHolder());
    auto* visual = checkpoint->AddComponent<RailSlideZones::SkillCheckPointVisualController>();
    GameObject* frame = Part("Frame", checkpoint->transform(), {0.f, 1.f, 0.f});
    visual->leftFrameBone = GameObject::Create("LeftFrameBone", frame->transform())->transform();
    visual->rightFrameBone = GameObject::Create("RightFrameBone", frame->transform())->transform();
    visual->targetRendererA = frame->GetComponent<engine::MeshRenderer>();
    return checkpoint;
}

// The road piece the squad lands on after the passable rails.
GameObject* BuildGroundSegment() {
    GameObject* segment = GameObject::Create("GroundSegment", PlayerTemplateHolder());
    segment->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    segment->AddComponent<engine::MeshFilter>();
    segment->AddComponent<engine::MeshRenderer>();
    segment->AddComponent<engine::BoxCollider>()->SetSize({3.f, 0.2f, 4.f});
    return segment;
}

// The zone: its controller on the root; under it the generator with the rail container and the
// ground segment manager with its segments.
GameObject* BuildRailSlideZone() {
    GameObject* zoneObject = GameObject::Create("RailSlideZone", PlayerTemplateHolder());
    auto* zone = zoneObject->AddComponent<RailSlideZones::RailSlideController>();

    // The entry trigger across the whole road at the zone's start.
    GameObject* entry = GameObject::Create("Entry", zoneObject->transform());
    entry->transform()->SetLocalPosition({0.f, 1.f, -2.f});
    auto* entryCollider = entry->AddComponent<engine::BoxCollider>();
    entryCollider->SetSize({kRoadWidth, 3.f, 0.5f});
    entryCollider->SetIsTrigger(true);
    auto* detector = entry->AddComponent<Detectors::PlayerInteractionDetector>();
    detector->colliders.emplace_back(entryCollider);
    zone->entryDetector = detector;

    GameObject* generatorObject = GameObject::Create("RailGenerator", zoneObject->transform());
    auto* generator = generatorObject->AddComponent<RailSlideZones::RailGenerator>();
    generator->container = GameObject::Create("Rails", generatorObject->transform())->transform();
    generator->railPrefab = Load(RailTemplate);
    generator->skillCheckPointPrefab = Load(SkillCheckPointTemplate);
    // Each rail starts where the one before ends: a troop crosses a rail in that rail's own
    // length, so a gap between rails would leave the squad a gap further behind at every rail.
    generator->zSpacing = 0.f;

    GameObject* groundObject = GameObject::Create("GroundSegments", zoneObject->transform());
    auto* ground = groundObject->AddComponent<RailSlideZones::RailGroundSegmentManager>();
    ground->segmentsRoot = GameObject::Create("Segments", groundObject->transform())->transform();
    ground->segmentPrefab = Load(RailGroundSegmentTemplate);
    generator->railGroundSegmentManager = ground;
    return zoneObject;
}

GameObject* BuildSpeedBoostPlatform() {
    GameObject* platform = GameObject::Create("SpeedBoostPlatform", PlayerTemplateHolder());
    auto* collider = platform->AddComponent<engine::BoxCollider>();
    // Tall enough to reach the troops' weapon triggers at hand height; across the whole road.
    collider->SetCenter({0.f, 1.5f, 0.f});
    collider->SetSize({kRoadWidth, 3.f, 6.f});
    collider->SetIsTrigger(true);
    auto* boost = platform->AddComponent<SpeedBoost::SpeedBoostPlatform>();
    boost->triggerCollider = collider;
    Part("Pad", platform->transform(), {0.f, 0.f, 0.f});
    return platform;
}

}  // namespace

void RegisterRailPrefabs() {
    RegisterTemplate(std::string(RailGoldTemplate), &BuildRailGold);
    RegisterTemplate(std::string(RailTemplate), &BuildRail);
    RegisterTemplate(std::string(SkillCheckPointTemplate), &BuildSkillCheckPoint);
    RegisterTemplate(std::string(RailGroundSegmentTemplate), &BuildGroundSegment);
    RegisterTemplate(std::string(RailSlideZoneTemplate), &BuildRailSlideZone);
    RegisterTemplate(std::string(SpeedBoostPlatformTemplate), &BuildSpeedBoostPlatform);
}

}  // namespace content
