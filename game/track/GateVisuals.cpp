// The looks of a gate: its body and canvas materials from the era's material rows, the craft
// icon of the current anvil weapon and one small icon per weapon a weapon gate will grant.
#include <algorithm>
#include <memory>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_GateMaterials.h"
#include "data/world/DB_Gates.h"
#include "game/boot/ScreenHooks.h"
#include "game/track/GateController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::Gates {

namespace {

// Slots in the mesh renderer's material list; the order of materials on the gate mesh must match
// them.
constexpr int GATE_BODY_MATERIAL_INDEX = 0;
constexpr int GATE_CANVAS_MATERIAL_INDEX = 1;
constexpr const char* MAIN_TEX_ST = "_MainTex_ST";

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// The era's anvil rung of the current anvil level, else its last rung.
DB_Anvil* AnvilRowForIcons(const DB_Era* era) {
    const std::vector<DB_Anvil*> rows = era->Anvil();
    if (rows.empty()) return nullptr;
    const int level = era->AnvilLevel();
    // Anvil levels count from 1, so level 3 takes rows[2]. Level 0, or a level past the list,
    // falls through to the last row.
    if (level >= 1 && level <= static_cast<int>(rows.size())) return rows[static_cast<std::size_t>(level - 1)];
    return rows.back();
}

engine::GameObject* IconTemplate(const DB_Anvil* anvil) {
    const DB_AnvilWeaponRarity* rarity = anvil ? anvil->Rarity() : nullptr;
    // A gap anywhere along the chain gives null, which the icon methods log before they stop.
    return rarity ? rarity->BasicFramePrefab() : nullptr;
}

}  // namespace

// Materials.

void GateController::UpdateGateMaterials(DB_Era* _era) {
    if (!currentGateEntity) return;
    const std::vector<DB_GateMaterials*> rows = currentGateEntity->GateMaterials();
    if (rows.empty()) {
        engine::Debug::LogWarning("GateMaterials list is empty for gate '" + currentGateEntity->RowName() + "'.", this);
        return;
    }
    // A gate that is neither a water gate nor a weapon gate keeps index 0, the first row, as does
    // a weapon gate without an era.
    int index = 0;
    if (isWaterGate) index = GetWaterGateCapacityLevel() - 1;
    else if (isWeaponGate && _era) index = _era->AnvilLevel() - 1;
    // Levels outside the list take the nearest row: with 5 rows, level 7 gives index 6 and is held
    // at 4, and level 0 gives -1 and is held at 0.
    index = std::clamp(index, 0, static_cast<int>(rows.size()) - 1);
    ApplyGateVisualsFromDatabaseRow(rows[static_cast<std::size_t>(index)]);
}

void GateController::ApplyGateVisualsFromDatabaseRow(DB_GateMaterials* _row) {
    engine::MeshRenderer* renderer = gateMeshRenderer.get();
    if (!_row || !renderer || renderer->sharedMaterials().empty()) return;
    debugLastAppliedMaterialOffset = _row->MaterialOffset();
    debugLastGateMaterialsRowName = _row->RowName().empty() ? "-" : _row->RowName();
    // The canvas comes before the body checks, so it changes even when the body material has no
    // texture offset to set. It also replaces the renderer's material list, which is why the body
    // slot is read only afterwards.
    ApplyCanvasMaterialFromRow(_row);
    const std::shared_ptr<engine::Material>& body = renderer->sharedMaterials()[GATE_BODY_MATERIAL_INDEX];
    if (!body || !body->HasProperty(MAIN_TEX_ST)) return;
    // Only the texture offset changes: one body texture holds the looks of every level.
    const glm::vec4 st = body->GetVector(MAIN_TEX_ST);
    // The property block overrides the offset for this renderer's body slot and leaves the shared
    // material as it is, so other gates using that material keep their look. Tiling (x, y) comes
    // from the material and the offset (z, w) from the row, so applying rows one after another
    // does not add offsets up.
    gateMaterialPropertyBlock.Clear();
    gateMaterialPropertyBlock.SetVector(MAIN_TEX_ST,
                                        glm::vec4(st.x, st.y, _row->MaterialOffset().x, _row->MaterialOffset().y));
    renderer->SetPropertyBlock(gateMaterialPropertyBlock, GATE_BODY_MATERIAL_INDEX);
}

void GateController::ApplyCanvasMaterialFromRow(DB_GateMaterials* _row) {
    engine::MeshRenderer* renderer = gateMeshRenderer.get();
    // The canvas sits in slot 1, so the renderer needs at least two materials.
    if (!_row || !renderer || renderer->sharedMaterials().size() < 2) return;
    // An empty block removes earlier overrides from the canvas slot, even when the row brings no
    // canvas material.
    renderer->SetPropertyBlock(engine::MaterialPropertyBlock(), GATE_CANVAS_MATERIAL_INDEX);
    engine::Material* canvas = _row->CanvasMaterial();
    if (!canvas) return;
    // The gate gets its own copy, so changes made to its canvas do not reach the material held by
    // the row.
    runtimeCanvasMaterialInstance = std::make_shared<engine::Material>(*canvas);
    // SetMaterials takes the whole list, so the current one is copied and a single slot exchanged;
    // the body material stays the same object.
    std::vector<std::shared_ptr<engine::Material>> slots = renderer->sharedMaterials();
    slots[GATE_CANVAS_MATERIAL_INDEX] = runtimeCanvasMaterialInstance;
    renderer->SetMaterials(std::move(slots));
}

