// The runner path of a layout: road, edges, conveyor, environment and level end.
#include "content/layouts/LevelLayoutParts.h"
#include "content/prefabs/Prefabs.h"
#include "game/combat/InteractionDetector.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndSkillControlLine.h"
#include "game/finish/LevelFinishLine.h"
#include "platform/physics/BoxCollider.h"
#include "game/level/ConveyorController.h"
#include "game/level/ConveyorPathGenerator.h"
#include "game/level/EnvironmentGenerator.h"
#include "game/level/MeshCombiner.h"
#include "game/level/RunnerEdgePlacer.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace content {

namespace {

// A road-wide trigger the squad's troops cross, at z before the level end.
Vexa::Game::Components::Detectors::PlayerInteractionDetector* LineTrigger(engine::GameObject* line, float z) {
    line->transform()->SetLocalPosition({0.f, 1.f, z});
    auto* collider = line->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetSize({kRoadWidth, 3.f, 0.5f});
    auto* detector = line->AddComponent<Vexa::Game::Components::Detectors::PlayerInteractionDetector>();
    detector->colliders.push_back(collider);
    return detector;
}

// The skill control line, then the finish line, across the road before the level end; they
// stand under the level end so they follow it when the road is fitted to its rails.
void BuildLevelEndLines(engine::Transform* levelEnd) {
    using namespace Vexa::Game::Components::LevelEnd;
    engine::GameObject* skillLine = engine::GameObject::Create("LevelEndSkillControlLine", levelEnd);
    auto* skill = skillLine->AddComponent<LevelEndSkillControlLine>();
    skill->playerInteractionDetector = LineTrigger(skillLine, -12.f);
    engine::GameObject* finishLine = engine::GameObject::Create("LevelFinishLine", levelEnd);
    auto* finish = finishLine->AddComponent<LevelFinishLine>();
    finish->playerInteractionDetector = LineTrigger(finishLine, -4.f);
}

using namespace Vexa::Game::Components;

// A road strip: mesh, renderer and collider for its generator.
engine::GameObject* Strip(const char* name, engine::Transform* parent) {
    engine::GameObject* strip = engine::GameObject::Create(name, parent);
    strip->AddComponent<engine::MeshFilter>();
    strip->AddComponent<engine::MeshRenderer>();
    strip->AddComponent<engine::BoxCollider>();
    return strip;
}

// The combiner's object carries the target mesh and renderer; the pieces go under it.
RunnerPath::MeshCombiner* Combiner(const char* name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->AddComponent<engine::MeshFilter>();
    object->AddComponent<engine::MeshRenderer>();
    return object->AddComponent<RunnerPath::MeshCombiner>();
}

}  // namespace

void BuildRoad(const LevelLayout& layout, engine::Transform* root) {
    engine::GameObject* path = engine::GameObject::Create("RunnerPath", root);
    auto* controller = path->AddComponent<RunnerPath::RunnerPathController>();
    controller->pathLength = layout.length;
    controller->levelDynamicContentRoot = root;

    // The road spans the squad's steering range (the movement's -5..5); the conveyor runs beside it.
    engine::GameObject* road = Strip("Road", path->transform());
    controller->runnerPathGenerator = road->AddComponent<RunnerPath::RunnerPathGenerator>();
    controller->runnerPathGenerator->width = kRoadWidth;

    engine::GameObject* edges = engine::GameObject::Create("Edges", path->transform());
    auto* placer = edges->AddComponent<RunnerPath::RunnerEdgePlacer>();
    RunnerPath::MeshCombiner* edgeCombiner = Combiner("EdgeCombiner", edges->transform());
    placer->meshCombiner = edgeCombiner;
    placer->container = engine::GameObject::Create("EdgePieces", edgeCombiner->transform())->transform();
    controller->runnerEdgePlacer = placer;

    engine::GameObject* conveyor = Strip("Conveyor", path->transform());
    conveyor->transform()->SetLocalPosition({kRoadWidth * 0.5f + 1.5f, 0.f, 0.f});
    controller->conveyorPathGenerator = conveyor->AddComponent<RunnerPath::Conveyor::ConveyorPathGenerator>();
    controller->conveyorController = conveyor->AddComponent<RunnerPath::Conveyor::ConveyorController>();

    engine::GameObject* environment = engine::GameObject::Create("Environment", path->transform());
    auto* scenery = environment->AddComponent<RunnerPath::EnvironmentGenerator>();
    RunnerPath::MeshCombiner* sceneryCombiner = Combiner("SceneryCombiner", environment->transform());
    scenery->meshCombiner = sceneryCombiner;
    scenery->container = engine::GameObject::Create("Scenery", sceneryCombiner->transform())->transform();
    controller->environmentGenerator = scenery;

    engine::GameObject* levelEnd = engine::GameObject::Create("LevelEnd", path->transform());
    levelEnd->transform()->SetLocalPosition({0.f, 0.f, layout.length});
    auto* end = levelEnd->AddComponent<LevelEnd::LevelEndController>();
    end->platformParent = engine::GameObject::Create("Platforms", levelEnd->transform())->transform();
    end->portalContainer = engine::GameObject::Create("PortalContainer", levelEnd->transform())->transform();
    controller->levelEndController = end;
    BuildLevelEndLines(levelEnd->transform());
}

}  // namespace content
