// The player root with the squad's components, the troop template, and the level scene's managers
// (pools, skills, inventory, slot bar, upgrades, FX, equipment bar).
#include "content/prefabs/PlayerParts.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/TrackParts.h"
#include "content/screens/Screens.h"
#include "animation/ZelvoPlayer.h"
#include "content/screens/GearHud.h"
#include "content/screens/ScreenKit.h"

#include <string>

#include "data/weapons/DB_WeaponBullet.h"
#include "game/combat/BulletPoolManager.h"
#include "game/combat/KingSetGiantTroopController.h"
#include "game/combat/PlayerBarrierController.h"
#include "game/combat/PlayerEquipmentBarController.h"
#include "game/combat/PlayerShooting.h"
#include "game/combat/PlayerWeaponSpawner.h"
#include "game/combat/PoolManager.h"
#include "game/combat/PoolableParticleEffect.h"
#include "game/combat/StatusFx.h"
#include "game/combat/BulletController.h"
#include "game/combat/UpgradeManager.h"
#include "game/finish/SkillManager.h"
#include "game/inventory/AnvilManager.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/MergeManager.h"
#include "game/inventory/PendingTapPlayBonusIndicator.h"
#include "game/inventory/WeaponIconAnimator.h"
#include "game/inventory/WeaponOperationManager.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/inventory/WeaponSlotUI.h"
#include "game/level/LevelCreator.h"
#include "game/runner/CharacterClothManager.h"
#include "game/runner/CharacterGearVisualManager.h"
#include "game/runner/CharacterManager.h"
#include "game/meta/gear/GearRules.h"
#include "data/core/DB_Timeline.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/CurrencyParticleController.h"
#include "content/screens/ResourceBars.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/BoxCollider.h"
#include "game/combat/WeaponInteraction.h"
#include "game/runner/FXManager.h"
#include "game/runner/PlayerCameraController.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/PlayerStickPickupHandler.h"
#include "game/runner/ShootHelper.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Sprite.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/animator/Animator.h"
#include "platform/render/animator/AnimatorController.h"
#include "platform/render/camera/CameraBrain.h"
#include "platform/render/camera/ImpulseSource.h"
#include "platform/render/camera/VirtualCamera.h"
#include "ui/framework/UIElement.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using namespace Vexa::Game::Components;
using namespace Vexa::Game::Managers;