void GateController::ApplyCanvasToFirstGateMaterialsRow() {
    if (!currentGateEntity || !gateMeshRenderer) return;
    const std::vector<DB_GateMaterials*> rows = currentGateEntity->GateMaterials();
    if (!rows.empty()) ApplyCanvasMaterialFromRow(rows.front());
}

// Icons.

void GateController::ClearCurrentCraftIcon() {
    if (engine::GameObject* icon = currentCraftIconInstance.get()) engine::Destroy(icon);
    currentCraftIconInstance = nullptr;
}

void GateController::SpawnCurrentCraftIcon() {
    engine::Transform* parent = currentCraftImage.get();
    if (!parent) {
        engine::Debug::LogWarning("CurrentCraftImage is not assigned. Cannot spawn current craft icon.", this);
        return;
    }
    // The old icon goes before the lookups, so a failed lookup leaves no icon instead of one for
    // an outdated anvil level.
    ClearCurrentCraftIcon();
    DB_Era* era = CurrentEra();
    if (!era) {
        engine::Debug::LogWarning("Current era is null. Cannot spawn current craft icon.", this);
        return;
    }
    DB_Anvil* rung = AnvilRowForIcons(era);
    engine::GameObject* templ = IconTemplate(rung);
    if (!templ) {
        engine::Debug::LogWarning("Anvil or BasicFramePrefab is null. Cannot spawn current craft icon.", this);
        return;
    }
    engine::GameObject* icon = engine::Instantiate(templ, parent);
    if (!icon) return;
    ScreenHooks::SetupWeaponFrameOf(icon, rung);
    currentCraftIconInstance = icon;
    icon->transform()->SetLocalPosition(glm::vec3(0.f));
    // The craft icon is shown at 70 percent of its size, unlike the weapon icons, which keep full
    // scale.
    icon->transform()->SetLocalScale(glm::vec3(0.7f));
}

void GateController::SpawnWeaponIcon() {
    engine::Transform* icons = iconContainer.get();
    if (!icons) {
        engine::Debug::LogWarning("IconContainer is not assigned. Cannot spawn weapon icon.", this);
        return;
    }
    DB_Era* era = CurrentEra();
    if (!era) {
        engine::Debug::LogWarning("Current era is null. Cannot spawn weapon icon.", this);
        return;
    }
    DB_Anvil* rung = AnvilRowForIcons(era);
    engine::GameObject* templ = IconTemplate(rung);
    if (!templ) {
        engine::Debug::LogWarning("Anvil or BasicFramePrefab is null. Cannot spawn weapon icon.", this);
        return;
    }
    // Counted before the new icon joins the container, so n is the number of older icons: with 3
    // the new one goes to index 2, with 4 also to index 2.
    const int n = icons->childCount();
    engine::GameObject* icon = engine::Instantiate(templ, icons);
    if (!icon) return;
    ScreenHooks::SetupWeaponFrameOf(icon, rung);
    // The middle of the row, rounded up.
    icon->transform()->SetSiblingIndex((n + (n % 2)) / 2);
    icon->transform()->SetLocalPosition(glm::vec3(175.f, 0.f, 0.f));
    icon->transform()->SetLocalScale(glm::vec3(1.f));
}

void GateController::OnWaterGateMaterialUpdateEvent(int _capacity) {
    if (!isWaterGate || !currentGateEntity) return;
    const std::vector<DB_GateMaterials*> rows = currentGateEntity->GateMaterials();
    const int index = _capacity - 1;
    // Unlike UpdateGateMaterials, this does not clamp: a capacity without a row of its own leaves
    // the current look unchanged.
    if (index >= 0 && index < static_cast<int>(rows.size()))
        ApplyGateVisualsFromDatabaseRow(rows[static_cast<std::size_t>(index)]);
}

void GateController::OnWeaponGateMaterialUpdateEvent(int _anvilLevel) {
    if (!isWeaponGate || !currentGateEntity) return;
    const std::vector<DB_GateMaterials*> rows = currentGateEntity->GateMaterials();
    const int index = _anvilLevel - 1;
    if (index >= 0 && index < static_cast<int>(rows.size()))
        ApplyGateVisualsFromDatabaseRow(rows[static_cast<std::size_t>(index)]);
    // Runs even when no material row matched, since the icon depends on the anvil rung and not on
    // the gate's materials.
    SpawnCurrentCraftIcon();
}

// The level passed in is not needed: SpawnCurrentCraftIcon reads the anvil level from the current
// era.
void GateController::OnAnvilLevelUp(int) {
    if (isWeaponGate) SpawnCurrentCraftIcon();
}

}  // namespace Vexa::Game::Components::Gates
