// The placed level objects: weapon and water gates (and the era gate looks the gate generator
// places), money and gem stacks, obstacles with breakable parts and giants. Each template is
// built once, on its first load, under an inactive holder kept across scenes, so copies wake and
// templates don't.
#include "content/prefabs/Prefabs.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "content/prefabs/PlayerParts.h"
#include "data/core/DB_Currency.h"
#include "data/world/DB_LevelObject.h"
#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "game/combat/PlayerBarrierController.h"
#include "game/runner/CharacterManager.h"
#include "game/track/BreakablePart.h"
#include "game/track/CurrencyCollectibleController.h"
#include "game/track/GateController.h"
#include "game/track/GateFillBar.h"
#include "game/track/GiantController.h"
#include "game/track/ObstacleController.h"
#include "game/track/ObstacleHealthLabel.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/flow/hud/WorldLabelGuard.h"

namespace content {
namespace {

using Vexa::Game::Components::RunnerObject;
using Vexa::Game::Components::Collectibles::CurrencyCollectibleController;
using Vexa::Game::Components::Detectors::DamageDetector;
using Vexa::Game::Components::Detectors::PlayerInteractionDetector;
using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Components::Gates::GateFillBarSlider;
using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Components::Obstacles::ObstacleController;
using Vexa::Game::Components::Obstacles::BreakableParts::BreakablePart;
using Vexa::Game::Components::Obstacles::BreakableParts::BreakablePartController;

constexpr std::string_view kDamageTargetName = "DamageTarget";
constexpr std::string_view kContactTargetName = "ContactTarget";
// Enough hands for the most troops a layout gives a giant.
constexpr int kGiantHandSockets = 6;

// The builders hang their templates under this one object. It is switched off before its transform
// is handed out, so nothing is attached while it is still active, and it is made anew only when
// the reference is empty.
engine::Transform* TemplateHolder() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("Level Object Templates");
        holder->SetActive(false);
        engine::SceneManager::DontDestroyOnLoad(holder.get());
    }
    return holder->transform();
}

using Builder = engine::GameObject* (*)(const std::string& name);
using Vexa::Game::UI::Components::FloatingText::WorldLabelGuard;

// Registration builds nothing: name and build are captured by value and used when the factory is
// called. The pointer it returns owns nothing, so dropping its last copy does not delete the
// template.
void RegisterTemplate(const std::string& path, const std::string& name, Builder build) {
    engine::Resources::RegisterFactory<engine::GameObject>(
        path, [name, build]() -> std::shared_ptr<engine::GameObject> {
            // The holder owns the template; the registry only points at it.
            return std::shared_ptr<engine::GameObject>(std::shared_ptr<void>{}, build(name));
        });
}

// A missing row is logged and returned as null. The builders store the result unchecked, so the
// template is still built and its levelObjectPrefab stays null.
DB_LevelObject* Row(const char* kind) {
    DB_LevelObject* row = DB_LevelObject::GetEntity(kind);
    if (row == nullptr)
        engine::Debug::LogError(fmt::format("LevelObjects: no LevelObject row '{}'; the template has no kind.", kind));
    return row;
}

// The centre is in the object's own space, so a box whose centre height is half its height stands
// on the object's origin: height 2 with centre 1 covers 0 to 2.
engine::BoxCollider* AddTrigger(engine::GameObject* object, const glm::vec3& size, const glm::vec3& center) {
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(true);
    return box;
}

// The root with its content and model containers.
engine::GameObject* MakeRoot(const std::string& name, RunnerObject* (*addController)(engine::GameObject*),
                             RunnerObject*& controller) {
    // The root is created straight under the inactive holder, so the controller added next can
    // have its fields filled in afterwards without waking first.
    engine::GameObject* root = engine::GameObject::Create(name, TemplateHolder());
    // The caller gets the controller back as a RunnerObject and casts it down itself, which is
    // valid only while the cast names the same class that Add was instantiated with.
    controller = addController(root);
    engine::Transform* container = engine::GameObject::Create("Container", root->transform())->transform();
    engine::Transform* model = engine::GameObject::Create("Model", container)->transform();
    // The model container sits inside the container: moving the container carries both, while
    // moving the model container leaves alone what the builders hang from the container itself,
    // such as labels and effect anchors.
    controller->container = container;
    controller->modelContainer = model;
    return root;
}

