// The gear manager, created once and kept across scene loads (its creation builds the set-bonus
// state from the loaded save), and the gear weapon companion riding beside the squad with one
// visual per gear set.
#include <string>

#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldTemplate.h"
#include "game/meta/gear/GearManager.h"
#include "game/meta/gear/GearRules.h"
#include "game/meta/gear/GearWeaponCompanion.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace content {

namespace {

using namespace Vexa::Game::Components::Gear;

// Beside the squad's lead, at shoulder height.
constexpr glm::vec3 kCompanionOffset{1.2f, 1.5f, 0.f};

// Each set's weapon: an upright blade.
constexpr glm::vec3 kVisualSize{0.12f, 0.8f, 0.12f};

// A flash at the muzzle that shrinks away on each shot.
constexpr float kFireFlashSeconds = 0.1f;
constexpr glm::vec3 kFireFlashSize{0.25f, 0.25f, 0.25f};

void BuildGearWeaponCompanion() {
    auto* player = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerController>(true);
    engine::GameObject* companion = engine::GameObject::Create("GearWeapon", player ? player->transform() : nullptr);
    companion->SetActive(false);
    companion->transform()->SetLocalPosition(kCompanionOffset);
    engine::GameObject* container = engine::GameObject::Create("Container", companion->transform());
    engine::GameObject* muzzle = engine::GameObject::Create("BulletSpawnPoint", companion->transform());
    auto* movement = companion->AddComponent<Vexa::Game::Components::Pet::PetMovement>();
    movement->followOffset = kCompanionOffset;
    auto* shooter = companion->AddComponent<GearWeaponShootController>();
    engine::GameObject* flash = AddModel(muzzle->transform(), "FireFlash", kFireFlashSize);
    flash->transform()->SetLocalScale(glm::vec3(0.f));
    shooter->fbFire = ScalePop("FbFire", companion->transform(), flash->transform(), 1.f, 0.f, kFireFlashSeconds);
    auto* controller = companion->AddComponent<GearWeaponController>();
    AddCompanionAnimations(controller, companion->transform(), container->transform());
    for (eGearSet set : kAllGearSets) {
        engine::GameObject* visual =
            engine::GameObject::Create(std::string("GearWeaponVisual_") + GearSetName(set), container->transform());
        AddModel(visual->transform(), "Model", kVisualSize);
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
