// The hero companions and pet models the hero and pet tables name; the hero manager (kept across
// scene loads), the pet and VIP offer managers; the pet beside the squad and the anchors of the
// two hero companions.
#include <memory>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "animation/ZelvoPlayerEvents.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipRotation.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/WorldTemplate.h"
#include "data/shop/DB_ShopItem.h"
#include "game/meta/heroes/HeroCompanionController.h"
#include "game/meta/heroes/HeroManager.h"
#include "game/meta/pets/PetCompanion.h"
#include "game/meta/pets/PetManager.h"
#include "game/meta/vip/VIPOfferManager.h"
#include "game/runner/PlayerController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"

namespace content {

namespace {

// Each name completes a template path: "blaze" is registered as "Prefabs/Heroes/companion_blaze".
// The names must match the paths that the tables use.
constexpr const char* kHeroes[] = {"blaze", "frost", "volt", "nova"};

// The pet floats behind and left of the squad's lead; the companions stand at its sides.
constexpr glm::vec3 kPetBulletOffset{0.f, 0.3f, 0.4f};
// One entry per companion slot, in slot order. BuildHeroCompanions loops over two slots by a
// literal count, so a change here must be made there too.
constexpr glm::vec3 kCompanionAnchors[] = {{-1.6f, 0.f, -0.8f}, {1.6f, 0.f, -0.8f}};

// The pet stays inactive while it is put together, so its components wake only once the container,
// muzzle and animations exist. The muzzle hangs from the pet and not from the container, which
// keeps the bullet origin unaffected when the container is scaled or turned.
void BuildPet(engine::Transform* player) {
    engine::GameObject* pet = engine::GameObject::Create("Pet", player);
    pet->SetActive(false);
    engine::GameObject* container = engine::GameObject::Create("Container", pet->transform());
    engine::GameObject* muzzle = engine::GameObject::Create("BulletSpawnPoint", pet->transform());
    muzzle->transform()->SetLocalPosition(kPetBulletOffset);
    pet->AddComponent<Vexa::Game::Components::Pet::PetMovement>();
    pet->AddComponent<Vexa::Game::Components::Pet::PetShootController>();
    auto* controller = pet->AddComponent<Vexa::Game::Components::Pet::PetController>();
    AddCompanionAnimations(controller, pet->transform(), container->transform());
    pet->SetActive(true);
}

void BuildHeroCompanions(engine::Transform* player) {
    engine::GameObject* holder = engine::GameObject::Create("HeroCompanions", player);
    holder->SetActive(false);
    auto* companions = holder->AddComponent<Vexa::Game::Components::Hero::HeroCompanionController>();
    // The position in slotContainers is the slot number, so the anchors are appended in order:
    // slot 0 at x -1.6, slot 1 at x 1.6.
    for (int slot = 0; slot < 2; ++slot) {
        engine::GameObject* anchor = engine::GameObject::Create("HeroSlot" + std::to_string(slot), holder->transform());
        anchor->transform()->SetLocalPosition(kCompanionAnchors[slot]);
        companions->slotContainers.push_back(anchor->transform());
    }
    holder->SetActive(true);
}

using Qd::Zelvo::Runtime::ZelvoPlayer;

// The container grows in or shrinks away; the companion waits for its end.
ZelvoPlayer* Pop(const char* name, engine::Transform* companion, engine::Transform* container, float from, float to,
                 float seconds) {
    ZelvoPlayer* player = ScalePop(name, companion, container, from, to, seconds);
    // Gives the player an events object of its own, through which the companion can learn that the
    // animation has ended.
    player->SetZelvoPlayerEvents(std::make_shared<Qd::Zelvo::Runtime::ZelvoPlayerEvents>());
    return player;
}

// A slow float up and down while shown.
ZelvoPlayer* Hover(engine::Transform* companion, engine::Transform* container) {
    constexpr float kSeconds = 0.8f;
    ZelvoPlayer* player =
        PositionShift("FbIdle", "Hover", companion, container, glm::vec3(0.f), glm::vec3(0.f, 0.15f, 0.f), kSeconds);
    // Ping-pong plays the shift forwards and then backwards, so the container rises 0.15 in 0.8
    // seconds and comes back in the next 0.8 without a jump.
    player->SetPlayLoopType(Qd::Zelvo::Runtime::ZelvoPlayLoopType::PingPong);
    player->SetLoopCount(-1);
    return player;
}

// Outside a run a companion faces the camera; at the run start it turns to face the track.
ZelvoPlayer* TurnAround(engine::Transform* companion, engine::Transform* container) {
    constexpr float kTurnAroundSeconds = 0.4f;
    auto* player = engine::GameObject::Create("FbTurnAround", companion)->AddComponent<ZelvoPlayer>();
    player->SetTimelineDuration(kTurnAroundSeconds);
    auto& clip = Qd::Zelvo::Runtime::AddZelvoClip<Qd::Zelvo::Modules::ZelvoClipRotationInterpolation>(
        *player, 0.f, kTurnAroundSeconds);
    clip.Targets().AddTarget(container);
    clip.SetSpace(Qd::Zelvo::Runtime::ZelvoSpace::Self);
    // Both ends are fixed rather than read from the current rotation, so each play starts at a yaw
    // of 180, facing the camera, and ends at 0, along the track.
    Qd::Zelvo::Runtime::SetZelvoFromTo(clip.Rotation(), glm::vec3(0.f, 180.f, 0.f), glm::vec3(0.f));
    return player;
}

}  // namespace

// The result is filled by position, so the order must follow the members of CompanionAnimations.
// The players are given the container to animate and not the companion, whose own transform is
// left to whatever moves it. The spawn scales from 0 to 1 in 0.3 seconds; the destroy runs back to
// 0 in 0.25.
CompanionAnimations BuildCompanionAnimations(engine::Transform* companion, engine::Transform* container) {
    return {Pop("FbSpawn", companion, container, 0.f, 1.f, 0.3f), Hover(companion, container),
            Pop("FbDestroy", companion, container, 1.f, 0.f, 0.25f), TurnAround(companion, container)};
}

void RegisterHeroPrefabs() {
    for (const char* hero : kHeroes)
        RegisterTemplate(std::string("Prefabs/Heroes/companion_") + hero, [](engine::GameObject* root) {
            // The lambda captures nothing, so every hero gets the same model box and only the path
            // tells them apart.
            AddModel(root->transform(), "Model", {0.8f, 1.8f, 0.8f});
        });
    RegisterTemplate("Prefabs/Pets/pet_drone", [](engine::GameObject* root) {
        AddModel(root->transform(), "Model", {0.6f, 0.3f, 0.6f});
    });
    RegisterTemplate("Prefabs/Pets/pet_dragon", [](engine::GameObject* root) {
        AddModel(root->transform(), "Model", {0.7f, 0.7f, 1.2f});
    });
}

void BuildHeroManagers() {
    using namespace Vexa::Game::Managers;
    HeroManager::GetOrCreate();
    engine::GameObject::Create("PetManager")->AddComponent<PetManager>();
    engine::GameObject* vipObject = engine::GameObject::Create("VIPOfferManager");
    // Held inactive until both shop items are set, so the manager doesn't wake with empty
    // references.
    vipObject->SetActive(false);
    auto* vip = vipObject->AddComponent<VIPOfferManager>();
    vip->shortDurationShopItemRef = DB_ShopItem::GetEntity(std::string_view("VIP 3 Days"));
    vip->longDurationShopItemRef = DB_ShopItem::GetEntity(std::string_view("VIP 7 Days"));
    vipObject->SetActive(true);
    auto* player = engine::SceneManager::FindFirstObjectByType<Vexa::Game::Components::Player::PlayerController>(true);
    // The managers above don't depend on a player and exist either way. The pet and the hero
    // companions are children of the player, so a scene without one gets neither.
    if (!player) return;
    BuildPet(player->transform());
    BuildHeroCompanions(player->transform());
}

}  // namespace content