// Bullets meet this box; its detector hands the hit to the owner.
DamageDetector* AddDamageTarget(engine::GameObject* root, const glm::vec3& size, const glm::vec3& center) {
    // The target hangs from the root beside the container, not inside it, so moving or scaling the
    // container or the model leaves the hit box where it is.
    engine::GameObject* object = engine::GameObject::Create(std::string(kDamageTargetName), root->transform());
    engine::BoxCollider* box = AddTrigger(object, size, center);
    auto* detector = object->AddComponent<DamageDetector>();
    detector->colliders.emplace_back(box);
    return detector;
}

// The squad's troops touch this box, just behind the damage box so bullets meet that first.
PlayerInteractionDetector* AddContactTarget(engine::GameObject* root, const glm::vec3& size, const glm::vec3& center) {
    engine::GameObject* object = engine::GameObject::Create(std::string(kContactTargetName), root->transform());
    // The shift moves the whole box along z. The obstacle's boxes are 1 deep, so damage covers
    // -0.5 to 0.5 and contact 0 to 1; the gate's are 0.4 deep, so damage covers -0.2 to 0.2 and
    // contact 0.3 to 0.7. A deeper box needs this offset checked again.
    object->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    engine::BoxCollider* box = AddTrigger(object, size, center);
    auto* detector = object->AddComponent<PlayerInteractionDetector>();
    detector->colliders.emplace_back(box);
    return detector;
}

// Gives AddComponent one plain signature for every controller, so MakeRoot can take it as a
// function pointer. T must derive from RunnerObject for the return to convert.
template <typename T>
RunnerObject* Add(engine::GameObject* root) {
    return root->AddComponent<T>();
}

// Gates.

constexpr glm::vec3 kGateSize{2.8f, 3.f, 0.4f};
// Half of the gate's height of 3, so both of its boxes reach from the ground to 3; change the two
// constants together.
constexpr glm::vec3 kGateCenter{0.f, 1.5f, 0.f};

