// The gear manager, created once and kept across scene loads (its creation builds the set-bonus
// state from the loaded save), and the gear weapon companion riding beside the squad with one
// visual per gear set.
#include <string>

#include "content/prefabs/Prefabs.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/meta/gear/GearWeaponCompanion.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace content {

namespace {

using namespace Vexa::Game::Components::Gear;

// Beside the squad's lead, at shoulder height.
constexpr glm::vec3 kCompanionOffset{1.2f, 1.5f, 0.f};

void BuildGearWeaponCompanion() {
    auto* player = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerController>(true);
    engine::GameObject* companion = engine::GameObject::Create("GearWeapon", player ? player->transform() : nullptr);
    companion->SetActive(false);
    companion->transform()->SetLocalPosition(kCompanionOffset);
    engine::GameObject* container = engine::GameObject::Create("Container", companion->transform());
    engine::GameObject::Create("BulletSpawnPoint", companion->transform());
    companion->AddComponent<GearWeaponShootController>();
    auto* controller = companion->AddComponent<GearWeaponController>();
    for (eGearSet set : kAllGearSets) {
        engine::GameObject* visual =
            engine::GameObject::Create(std::string("GearWeaponVisual_") + GearSetName(set), container->transform());
        visual->SetActive(false);
        controller->visualCatalog.setVisuals.push_back({set, visual});
    }
    companion->SetActive(true);
}

}  // namespace

void BuildGearManagers() {
    Vexa::Game::Managers::GearManager::GetOrCreate();
    BuildGearWeaponCompanion();
}

}  // namespace content
