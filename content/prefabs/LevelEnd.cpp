// The level end: the platform that carries a row of columns, and the era's column templates.
#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldFamilies.h"
#include "content/prefabs/WorldTemplate.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/finish/LevelEndColumnController.h"
#include "game/finish/LevelEndController.h"
#include "game/finish/LevelEndPlatformController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"

namespace content {
namespace {

using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using namespace Vexa::Game::Components::LevelEnd;

// The row of columns spans the road: the outermost troop the runner's limits allow still runs into
// a standing column, and between two standing columns there is no room for a troop.
constexpr int kSpawnPoints = 5;
constexpr float kSpawnSpacingX = 2.f;
constexpr float kColumnWidth = 1.4f;

// A slab across the road with its spawn points in a row; built fresh for every copy.
engine::GameObject* BuildPlatform(engine::Transform* parent) {
    engine::GameObject* platform = engine::GameObject::Create("LevelEndPlatform", parent);
    platform->SetActive(false);
    AddModel(platform->transform(), "Slab", {kSpawnSpacingX * kSpawnPoints + 0.4f, 0.3f, 2.f});
    auto* controller = platform->AddComponent<LevelEndPlatformController>();
    engine::GameObject* points = engine::GameObject::Create("SpawnPoints", platform->transform());
    for (int i = 0; i < kSpawnPoints; ++i) {
        engine::GameObject* point = engine::GameObject::Create("SpawnPoint" + std::to_string(i), points->transform());
        point->transform()->SetLocalPosition(
            {(static_cast<float>(i) - (kSpawnPoints - 1) * 0.5f) * kSpawnSpacingX, 0.3f, 0.f});
        controller->spawnPoints.emplace_back(point->transform());
    }
    platform->SetActive(true);
    return platform;
}

// Root: the column controller; the body carries the collider on the
// squad's shooting layer, the damage detector and the squad's contact detector.
void BuildColumn(const std::string& era, bool tall, engine::GameObject* root) {
    const float height = tall ? 2.4f : 1.8f;
    auto* column = root->AddComponent<LevelEndColumnController>();
    // The status visuals burn at the body's middle; an explosion bursts at its face.
    const auto anchor = [&](const char* name, float y, float z) {
        engine::GameObject* point = engine::GameObject::Create(name, root->transform());
        point->transform()->SetLocalPosition({0.f, y, z});
        return point->transform();
    };
    column->flameFxAnchor = anchor("FlameFxAnchor", height * 0.5f, 0.f);
    column->electricFxAnchor = anchor("ElectricFxAnchor", height * 0.5f, 0.f);
    column->freezeFxAnchor = anchor("FreezeFxAnchor", height * 0.5f, 0.f);
    column->toxicFxAnchor = anchor("ToxicFxAnchor", height * 0.5f, 0.f);
    column->explosionFxAnchor = anchor("ExplosionFxAnchor", height * 0.5f, -0.5f);
    engine::GameObject* body =
        AddModel(root->transform(), "Body", {kColumnWidth, height, 1.f}, "Materials/skill_platform_" + era);
    body->SetLayer(engine::LayerMask::NameToLayer("Collectible"));
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->SetSize({kColumnWidth, height, 1.f});
    box->SetCenter({0.f, height * 0.5f, 0.f});
    auto* damage = body->AddComponent<DamageDetector>();
    damage->colliders.emplace_back(box);
    body->AddComponent<PlayerInteractionDetector>();
    // The controller finds it; no wider than the gap between two columns, so neighbours' numbers
    // stay apart.
    engine::Text* health = WorldLabel("Health", root->transform(), {0.f, height + 1.1f, 0.f}, 64.f);
    static_cast<engine::RectTransform*>(health->transform())->SetSizeDelta({kSpawnSpacingX * 100.f - 10.f, 84.f});
}

}  // namespace

void RegisterLevelEndPrefabs() {
    engine::Prefabs::Register(LevelEndController::PlatformPrefabPath, BuildPlatform);
    for (const char* eraName : kEraNames) {
        const std::string era = eraName;
        RegisterTemplate("Prefabs/LevelEnd/column_" + era + "_a",
                         [era](engine::GameObject* root) { BuildColumn(era, false, root); });
        RegisterTemplate("Prefabs/LevelEnd/column_" + era + "_b",
                         [era](engine::GameObject* root) { BuildColumn(era, true, root); });
    }
}

}  // namespace content