// The kind picks only the LevelObject row. Everything else is the same for weapon and water gates,
// so a change here reaches both, and their era looks too.
engine::GameObject* BuildGate(const std::string& name, const char* kind) {
    RunnerObject* base = nullptr;
    engine::GameObject* root = MakeRoot(name, &Add<GateController>, base);
    auto* gate = static_cast<GateController*>(base);
    gate->levelObjectPrefab = Row(kind);
    gate->currentValue = 1.f;
    gate->damageDetector = AddDamageTarget(root, kGateSize, kGateCenter);
    gate->playerInteractionDetector = AddContactTarget(root, kGateSize, kGateCenter);
    // The fill bar above the gate: a world-space canvas in metres, its fill sized by the slider.
    engine::GameObject* bar = engine::GameObject::Create<engine::RectTransform>("FillBar", gate->container.get());
    // This canvas keeps a scale of 1, unlike the one for the numbers below, so its 2.4 by 0.3 are
    // world units: a little narrower than the 2.8 wide gate, and placed above its top at 3.
    bar->transform()->SetLocalPosition({0.f, 3.3f, 0.f});
    static_cast<engine::RectTransform*>(bar->transform())->SetSizeDelta({2.4f, 0.3f});
    bar->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    bar->AddComponent<engine::Image>()->SetColor({0.08f, 0.1f, 0.16f, 0.9f});
    engine::GameObject* fill = engine::GameObject::Create<engine::RectTransform>("Fill", bar->transform());
    auto* fillRect = static_cast<engine::RectTransform*>(fill->transform());
    // Anchors on opposite corners with no extra size make the fill cover the whole bar, whatever
    // size the bar is given.
    fillRect->SetAnchorMin({0.f, 0.f});
    fillRect->SetAnchorMax({1.f, 1.f});
    fillRect->SetSizeDelta({0.f, 0.f});
    fill->AddComponent<engine::Image>()->SetColor({0.3f, 0.85f, 0.4f, 1.f});
    gate->fillBarSlider = bar->AddComponent<GateFillBarSlider>();
    gate->fillBarSlider->SetFillRect(fillRect);
    gate->fillBarSlider->SetInteractable(false);
    engine::GameObject* spawn = engine::GameObject::Create("CurrencySpawn", gate->container.get());
    spawn->transform()->SetLocalPosition({0.f, 1.5f, 0.f});
    gate->currencyParticleSpawnTransform = spawn->transform();
    // The gate's mesh: slot 0 the body (its texture offset picks the level's look), slot 1 the canvas.
    auto* mesh = engine::GameObject::Create("Gate", gate->modelContainer.get())->AddComponent<engine::MeshRenderer>();
    // Both materials are made anew in each build, so changing the one on a gate template does not
    // touch the templates of the other gates.
    auto body = std::make_shared<engine::Material>();
    body->SetName("gate_body");
    // The first two numbers are the texture's scale and the last two its offset, so the body
    // starts with the texture unscaled and unshifted.
    body->SetVector("_MainTex_ST", glm::vec4(1.f, 1.f, 0.f, 0.f));
    auto canvasMaterial = std::make_shared<engine::Material>();
    canvasMaterial->SetName("gate_canvas");
    mesh->SetMaterials({body, canvasMaterial});
    gate->gateMeshRenderer = mesh;
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas", gate->container.get());
    // The gate's box is 0.4 deep with its front face at z -0.2, so -0.25 puts the numbers just in
    // front of it, on the side the bullets come from.
    canvas->transform()->SetLocalPosition({0.f, 2.2f, -0.25f});
    // At this scale the 280 units of width set below come to 2.8, the gate's own width. Positions
    // and font sizes inside the canvas shrink by the same factor.
    canvas->transform()->SetLocalScale(glm::vec3(0.01f));
    // Its value and the next threshold, in canvas units (1 cm).
    static_cast<engine::RectTransform*>(canvas->transform())->SetSizeDelta({280.f, 300.f});
    canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    const auto number = [&](const char* numberName, float y, float size) {
        engine::GameObject* at = engine::GameObject::Create<engine::RectTransform>(numberName, canvas->transform());
        // Each number hidden by itself where the screens would cover or cut it.
        at->AddComponent<engine::CanvasGroup>();
        at->AddComponent<WorldLabelGuard>();
        auto* rect = static_cast<engine::RectTransform*>(at->transform());
        // The height follows the font size with some room to spare: 117 units for a size of 90,
        // 72.8 for a size of 56.
        rect->SetSizeDelta({280.f, size * 1.3f});
        rect->SetAnchoredPosition({0.f, y});
        auto* text = at->AddComponent<engine::Text>();
        text->SetFontSize(size);
        text->SetAlignment(engine::TextAlignment::MiddleCenter);
        text->SetRaycastTarget(false);
        return text;
    };
    // The threshold sits 90 units under the value, which is 0.9 in the world after the canvas
    // scale.
    gate->txtValue = number("Value", 0.f, 90.f);
    gate->txtThreshold = number("Threshold", -90.f, 56.f);
    gate->currentCraftImage =
        engine::GameObject::Create<engine::RectTransform>("CurrentCraft", canvas->transform())->transform();
    gate->iconContainer = engine::GameObject::Create<engine::RectTransform>("Icons", canvas->transform())->transform();
    // Where the status visuals of hits play.
    auto anchor = [&](const char* anchorName, float y) {
        engine::GameObject* at = engine::GameObject::Create(anchorName, gate->container.get());
        at->transform()->SetLocalPosition({0.f, y, 0.f});
        return at->transform();
    };
    // Each status has its own anchor object, all at half the gate's height; the level-up effect
    // alone plays at the top, at 3.
    gate->flameFxAnchor = anchor("FlameFx", 1.5f);
    gate->electricFxAnchor = anchor("ElectricFx", 1.5f);
    gate->freezeFxAnchor = anchor("FreezeFx", 1.5f);
    gate->toxicFxAnchor = anchor("ToxicFx", 1.5f);
    gate->explosionFxAnchor = anchor("ExplosionFx", 1.5f);
    gate->levelUpFxAnchor = anchor("LevelUpFx", 3.f);
    return root;
}

// Builder is a plain function pointer that takes only a name, so the kind is fixed by a small
// function for each gate rather than by a capturing lambda.
engine::GameObject* BuildWeaponGate(const std::string& name) { return BuildGate(name, "WeaponGate"); }
engine::GameObject* BuildWaterGate(const std::string& name) { return BuildGate(name, "WaterGate"); }

// Currency stacks.

constexpr int kStackParts = 8;

// Money and gems differ only in the row and the currency passed in. Both boxes are 1.6 cubes
// raised by 0.8, so they stand on the ground.
engine::GameObject* BuildStack(const std::string& name, const char* kind, DB_Currency* currency) {
    RunnerObject* base = nullptr;
    engine::GameObject* root = MakeRoot(name, &Add<CurrencyCollectibleController>, base);
    auto* stack = static_cast<CurrencyCollectibleController*>(base);
    stack->levelObjectPrefab = Row(kind);
    stack->currencyType = currency;
    stack->damageDetector = AddDamageTarget(root, {1.6f, 1.6f, 1.6f}, {0.f, 0.8f, 0.f});
    stack->playerInteractionDetector = AddContactTarget(root, {1.6f, 1.6f, 1.6f}, {0.f, 0.8f, 0.f});
    // One point at the middle of the box serves all five effects, so moving it moves every one of
    // them, whereas the gate has an object for each.
    engine::Transform* fxAt = engine::GameObject::Create("Fx", stack->container.get())->transform();
    fxAt->SetLocalPosition({0.f, 0.8f, 0.f});
    stack->flameFxAnchor = stack->electricFxAnchor = stack->freezeFxAnchor = stack->toxicFxAnchor =
        stack->explosionFxAnchor = fxAt;
    for (int i = 0; i < kStackParts; ++i) {
        engine::GameObject* part =
            engine::GameObject::Create(fmt::format("Part {}", i + 1), stack->modelContainer.get());
        // The parts rise in steps of 0.2, from 0 for the first to 1.4 for the eighth, within the
        // 1.6 high box. The list is filled in the same order, so a lower index is always a lower
        // part.
        part->transform()->SetLocalPosition({0.f, 0.2f * static_cast<float>(i), 0.f});
        stack->gameObjectList.emplace_back(part);
    }
    return root;
}