Transform* PlayerTemplateHolder() {
    static engine::Ref<GameObject> holder;
    if (!holder) {
        holder = GameObject::Create("Player Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

void RegisterTemplate(const std::string& name, GameObject* (*build)()) {
    engine::Resources::RegisterFactory<GameObject>(name, [build]() -> std::shared_ptr<GameObject> {
        // The holder owns the template; the registry only points at it.
        return std::shared_ptr<GameObject>(std::shared_ptr<void>{}, build());
    });
}

namespace {

// One looping shooting clip per weapon layer: its "OnShoot" event fires once a cycle, and the
// "Speed" parameter (the weapon's fire rate) sets the cycles per second.
engine::AnimatorState ShootState() {
    engine::AnimatorState state;
    state.name = "Shoot";
    engine::AnimationEvent shot;
    shot.time = 0.5f;
    shot.functionName = "OnShoot";
    state.clip = {"Shoot", 1.f, true, {shot}};
    state.speedParameter = "Speed";
    return state;
}

engine::AnimatorState Clip(const char* name, float length, bool loop) {
    engine::AnimatorState state;
    state.name = name;
    state.clip = {name, length, loop, {}};
    return state;
}

std::shared_ptr<engine::AnimatorController> TroopAnimatorController() {
    using Type = engine::AnimatorControllerParameterType;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->SetName("TroopAnimator");
    controller->parameters = {{"Speed", Type::Float, 1.f},   {"Shoot", Type::Trigger},  {"IsHang", Type::Bool},
                              {"IsJumpHang", Type::Bool},    {"HangShift", Type::Bool}, {"JumpHang", Type::Trigger},
                              {"Hang", Type::Trigger},       {"Fast", Type::Bool},      {"Fall", Type::Trigger},
                              {"RailZoneEnd", Type::Trigger}};
    // Layer order is the character driver's: base, rifle, throw, bottom (legs), arrow.
    engine::AnimatorControllerLayer base{"Base", 1.f, "Idle", {}, {}};
    base.states = {Clip("Idle", 1.f, true), Clip("Die", 1.f, false),           Clip("Jump", 0.6f, false),
                   Clip("Hang", 1.f, true), Clip("Jump Hanging", 0.5f, false), Clip("Falling", 1.f, true)};
    engine::AnimatorControllerLayer rifle{"Rifle", 0.f, "Shoot", {ShootState()}, {}};
    engine::AnimatorControllerLayer thrown{"Throw", 0.f, "Shoot", {ShootState()}, {}};
    engine::AnimatorControllerLayer bottom{"Bottom", 0.f, "Run", {Clip("Run", 0.7f, true)}, {}};
    engine::AnimatorControllerLayer arrow{"Arrow", 0.f, "Shoot", {ShootState()}, {}};
    controller->layers = {base, rifle, thrown, bottom, arrow};
    return controller;
}

// The troop's looks: per timeline and era, one outfit for each weapon of the era's anvil list, and
// per visual gear slot one model for each gear set; all start hidden. The gear visuals sit beside
// the outfits on the troop's root, where a gear change finds the outfits to hide or bring back.
void AddTroopLooks(GameObject* troop, engine::Transform* model) {
    using Characters::CharacterClothManager;
    using Characters::CharacterGearVisualManager;
    auto* cloth = troop->AddComponent<CharacterClothManager>();
    DB_Timeline::ForEachEntity([&](DB_Timeline* timeline) {
        CharacterClothManager::TimelineClothList& outfits = cloth->timelineClothLists.emplace_back();
        outfits.timelineName = timeline->name();
        const auto eras = timeline->RelatedEraListUsingTimelineRelation();
        if (!eras) return;
        for (DB_Era* era : *eras) {
            CharacterClothManager::EraClothList& list = outfits.eraClothLists.emplace_back();
            if (era == nullptr) continue;
            list.eraName = era->name();
            for (DB_Anvil* slot : era->Anvil()) {
                GameObject* outfit =
                    GameObject::Create("Cloth_" + era->name() + "_" +
                                           (slot && slot->Weapon() ? slot->Weapon()->name() : std::string("none")),
                                       model);
                outfit->SetActive(false);
                list.cloths.emplace_back(outfit);
            }
        }
    });
    auto* gear = troop->AddComponent<CharacterGearVisualManager>();
    static constexpr const char* kSlotNames[] = {"Weapon", "Gloves", "Boots", "Armor", "Helmet", "Earring"};
    for (int s = 0; s < 6; ++s) {
        const auto slot = static_cast<eGearSlotType>(s);
        if (!CharacterGearVisualManager::IsVisualSlot(slot)) continue;
        auto& list = gear->slotVisualLists.emplace_back();
        list.slotType = slot;
        for (eGearSet set : Gear::kAllGearSets) {
            GameObject* mesh =
                GameObject::Create(std::string("Gear_") + kSlotNames[s] + "_" + Gear::GearSetName(set), model);
            mesh->SetActive(false);
            list.setMeshes.push_back({set, mesh});
        }
    }
    GameObject* underwear = GameObject::Create("Underwear", model);
    underwear->SetActive(false);
    gear->underwear = underwear;
}

// A troop: the character driver on the root, the animated model with its shoot hook, the right
// hand that holds the weapon and the point its bullets leave from. The stick and rail moves take
// the troop's root itself (the driver's own transform), so the stick it carries, its trigger and
// the rail runtime that slides it all stay with the model.
GameObject* BuildCharacter() {
    GameObject* troop = GameObject::Create("Character", PlayerTemplateHolder());
    troop->SetLayer(engine::LayerMask::NameToLayer("Character"));
    auto* driver = troop->AddComponent<Characters::CharacterManager>();

    GameObject* model = GameObject::Create("Model", troop->transform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(TroopAnimatorController());
    model->AddComponent<Characters::ShootHelper>();

    GameObject* rightHand = GameObject::Create("RightHand", model->transform());
    rightHand->transform()->SetLocalPosition({0.3f, 1.2f, 0.3f});
    GameObject* bulletPoint = GameObject::Create("BulletPoint", rightHand->transform());
    bulletPoint->transform()->SetLocalPosition({0.f, 0.1f, 0.6f});
    GameObject* leftHand = GameObject::Create("LeftHand", model->transform());
    leftHand->transform()->SetLocalPosition({-0.3f, 1.2f, 0.3f});

    driver->animator = animator;
    driver->rightHandTransform = rightHand->transform();
    driver->leftHandTransform = leftHand->transform();
    driver->bulletSpawnPoint = bulletPoint->transform();

    // The trigger through which the troop touches gates, pickups, zones and platforms.
    auto* body = troop->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* trigger = troop->AddComponent<engine::BoxCollider>();
    trigger->SetSize({0.8f, 1.8f, 0.8f});
    trigger->SetCenter({0.f, 0.9f, 0.f});
    trigger->SetIsTrigger(true);
    auto* interaction = troop->AddComponent<Weapons::WeaponInteraction>();
    interaction->rb = body;
    interaction->col = trigger;
    driver->weaponInteraction = interaction;
    AddTroopLooks(troop, model->transform());
    // The Dragon set's barrier, shown around the troop while the set's bonus holds.
    auto* barrier = troop->AddComponent<Player::PlayerBarrierController>();
    barrier->barrierPrefab = engine::Resources::Load<GameObject>(SquadBarrierTemplate);
    return troop;
}

// The barrier's look: a looping shimmer about the troop's middle.
GameObject* BuildSquadBarrier() {
    GameObject* barrier = GameObject::Create("SquadBarrier", PlayerTemplateHolder());
    auto* system = GameObject::Create("Shimmer", barrier->transform())->AddComponent<engine::ParticleSystem>();
    system->transform()->SetLocalPosition({0.f, 0.9f, 0.f});
    system->main().loop = true;
    system->main().duration = 1.f;
    system->main().startLifetime = 1.f;
    return barrier;
}

// The hit flash the bullets take from the general pool.
GameObject* BuildGateHitParticle() {
    GameObject* fx = GameObject::Create("GateHitParticle", PlayerTemplateHolder());
    auto* system = fx->AddComponent<engine::ParticleSystem>();
    system->main().loop = false;
    system->main().duration = 0.3f;
    system->main().startLifetime = 0.3f;
    fx->AddComponent<Pooling::PoolableParticleEffect>();
    return fx;
}

// The status and shot effects the hits show from the general pool: the four status effects loop
// while the status lasts; the explosion and the gate's level-up play once.
struct EffectPool {
    const char* id;
    bool loops;
};
constexpr EffectPool kEffectPools[] = {
    {Pooling::StatusFxPoolIds::Flame, true},      {Pooling::StatusFxPoolIds::Electric, true},
    {Pooling::StatusFxPoolIds::Freeze, true},     {Pooling::StatusFxPoolIds::Toxic, true},
    {Pooling::StatusFxPoolIds::Explosion, false}, {Pooling::StatusFxPoolIds::GateLevelUp, false},
};

std::string EffectTemplate(const char* id) { return std::string("Prefabs/FX/") + id; }

GameObject* BuildEffect(const EffectPool& pool) {
    GameObject* fx = GameObject::Create(pool.id, PlayerTemplateHolder());
    auto* system = fx->AddComponent<engine::ParticleSystem>();
    system->main().loop = pool.loops;
    system->main().duration = pool.loops ? 1.f : 0.5f;
    system->main().startLifetime = 0.5f;
    fx->AddComponent<Pooling::PoolableParticleEffect>();
    return fx;
}

GameObject* Manager(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);  // values first, then it wakes
    return object;
}

engine::RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 size) {
    auto* rect =
        static_cast<engine::RectTransform*>(GameObject::Create<engine::RectTransform>(name, parent)->transform());
    rect->SetSizeDelta(size);
    return rect;
}

// The player root: controller, movement, camera, rail slide, stick pickup, squad and shooting.
GameObject* BuildPlayerRoot() {
    GameObject* root = Manager("Player");
    Transform* characters = GameObject::Create("Characters", root->transform())->transform();

    auto* controller = root->AddComponent<Player::PlayerController>();
    auto* movement = root->AddComponent<Player::PlayerMovement>();
    auto* camera = root->AddComponent<Player::PlayerCameraController>();
    auto* railSlide = root->AddComponent<Player::PlayerRailSlideController>();
    root->AddComponent<Player::PlayerStickPickupHandler>();
    auto* spawner = root->AddComponent<Player::PlayerWeaponSpawner>();
    auto* shooting = root->AddComponent<Player::PlayerShooting>();
    auto* king = root->AddComponent<Player::KingSetGiantTroopController>();
    auto* impulse = root->AddComponent<engine::ImpulseSource>();

    spawner->characterPrefab = engine::Resources::Load<GameObject>(PlayerCharacterTemplate);
    spawner->characterContainer = characters;
    spawner->rowSpacing = 0.8f;
    spawner->columnSpacing = 0.7f;
    // Bullets hit everything but the squad itself.
    shooting->shootingLayerMask = engine::LayerMask(~(1 << engine::LayerMask::NameToLayer("Character")));

    controller->container = characters;
    controller->playerMovement = movement;
    controller->cameraController = camera;
    controller->playerWeaponSpawner = spawner;
    controller->playerShooting = shooting;
    movement->selectorSpawner = controller;
    camera->railSlideController = railSlide;
    railSlide->playerController = controller;
    railSlide->playerMovement = movement;
    railSlide->railTierChangeImpulseSource = impulse;
    king->weaponSpawner = spawner;
    return root;
}

// The main camera with its brain, and the level builder's virtual cameras aimed at the squad.
void BuildCameras(Transform* player) {
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<engine::Camera>()->SetFieldOfView(60.f);
    main->AddComponent<engine::CameraBrain>();

    auto* creator = engine::SceneManager::FindFirstObjectByType<RunnerLevel::LevelCreation::LevelCreator>(true);
    if (creator == nullptr) return;
    // The run's cameras ride behind the squad at a fixed downward pitch, so the squad stands low
    // in the middle of the screen with the road ahead above it; the others aim at the squad.
    struct Aim {
        engine::VirtualCamera* camera;
        glm::vec3 offset;
        float fov;
        float pitch;  // degrees down; 0: turns to face the squad
    };
    const Aim aims[] = {
        {creator->VCamRunner(), {0.f, 9.f, -10.f}, 55.f, 27.f},
        {creator->VCamCleaning(), {0.f, 7.f, -8.f}, 55.f, 26.f},
        {creator->VCamSliding(), {0.f, 6.f, -12.f}, 60.f, 0.f},
        {creator->VCamLevelStart(), {0.f, 4.f, 8.f}, 50.f, 0.f},
        {creator->VCamLevelEnd(), {0.f, 10.f, -14.f}, 60.f, 0.f},
        {creator->VCamLevelEndProgress(), {0.f, 14.f, -18.f}, 60.f, 0.f},
    };
    for (const Aim& aim : aims) {
        if (aim.camera == nullptr) continue;
        aim.camera->SetFollow(player);
        if (aim.pitch > 0.f)
            aim.camera->transform()->SetRotation(glm::angleAxis(glm::radians(aim.pitch), glm::vec3(1.f, 0.f, 0.f)));
        else aim.camera->SetLookAt(player);
        aim.camera->SetFieldOfView(aim.fov);
        aim.camera->AddFollowBody().SetFollowOffset(aim.offset);
    }
}

// The badge over the slot bar telling that bonus weapons wait for the next run: a "+5" image
// for a small pending total, a "+10" one from ten weapons on. Right of the anvil button, left of
// the gear slot.
void BuildPendingBonusBadge(Transform* bar) {
    engine::RectTransform* badge = Rect("PendingTapPlayBonus", bar, {160, 90});
    badge->SetAnchoredPosition({200.f, 140.f});
    auto* indicator =
        badge->gameObject()->AddComponent<Vexa::Game::UI::Components::WeaponSlots::PendingTapPlayBonusIndicator>();
    engine::RectTransform* root = Rect("Root", badge, {160, 90});
    indicator->root = root->gameObject();
    const auto image = [&](const std::string& name, const std::string& text) {
        engine::RectTransform* look = Rect(name, root, {160, 90});
        screens::Icon("Icon", look, {40.f, 45.f}, {80.f, 80.f})
            ->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/skill_add_weapon_pack"));
        screens::Label("Amount", look, {120.f, 45.f}, {80.f, 60.f}, text, 36.f);
        return look->gameObject();
    };
    indicator->bonusPlus5Image = image("BonusPlus5", "+5");
    indicator->bonusPlus10Image = image("BonusPlus10", "+10");
    indicator->HideImmediate();
}

// The run's canvas: the slot bar with its widgets, the craft queue's centre and anvil button,
// and the equipment bar.
void BuildInventoryUi() {
    GameObject* canvas = GameObject::Create<engine::RectTransform>("Canvas Run");
    canvas->SetActive(false);
    // Under the screens' canvas: the screens and popups cover it, the run screen lets it show.
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(-1);
    static_cast<engine::RectTransform*>(canvas->transform())->SetSizeDelta({1080, 1920});
    Transform* ui = canvas->transform();

    engine::RectTransform* centre = Rect("CenterOfScreen", ui, {10, 10});
    engine::RectTransform* anvilButton = Rect("AnvilButton", ui, {200, 200});
    anvilButton->SetAnchoredPosition({0, -700});

    engine::RectTransform* bar = Rect("WeaponSlots", ui, {1000, 200});
    bar->SetAnchoredPosition({0, -850});
    auto* slots = bar->gameObject()->AddComponent<WeaponSlotManager>();
    slots->levelUpAnimation = screens::BuildLevelUpPulse(bar);
    // The equipped weapon's damage above its slot (the first), behind the damage icon.
    screens::Icon("CurrentWeaponDamageIcon", bar, {50.f, 235.f}, {44.f, 44.f})
        ->SetSprite(engine::Resources::Load<engine::Sprite>("Sprites/icon_stat_damage"));
    slots->currentWeaponDamageText =
        screens::Label("CurrentWeaponDamage", bar, {180.f, 235.f}, {200.f, 50.f}, "0", 40.f);
    slots->currentWeaponDamageText->SetAlignment(engine::TextAlignment::MiddleLeft);
    constexpr int kSlots = 5;
    for (int i = 0; i < kSlots; ++i) {
        engine::RectTransform* slot = Rect("Slot " + std::to_string(i), bar, {180, 180});
        slot->SetAnchoredPosition({-400.f + 200.f * static_cast<float>(i), 0.f});
        auto* widget = slot->gameObject()->AddComponent<Vexa::Game::UI::Components::WeaponSlots::WeaponSlotUI>();
        widget->imgParent = Rect("Img", slot, {160, 160});
        slots->weaponSlots.emplace_back(widget);
    }
    screens::BuildSecondaryEquippedGearSlot(bar);
    BuildPendingBonusBadge(bar);

    auto* queue = Manager("WeaponOperationManager")->AddComponent<WeaponOperationManager>();
    queue->centerOfScreen = centre;
    queue->anvilButton = anvilButton;
    auto* icons = Manager("WeaponIconAnimator")->AddComponent<WeaponIconAnimator>();
    icons->centerOfScreen = centre;
    // Apart by more than a frame at the centre's scale, so the crafted weapons stand side by side.
    icons->temporarySpawnOffsetX = 230.f;

    engine::RectTransform* equipment = Rect("EquipmentBar", ui, {1000, 160});
    equipment->SetAnchoredPosition({0, 800});
    auto* gear = equipment->gameObject()->AddComponent<PlayerEquipmentBarController>();
    gear->slotParent = Rect("Slots", equipment, {1000, 160});
    engine::RectTransform* firstSlot = Rect("FirstEquippedItemSlot", gear->slotParent.get(), {140, 140});
    gear->firstEquippedItemSlot = firstSlot->gameObject();
    gear->firstEquippedItemDamageText = Rect("Damage", firstSlot, {140, 40})->gameObject();
    engine::RectTransform* prestige = Rect("PrestigeDamage", equipment, {300, 60});
    gear->prestigeDamageLabel = prestige->gameObject()->AddComponent<Vexa::UI::Core::Components::Element::UIElement>();
    gear->prestigeDamageText = Rect("Value", prestige, {300, 60})->gameObject()->AddComponent<engine::Text>();
    gear->prestigeDamageText->SetRaycastTarget(false);  // a label: taps reach the screens under it

    canvas->SetActive(true);
    queue->gameObject()->SetActive(true);
    icons->gameObject()->SetActive(true);
}

// The general pool (hit flashes, status and shot effects) and one bullet pool per bullet row.
void BuildPools() {
    auto* pools = Manager("PoolManager")->AddComponent<Pooling::PoolManager>();
    auto* hitTemplate = engine::Resources::Load<GameObject>(GateHitParticleTemplate);
    // One hit flash serves the bullets' explosions, the hits on piles, currency stacks and
    // level-end columns, with or without a status, and a washed diamond's splash.
    if (auto* effect = hitTemplate != nullptr ? hitTemplate->GetComponent<Pooling::PoolableParticleEffect>() : nullptr)
        for (const char* id : {Bullets::BulletController::HIT_EXPLOSION_POOL_ID, "CollectibleHitParticle",
                               "BurnHitParticle", "ElectricHitParticle", "FreezeHitParticle", "ToxicHitParticle",
                               "DiamondSplashParticle", "LevelEndParticle"})
            pools->poolEntries.push_back(Pooling::PoolManager::PoolEntry::Of(id, effect, 10));
    for (const EffectPool& pool : kEffectPools) {
        auto* effectTemplate = engine::Resources::Load<GameObject>(EffectTemplate(pool.id));
        if (auto* effect =
                effectTemplate != nullptr ? effectTemplate->GetComponent<Pooling::PoolableParticleEffect>() : nullptr)
            pools->poolEntries.push_back(Pooling::PoolManager::PoolEntry::Of(pool.id, effect, 4));
    }
    for (const TrackPool& track : TrackPools()) {
        auto* shardTemplate = engine::Resources::Load<GameObject>(track.templatePath);
        if (auto* shard = shardTemplate != nullptr
                              ? shardTemplate->GetComponent<Collectibles::CollectibleParticleController>()
                              : nullptr)
            pools->poolEntries.push_back(Pooling::PoolManager::PoolEntry::Of(track.id, shard, track.preload));
    }
    // The run screen's currency particles, pooled under their template's name.
    for (const char* currency : {"Cash", "Diamond", "Gold"}) {
        auto* particleTemplate = engine::Resources::Load<GameObject>(screens::CurrencyParticlePath(currency));
        if (auto* particle = particleTemplate != nullptr
                                 ? particleTemplate->GetComponent<Collectibles::CurrencyParticleController>()
                                 : nullptr)
            pools->poolEntries.push_back(Pooling::PoolManager::PoolEntry::Of(particle->poolId, particle, 6));
    }
    pools->gameObject()->SetActive(true);

    auto* bullets = Manager("BulletPoolManager")->AddComponent<Pooling::BulletPoolManager>();
    DB_WeaponBullet::ForEachEntity([&](DB_WeaponBullet* bullet) { bullets->poolEntries.push_back({bullet, 20}); });
    bullets->gameObject()->SetActive(true);
}

}  // namespace

void RegisterPlayerPrefabs() {
    RegisterTemplate(std::string(SquadBarrierTemplate), &BuildSquadBarrier);
    RegisterTemplate(std::string(PlayerCharacterTemplate), &BuildCharacter);
    RegisterTemplate(std::string(GateHitParticleTemplate), &BuildGateHitParticle);
    for (const EffectPool& pool : kEffectPools)
        engine::Resources::RegisterFactory<GameObject>(
            EffectTemplate(pool.id), [pool]() -> std::shared_ptr<GameObject> {
                return std::shared_ptr<GameObject>(std::shared_ptr<void>{}, BuildEffect(pool));
            });
    RegisterRailPrefabs();
}

void BuildPlayerAndManagers(engine::Scene&) {
    BuildPools();
    for (GameObject* manager : {
             Manager("SkillManager")->AddComponent<SkillManager>()->gameObject(),
             Manager("MergeManager")->AddComponent<MergeManager>()->gameObject(),
             Manager("AnvilManager")->AddComponent<Anvil::AnvilManager>()->gameObject(),
             Manager("UpgradeManager")->AddComponent<Upgrade::UpgradeManager>()->gameObject(),
             Manager("IncrementalManager")->AddComponent<StatsIncremental::IncrementalManager>()->gameObject(),
             Manager("FXManager")->AddComponent<FXManager>()->gameObject(),
         })
        manager->SetActive(true);
    BuildInventoryUi();

    GameObject* player = BuildPlayerRoot();
    AddTrackSquadParts(player);
    BuildCameras(player->transform());
    player->SetActive(true);
}

}  // namespace content
