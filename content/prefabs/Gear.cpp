// The gear manager, created once and kept across scene loads (its creation builds the set-bonus
// state from the loaded save), and the gear weapon companion riding beside the squad with one
// visual per gear set.
#include <memory>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipPosition.h"
#include "animation/modules/ZelvoClipScale.h"
#include "content/prefabs/Prefabs.h"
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

using Qd::Zelvo::Runtime::ZelvoPlayer;

// The container grows in or shrinks away; the companion waits for its end.
ZelvoPlayer* Pop(const char* name, engine::Transform* companion, engine::Transform* container, float from, float to,
                 float seconds) {
    ZelvoPlayer* player = ScalePop(name, companion, container, from, to, seconds);
    player->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
    return player;
}

// A slow float up and down while shown.
ZelvoPlayer* Hover(engine::Transform* companion, engine::Transform* container) {
    constexpr float kSeconds = 0.8f;
    auto* player = engine::GameObject::Create("FbIdle", companion)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(kSeconds);
    player->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::PingPong);
    player->SetLoopCount(-1);
    auto& clip =
        Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipPosition>(*player, 0.f, kSeconds, "Hover");
    clip.Targets().AddTarget(container);
    clip.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::Self);
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Position(), glm::vec3(0.f), glm::vec3(0.f, 0.15f, 0.f));
    return player;
}

void BuildGearWeaponCompanion() {
    auto* player = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerController>(true);
    engine::GameObject* companion = engine::GameObject::Create("GearWeapon", player ? player->transform() : nullptr);
    companion->SetActive(false);
    companion->transform()->SetLocalPosition(kCompanionOffset);
    engine::GameObject* container = engine::GameObject::Create("Container", companion->transform());
    engine::GameObject::Create("BulletSpawnPoint", companion->transform());
    auto* movement = companion->AddComponent<Vexa::Game::Components::Pet::PetMovement>();
    movement->followOffset = kCompanionOffset;
    companion->AddComponent<GearWeaponShootController>();
    auto* controller = companion->AddComponent<GearWeaponController>();
    engine::Transform* c = container->transform();
    controller->fbSpawn = Pop("FbSpawn", companion->transform(), c, 0.f, 1.f, 0.3f);
    controller->fbIdle = Hover(companion->transform(), c);
    controller->fbDestroy = Pop("FbDestroy", companion->transform(), c, 1.f, 0.f, 0.25f);
    controller->fbTurnAround = CompanionTurnAround(companion->transform(), c);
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