// The currency is asked for when the template is built, not when it is registered, so its data has
// to be ready by the first load.
engine::GameObject* BuildMoneyStack(const std::string& name) {
    return BuildStack(name, "MoneyCollectible", DB_Currency::E_Cash());
}
engine::GameObject* BuildGemStack(const std::string& name) {
    return BuildStack(name, "GemCollectible", DB_Currency::E_Diamond());
}

// Obstacles.

constexpr int kObstacleParts = 4;

engine::GameObject* BuildObstacle(const std::string& name) {
    RunnerObject* base = nullptr;
    engine::GameObject* root = MakeRoot(name, &Add<ObstacleController>, base);
    auto* obstacle = static_cast<ObstacleController*>(base);
    obstacle->levelObjectPrefab = Row("Obstacle");
    obstacle->damageDetector = AddDamageTarget(root, {2.f, 2.f, 1.f}, {0.f, 1.f, 0.f});
    obstacle->playerInteractionDetector = AddContactTarget(root, {2.f, 2.f, 1.f}, {0.f, 1.f, 0.f});
    auto* parts = root->AddComponent<BreakablePartController>();
    for (int i = 0; i < kObstacleParts; ++i) {
        engine::GameObject* piece =
            engine::GameObject::Create(fmt::format("Piece {}", i + 1), obstacle->modelContainer.get());
        // Even pieces go left and odd ones right, the first two on top: (-0.5, 1.5), (0.5, 1.5),
        // (-0.5, 0.5), (0.5, 0.5). These are the centres of the four quarters of the 2 by 2 box.
        // More than four pieces would share the lower places.
        piece->transform()->SetLocalPosition({(i % 2 == 0 ? -0.5f : 0.5f), i < 2 ? 1.5f : 0.5f, 0.f});
        auto* body = piece->AddComponent<engine::Rigidbody>();
        // A kinematic body is not moved by gravity or forces, so the pieces hold together for as
        // long as this stays set.
        body->SetIsKinematic(true);
        auto* part = piece->AddComponent<BreakablePart>();
        part->rb = body;
        parts->breakableParts.emplace_back(part);
    }
    // Its health over it, narrower than the lane, so two obstacles side by side keep theirs apart.
    auto* label = root->AddComponent<Vexa::Game::Components::Obstacles::ObstacleHealthLabel>();
    label->obstacle = obstacle;
    label->txtHealth = WorldLabel("Health", obstacle->container.get(), {0.f, 2.6f, 0.f}, 100.f);
    // WorldLabel gives a width of 400 units, so it is cut here to 260, or 2.6 in the world. The
    // cast relies on WorldLabel creating its object with a RectTransform.
    static_cast<engine::RectTransform*>(label->txtHealth->transform())->SetSizeDelta({260.f, 130.f});
    return root;
}

// Giants.

// The troop a giant holds in each hand; once fallen, the squad adopts it as a temporary troop.
engine::GameObject* GiantTroopTemplate() {
    // One template serves every giant; the first build makes it and later calls return the same
    // object.
    static engine::Ref<engine::GameObject> troop;
    if (troop) return troop.get();
    troop = engine::GameObject::Create("GiantTroop", TemplateHolder());
    auto* body = troop->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the troop stays where the giant's hand puts it instead of
    // dropping under physics.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* character = troop->AddComponent<Vexa::Game::Components::Characters::CharacterManager>();
    engine::GameObject* hand = engine::GameObject::Create("RightHand", troop->transform());
    hand->transform()->SetLocalPosition({0.35f, 1.1f, 0.2f});
    // Of the driver's parts only the right hand is set here. The animator, left hand and bullet
    // point that BuildCharacter fills in are not set on this troop.
    character->rightHandTransform = hand->transform();
    // Adopted into the squad, it takes the Dragon set's barrier like every other troop.
    auto* barrier = troop->AddComponent<Vexa::Game::Components::Player::PlayerBarrierController>();
    // RegisterPlayerPrefabs registers this path, so it has to run before the first giant is
    // loaded.
    barrier->barrierPrefab = engine::Resources::Load<engine::GameObject>(SquadBarrierTemplate);
    return troop.get();
}

