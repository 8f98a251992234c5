// Collectible piles and their shards, cleaning zones, the era sticks, the water-jet cleaners and
// the water unit that flies to the selector's slider. Each template is built on first load under
// an inactive holder kept across scenes, so copies wake and templates don't.
#include <array>
#include <memory>
#include <string>

#include "animation/ZelvoPlayer.h"
#include "content/prefabs/FlightAnimation.h"
#include "content/prefabs/Prefabs.h"
#include "content/prefabs/TrackParts.h"
#include "content/prefabs/WorldTemplate.h"
#include "data/world/DB_LevelObject.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/track/CleaningZoneController.h"
#include "game/track/CleaningZoneRoadController.h"
#include "game/track/CollectibleController.h"
#include "game/track/CollectibleParticleController.h"
#include "game/track/EraTemplateGenerator.h"
#include "game/track/PlayerWaterCounter.h"
#include "game/track/StickGrowthArea.h"
#include "game/track/StickPieceManager.h"
#include "game/combat/WeaponController.h"
#include "game/track/WeaponCleaning.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/paint/ChannelCounter.h"
#include "platform/render/paint/PaintableMesh.h"
#include "platform/render/paint/PaintableMeshTexture.h"
#include "ui/framework/UISlider.h"

namespace content {

using namespace Vexa::Game::Components;

namespace {

constexpr std::array<const char*, 6> kEras = {"stone", "bronze", "iron", "steam", "atomic", "orbital"};
constexpr std::array<const char*, 3> kJets = {"hose", "pressure_jet", "turbo_jet"};

engine::Transform* Holder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Track Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

void RegisterTemplate(const std::string& path, engine::GameObject* (*build)(const std::string& name)) {
    const std::string name = path.substr(path.rfind('/') + 1);
    engine::Resources::RegisterFactory<engine::GameObject>(
        path, [build, name]() -> std::shared_ptr<engine::GameObject> {
            // The holder owns the template; the registry only points at it.
            return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, build(name));
        });
}

engine::GameObject* Root(const std::string& name) { return engine::GameObject::Create(name, Holder()); }

engine::BoxCollider* Trigger(engine::GameObject* object, const glm::vec3& size) {
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetSize(size);
    return collider;
}

template <typename D>
D* ContactDetector(engine::Transform* parent, const char* name, float z, const glm::vec3& size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition({0.f, 0.5f, z});
    auto* detector = object->AddComponent<D>();
    detector->colliders.push_back(Trigger(object, size));
    return detector;
}

// A pile: shell 1 of 26 children over a second shell and a core, hit by bullets, closed by a
// troop's touch.
engine::GameObject* BuildPile(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* pile = root->AddComponent<Collectibles::CollectibleController>();
    engine::GameObject* hit = engine::GameObject::Create("DamageDetector", root->transform());
    hit->transform()->SetLocalPosition({0.f, 1.f, 0.f});
    auto* detector = hit->AddComponent<Detectors::DamageDetector>();
    detector->colliders.push_back(Trigger(hit, {3.f, 2.f, 3.f}));
    pile->damageDetector = detector;
    pile->playerInteractionDetector =
        ContactDetector<Detectors::PlayerInteractionDetector>(root->transform(), "Contact", 0.f, {3.f, 2.f, 1.f});
    engine::Transform* visual = engine::GameObject::Create("Visual", root->transform())->transform();
    pile->breakMainVisualRoot = visual;
    pile->hideOneLayerChildPerHit = true;
    pile->breakLayerRoot = engine::GameObject::Create("Layer1", visual)->transform();
    for (int i = 0; i < 26; ++i) engine::GameObject::Create("Part" + std::to_string(i), pile->breakLayerRoot.get());
    pile->breakLayerRootSecondary = engine::GameObject::Create("Layer2", visual)->transform();
    pile->breakInnerCoreRoot = engine::GameObject::Create("Core", visual)->transform();
    pile->collectiblePartSpawnPosition = engine::GameObject::Create("ShardSpawn", root->transform())->transform();
    pile->collectiblePartSpawnPosition->SetLocalPosition({0.f, 1.f, 0.f});
    pile->breakMainVisualRotateSpeed = 0.2f;
    return root;
}

// A shard: pooled under its template's name; it pops off the pile and flies to the run screen's
// evolver slider, so the shards of one hit land one after another.
constexpr float kShardFlightSeconds = 0.8f;
engine::GameObject* BuildShard(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* shard = root->AddComponent<Collectibles::CollectibleParticleController>();
    shard->poolId = name;
    engine::GameObject* model = engine::GameObject::Create("Model", root->transform());
    shard->model = model->transform();
    shard->visual = engine::GameObject::Create("Visual", model->transform());
    shard->fbShow = AddFlightAnimation(root->transform(), model->transform(), 1.f, kShardFlightSeconds);
    return root;
}

// A muddy pistol lying on the zone's road: washed clean enough, the pistol under the mud joins the
// squad.
void AddDirtyWeapon(engine::Transform* zone, const glm::vec3& at) {
    engine::GameObject* object = engine::GameObject::Create("DirtyWeapon", zone);
    object->transform()->SetLocalPosition(at);
    auto* dirty = object->AddComponent<Weapons::DirtyWeaponController>();
    engine::GameObject* mud = engine::GameObject::Create("Mud", object->transform());
    mud->transform()->SetLocalPosition({0.f, 0.05f, 0.f});
    mud->transform()->SetLocalScale({1.5f, 1.f, 1.5f});
    auto quad = std::make_shared<engine::Mesh>("MudQuad");
    quad->SetVertices({{-0.5f, 0.f, -0.5f}, {0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}});
    quad->SetUV({{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    quad->SetTriangles({0, 2, 1, 0, 3, 2});
    mud->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
    dirty->meshRenderer = mud->AddComponent<engine::MeshRenderer>();
    auto* paint = mud->AddComponent<engine::PaintableMeshTexture>();
    paint->SetSize(16, 16);
    paint->SetStartColor({1.f, 1.f, 1.f, 1.f});
    dirty->paintableMesh = mud->AddComponent<engine::PaintableMesh>();
    auto* counter = object->AddComponent<engine::ChannelCounter>();
    counter->AddTexture(paint);
    dirty->channelCounter = counter;
    dirty->cleanSuccessRatio = 0.1f;
    if (engine::GameObject* pistol = engine::Resources::Load<engine::GameObject>("Prefabs/Weapons/weapon_pistol")) {
        engine::GameObject* clean = engine::Instantiate(pistol, object->transform());
        clean->SetName("CleanWeapon");
        clean->transform()->SetLocalPosition({0.f, 0.f, 0.f});
        clean->SetActive(false);
        dirty->cleanWeaponController = clean->GetComponent<Weapons::WeaponController>();
    }
}

// A diamond under a layer of mud on the zone's road: washed half clear, it jumps into the run
// screen's zone bar for its XP.
void AddDiamond(engine::Transform* zone, const glm::vec3& at) {
    engine::GameObject* object = engine::GameObject::Create("Diamond", zone);
    object->transform()->SetLocalPosition(at);
    engine::GameObject* mud = engine::GameObject::Create("Mud", object->transform());
    mud->transform()->SetLocalPosition({0.f, 0.05f, 0.f});
    auto quad = std::make_shared<engine::Mesh>("DiamondMudQuad");
    quad->SetVertices({{-0.5f, 0.f, -0.5f}, {0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}, {-0.5f, 0.f, 0.5f}});
    quad->SetUV({{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}});
    quad->SetTriangles({0, 2, 1, 0, 3, 2});
    mud->AddComponent<engine::MeshFilter>()->SetSharedMesh(quad);
    mud->AddComponent<engine::MeshRenderer>();
    auto* paint = mud->AddComponent<engine::PaintableMeshTexture>();
    paint->SetSize(8, 8);
    paint->SetStartColor({1.f, 1.f, 1.f, 1.f});
    auto* counter = object->AddComponent<engine::ChannelCounter>();
    counter->AddTexture(paint);
    auto* diamond = object->AddComponent<Weapons::DiamondController>();
    diamond->channelCounter = counter;
    diamond->channel = engine::PaintChannel::Alpha;
    diamond->paintableMeshTexture = paint;
}

// A cleaning zone 40 long: the troops enter at its start, the water jet leaves at its end; both
// triggers span the road, so a squad steered to an edge inside the zone still leaves it.
engine::GameObject* BuildCleaningZone(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* zone = root->AddComponent<CleaningZones::CleaningZoneController>();
    zone->playerInteractionDetector =
        ContactDetector<Detectors::PlayerInteractionDetector>(root->transform(), "Entry", 0.f, {kRoadWidth, 2.f, 0.5f});
    zone->weaponCleanerInteractionDetector = ContactDetector<Detectors::WeaponCleanerInteractionDetector>(
        root->transform(), "Exit", 40.f, {kRoadWidth, 2.f, 0.5f});
    // The road's paint is watched for washed pixels that turn into zone experience.
    engine::GameObject* road = engine::GameObject::Create("WashingArea", root->transform());
    road->transform()->SetLocalPosition({0.f, 0.f, 20.f});
    auto* monitor = road->AddComponent<CleaningZones::CleaningZoneRoadController>();
    monitor->channelCounter = road->AddComponent<engine::ChannelCounter>();
    AddDirtyWeapon(root->transform(), {0.f, 0.f, 12.f});
    AddDiamond(root->transform(), {0.f, 0.f, 24.f});
    return root;
}

// The era's stick: an empty pole with its holder and inner pole, pieces 1 long. Its own still
// body keeps the pieces' contacts (they take the rail gold) off the troop that carries it.
engine::GameObject* BuildStick(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* growth = root->AddComponent<Sticks::StickGrowthController>();
    auto* stick = root->AddComponent<Sticks::StickPieceManager>();
    stick->stickPiecesRoot = engine::GameObject::Create("Pieces", root->transform())->transform();
    engine::GameObject* pieceHolder = engine::GameObject::Create("PieceTemplate", root->transform());
    pieceHolder->SetActive(false);
    engine::GameObject* piece = engine::GameObject::Create("StickPiece", pieceHolder->transform());
    piece->AddComponent<engine::BoxCollider>()->SetSize({1.f, 0.25f, 0.25f});
    AddModel(piece->transform(), "Model", {1.f, 0.25f, 0.25f}, "Materials/stick_piece");
    stick->stickPiecePrefab = piece;
    stick->piece = piece;
    engine::GameObject* holder = engine::GameObject::Create("StickHolder", root->transform());
    stick->stickHolder = holder;
    stick->insidePole = engine::GameObject::Create("InsidePole", holder->transform())->transform();
    // The troop hangs below the line of the pieces; a trail streams behind either side while the
    // stick is carried.
    growth->stickObject = stick->stickPiecesRoot;
    for (const float side : {-1.f, 1.f}) {
        engine::GameObject* fx =
            engine::GameObject::Create(side < 0.f ? "TrailFxLeft" : "TrailFxRight", root->transform());
        fx->transform()->SetLocalPosition({side * 2.f, 0.f, 0.f});
        auto* trail = fx->AddComponent<engine::TrailRenderer>();
        trail->SetTime(0.4f);
        trail->SetStartWidth(0.2f);
        trail->SetEndWidth(0.f);
        fx->SetActive(false);
        growth->trailFxs.emplace_back(fx);
    }
    return root;
}

// A water-jet cleaner: its spray reaches 3 ahead and its trigger reports it to the zone's end.
engine::GameObject* BuildCleaner(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* cleaner = root->AddComponent<Weapons::WeaponCleanerController>();
    cleaner->cleaningAreaLength = name.rfind("turbo", 0) == 0 ? 5.f : name.rfind("pressure", 0) == 0 ? 4.f : 3.f;
    cleaner->meshWater = engine::GameObject::Create("Water", root->transform())->transform();
    cleaner->cleanerParticleSpawnPoint = engine::GameObject::Create("Nozzle", root->transform())->transform();
    cleaner->cleanerParticleSpawnPoint->SetLocalPosition({0.f, 0.5f, 0.5f});
    Trigger(root, {1.f, 1.f, 1.f});
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    root->AddComponent<Weapons::WeaponCleanerInteraction>();
    return root;
}

// The slider look of a kind of water jet: a bar with its fill and the jet's icon at its end.
engine::GameObject* BuildJetSlider(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>(name, Holder());
    auto* rect = static_cast<engine::RectTransform*>(root->transform());
    rect->SetSizeDelta({600.f, 80.f});
    root->AddComponent<engine::Image>()->SetColor({0.1f, 0.2f, 0.35f, 0.8f});
    auto* slider = root->AddComponent<Vexa::UI::Core::Components::UISlider>();
    engine::GameObject* fill = engine::GameObject::Create<engine::RectTransform>("Fill", root->transform());
    auto* fillRect = static_cast<engine::RectTransform*>(fill->transform());
    fillRect->SetAnchorMin({0.f, 0.f});
    fillRect->SetAnchorMax({1.f, 1.f});
    fillRect->SetSizeDelta({0.f, 0.f});
    fill->AddComponent<engine::Image>()->SetColor({0.3f, 0.7f, 1.f, 1.f});
    slider->SetFillRect(fillRect);
    engine::GameObject* icon = engine::GameObject::Create<engine::RectTransform>("Icon", root->transform());
    auto* iconRect = static_cast<engine::RectTransform*>(icon->transform());
    iconRect->SetAnchorMin({1.f, 0.5f});
    iconRect->SetAnchorMax({1.f, 0.5f});
    iconRect->SetSizeDelta({96.f, 96.f});
    icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
    return root;
}

// One unit of Water flying to the selector's slider.
engine::GameObject* BuildWaterUnit(const std::string& name) { return Root(name); }

// The generators the layouts place under the table's level-object names.
template <typename G>
engine::GameObject* BuildGenerator(const std::string& name) {
    engine::GameObject* root = Root(name);
    auto* generator = root->AddComponent<G>();
    generator->container = engine::GameObject::Create("Container", root->transform())->transform();
    generator->levelObjectPrefab = DB_LevelObject::GetEntity(name);
    return root;
}

}  // namespace

void RegisterTrackPrefabs() {
    RegisterTemplate("Prefabs/LevelObjects/Collectible", &BuildGenerator<Collectibles::CollectibleGenerator>);
    RegisterTemplate("Prefabs/LevelObjects/CleaningZone", &BuildGenerator<CleaningZones::CleaningZoneGenerator>);
    for (const char* era : kEras) {
        const std::string e(era);
        RegisterTemplate("Prefabs/Collectibles/pile_" + e, &BuildPile);
        RegisterTemplate("Prefabs/Collectibles/part_" + e, &BuildShard);
        RegisterTemplate("Prefabs/CleaningZone/cleaning_zone_" + e, &BuildCleaningZone);
        RegisterTemplate("Prefabs/Stick/stick_" + e, &BuildStick);
        for (const char* jet : kJets)
            RegisterTemplate("Prefabs/WaterJets/" + std::string(jet) + "_" + e, &BuildCleaner);
    }
    for (const char* jet : kJets) RegisterTemplate("Prefabs/WaterJets/slider_" + std::string(jet), &BuildJetSlider);
    RegisterTemplate("Prefabs/Currency/particle2d_water", &BuildWaterUnit);
}

std::vector<TrackPool> TrackPools() {
    std::vector<TrackPool> pools;
    for (const char* era : kEras)
        pools.push_back({"part_" + std::string(era), "Prefabs/Collectibles/part_" + std::string(era), 15});
    return pools;
}

void AddTrackSquadParts(engine::GameObject* playerRoot) {
    if (!playerRoot) return;
    engine::GameObject::Create("WaterCounter", playerRoot->transform())->AddComponent<Player::PlayerWaterCounter>();
    engine::GameObject* cleaners = engine::GameObject::Create("WaterJetCleaners", playerRoot->transform());
    cleaners->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    cleaners->AddComponent<Weapons::WeaponCleanerSelector>();
}

}  // namespace content