// Unlike the gates, stacks and obstacles, a giant gets a damage box but no contact target, so its
// playerInteractionDetector is not set here.
engine::GameObject* BuildGiant(const std::string& name) {
    RunnerObject* base = nullptr;
    engine::GameObject* root = MakeRoot(name, &Add<GiantController>, base);
    auto* giant = static_cast<GiantController*>(base);
    giant->levelObjectPrefab = Row("Giant");
    giant->damageDetector = AddDamageTarget(root, {3.f, 6.f, 2.f}, {0.f, 3.f, 0.f});
    giant->characterPrefab = GiantTroopTemplate();
    giant->txtHealth = WorldLabel("Health", giant->container.get(), {0.f, 6.6f, 0.f}, 110.f);
    for (int i = 0; i < kGiantHandSockets; ++i) {
        engine::GameObject* socket =
            engine::GameObject::Create(fmt::format("HandSocket {}", i + 1), giant->modelContainer.get());
        const float side = i % 2 == 0 ? -1.f : 1.f;
        // Even sockets go left and odd ones right, just outside the 3 wide box. The whole-number i
        // / 2 gives both sockets of a pair the same height: 3.5 for 0 and 1, 4.1 for 2 and 3, 4.7
        // for 4 and 5.
        socket->transform()->SetLocalPosition({side * 1.8f, 3.5f + 0.6f * static_cast<float>(i / 2), 0.f});
        giant->handSockets.emplace_back(socket->transform());
    }
    return root;
}

// These names become part of the load paths, such as Prefabs/Gates/weapon_gate_stone, so renaming
// one changes the path a caller must ask for. Keep the size equal to the list: a larger one leaves
// null names for the formatting below.
constexpr std::array<const char*, 6> kEras{"stone", "bronze", "iron", "steam", "atomic", "orbital"};

}  // namespace

// Has to run before any of these paths is loaded. It only records factories, so it needs no data
// rows yet.
void RegisterLevelObjectPrefabs() {
    RegisterTemplate("Prefabs/LevelObjects/WeaponGate", "WeaponGate", &BuildWeaponGate);
    RegisterTemplate("Prefabs/LevelObjects/WaterGate", "WaterGate", &BuildWaterGate);
    RegisterTemplate("Prefabs/LevelObjects/MoneyCollectible", "MoneyCollectible", &BuildMoneyStack);
    RegisterTemplate("Prefabs/LevelObjects/GemCollectible", "GemCollectible", &BuildGemStack);
    RegisterTemplate("Prefabs/LevelObjects/Obstacle", "Obstacle", &BuildObstacle);
    RegisterTemplate("Prefabs/LevelObjects/Giant", "Giant", &BuildGiant);
    // The era looks of the gates, placed by the gate generator.
    for (const char* era : kEras) {
        // The era gates use the plain gates' builders, so each becomes a separate template that
        // differs from the plain one only in its path and object name.
        RegisterTemplate(fmt::format("Prefabs/Gates/weapon_gate_{}", era), fmt::format("weapon_gate_{}", era),
                         &BuildWeaponGate);
        RegisterTemplate(fmt::format("Prefabs/Gates/water_gate_{}", era), fmt::format("water_gate_{}", era),
                         &BuildWaterGate);
    }
}

// Canvas, group, guard and text share one object, so the returned text's transform is also the
// canvas's, and a caller that resizes it resizes the whole label. At a scale of 0.01 a font size
// of 100 gives a label 4 wide and 1.3 high, before any scale of the parent.
engine::Text* WorldLabel(const std::string& name, engine::Transform* parent, const glm::vec3& at, float fontSize) {
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>(name, parent);
    canvas->transform()->SetLocalPosition(at);
    canvas->transform()->SetLocalScale(glm::vec3(0.01f));
    static_cast<engine::RectTransform*>(canvas->transform())->SetSizeDelta({400.f, fontSize * 1.3f});
    canvas->AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    // Hidden through its canvas group where the screens would cover or cut it.
    canvas->AddComponent<engine::CanvasGroup>();
    canvas->AddComponent<WorldLabelGuard>();
    auto* text = canvas->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAlignment::MiddleCenter);
    // The label is only for show, so taps pass through it to whatever lies behind.
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace content
