/*
 * Fills three parents with weapon frames and three texts with damage figures. Setup finds the
 * current era's place in the era table, takes the row before it as the previous era, clears the
 * old frames and spawns new ones through one shared routine. Frame and figure both start from
 * EraStartingWeapon, so they describe the same weapon unless no anvil row carries it. The
 * equipment bar methods at the end work independently of Setup.
 */
#include "ui/flow/upgrades/WeaponAnimHelper.h"

#include <string>
#include <vector>

#include "core/NetFormat.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_AnvilWeaponRarity.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_WeaponStats.h"
#include "data/weapons/DB_Weapons.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "data/world/DB_Era.h"
#include "game/combat/PlayerEquipmentBarController.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "ui/flow/upgrades/UIFrameWeapon.h"
#include "ui/framework/FlyToButtonAnimHelpers.h"

namespace Vexa::Game::Helpers {

using engine::Debug;
using Vexa::Game::Components::PlayerEquipmentBarController;

// What differs between the three frames. `spawned` points at the helper's own Ref, so SpawnFrame
// records the new object there for the matching getter.
struct WeaponAnimHelper::FrameSlot {
    engine::Transform* parent;
    engine::Ref<engine::GameObject>* spawned;
    const char* noTemplate;
    const char* noAnvil;
};

void WeaponAnimHelper::OnEnable() { Setup(); }

void WeaponAnimHelper::Setup() {
    DB_Era* current = Vexa::Data::EraTracks::CurrentEra();
    if (current == nullptr) {
        Debug::LogWarning("[WeaponAnimHelper] Current era is null. Cannot setup weapon frames.");
        return;
    }
    // The index is needed, not just the era, because the previous era is the row before it. With k
    // = 3 that is row 2; with k = 0 there is none, and the first parent stays empty after
    // clearing.
    int k = -1;
    for (int i = 0; i < DB_Era::CountEntities(); ++i)
        if (DB_Era::GetEntity(i) == current) {
            k = i;
            break;
        }
    if (k < 0) {
        Debug::LogWarning("[WeaponAnimHelper] Could not find current era index.");
        return;
    }
    DB_Era* previous = k > 0 ? DB_Era::GetEntity(k - 1) : nullptr;
    // Clearing comes after both early returns, so a failed lookup leaves the earlier frames and
    // figures standing. It must precede the spawns, or it would remove the new frames too.
    ClearWeaponFrames();
    if (previous != nullptr && weapon1Parent) SpawnWeapon1Frame(previous);
    if (weapon2Parent) SpawnWeapon2Frame(current);
    if (weapon3Parent) SpawnWeapon3Frame(current);
    UpdateDamageTexts(previous, current);
}

void WeaponAnimHelper::ClearWeaponFrames() {
    for (engine::Transform* parent : {weapon1Parent.get(), weapon2Parent.get(), weapon3Parent.get()}) {
        if (parent == nullptr) continue;
        // Removes every child of the parent, including ones this helper did not spawn. Counting
        // down keeps the remaining indices valid whether a child leaves the list at once or later.
        for (int i = parent->childCount() - 1; i >= 0; --i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (engine::Application::isPlaying()) engine::Destroy(child);
            else engine::DestroyImmediate(child);
        }
    }
    spawnedWeapon1Frame.reset();
    spawnedWeapon2Frame.reset();
    spawnedWeapon3Frame.reset();
}

void WeaponAnimHelper::SpawnWeapon1Frame(DB_Era* _previousEra) {
    SpawnFrame(_previousEra, {weapon1Parent.get(), &spawnedWeapon1Frame,
                              "[WeaponAnimHelper] Could not find BasicFramePrefab for previous era.",
                              "[WeaponAnimHelper] Could not find matching anvil for previous era weapon."});
}

void WeaponAnimHelper::SpawnWeapon2Frame(DB_Era* _currentEra) {
    SpawnFrame(_currentEra, {weapon2Parent.get(), &spawnedWeapon2Frame,
                             "[WeaponAnimHelper] Could not find BasicFramePrefab for current era.",
                             "[WeaponAnimHelper] Could not find matching anvil for current era weapon."});
}

void WeaponAnimHelper::SpawnWeapon3Frame(DB_Era* _currentEra) {
    SpawnFrame(_currentEra, {weapon3Parent.get(), &spawnedWeapon3Frame,
                             "[WeaponAnimHelper] Could not find BasicFramePrefab for current era (weapon3).",
                             "[WeaponAnimHelper] Could not find matching anvil for current era weapon (weapon3)."});
}

engine::GameObject* WeaponAnimHelper::SpawnFrame(DB_Era* era, const FrameSlot& slot) {
    if (era == nullptr || slot.parent == nullptr) return nullptr;
    const std::vector<DB_Anvil*> anvils = era->Anvil();
    engine::GameObject* templ = nullptr;
    // The template comes from the rarity of the era's first anvil; when any link of that chain is
    // null, the first rarity row supplies it.
    if (!anvils.empty() && anvils.front() != nullptr && anvils.front()->Rarity() != nullptr)
        templ = anvils.front()->Rarity()->BasicFramePrefab();
    if (templ == nullptr && DB_AnvilWeaponRarity::CountEntities() > 0)
        if (const DB_AnvilWeaponRarity* first = DB_AnvilWeaponRarity::GetEntity(0)) templ = first->BasicFramePrefab();
    if (templ == nullptr) {
        Debug::LogWarning(slot.noTemplate);
        return nullptr;
    }
    engine::GameObject* frame = engine::Instantiate(templ, slot.parent);
    *slot.spawned = frame;
    // Anchors at the parent's corners with zero offsets make the frame fill its parent: under a
    // 200 by 100 parent it becomes 200 by 100, whatever size the template had.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(frame->transform())) {
        rect->SetAnchorMin({0.f, 0.f});
        rect->SetAnchorMax({1.f, 1.f});
        rect->SetOffsetMin({0.f, 0.f});
        rect->SetOffsetMax({0.f, 0.f});
    }
    auto* weaponFrame = frame->GetComponent<Vexa::Game::UI::Frames::UIFrameWeapon>();
    if (weaponFrame == nullptr) return frame;
    // The era's starting weapon, as its damage figure beside the frame takes it.
    const DB_Weapons* weapon = Vexa::Data::EraStartingWeapon(era);
    // Weapons are matched by pointer and the first matching row wins. If none matches, the era's
    // first row stands in; the frame's Setup accepts a null row and then leaves the icon alone.
    for (DB_Anvil* anvil : anvils)
        if (anvil != nullptr && anvil->Weapon() == weapon) {
            weaponFrame->Setup(anvil);
            return frame;
        }
    if (anvils.empty()) {
        if (weapon != nullptr) Debug::LogWarning(slot.noAnvil);
        return frame;
    }
    weaponFrame->Setup(anvils.front());
    return frame;
}

void WeaponAnimHelper::UpdateDamageTexts(DB_Era* _previousEra, DB_Era* _currentEra) {
    // "F0" prints no decimals, so 12.4 reads "12". A label that is not assigned is skipped.
    const auto show = [](engine::Text* label, const DB_Era* era) {
        if (label) label->SetText(Vexa::Core::NetFormat::Number(static_cast<double>(GetWeaponDamage(era)), "F0"));
    };
    show(weapon1DamageValueText.get(), _previousEra);
    show(weapon2DamageValueText.get(), _currentEra);
    show(weapon3DamageValueText.get(), _currentEra);
}

// The first stat that points at the damage parameter supplies the value; no weapon or no such stat
// gives 0. The null test on Stat() keeps a null damage parameter from matching a stat that has
// none.
float WeaponAnimHelper::GetWeaponDamage(const DB_Era* _era) {
    const DB_Weapons* weapon = Vexa::Data::EraStartingWeapon(_era);
    if (weapon == nullptr) return 0.f;
    const DB_StatParameters* damage = DB_StatParameters::E_Damage();
    for (const DB_WeaponStats* stat : weapon->WeaponStats())
        if (stat != nullptr && stat->Stat() != nullptr && stat->Stat() == damage) return stat->Value();
    return 0.f;
}

namespace {

// The equipment bar's first slot and its damage text, shown or hidden; `caller` names the step.
void SetFirstEquippedItemSlotActive(bool active, const char* caller) {
    PlayerEquipmentBarController* bar = PlayerEquipmentBarController::Instance();
    if (bar == nullptr) {
        Debug::LogWarning(std::string("[WeaponAnimHelper] ") + caller +
                          ": PlayerEquipmentBarController.Instance is null.");
        return;
    }
    // Slot and text are tested separately, so one may be missing without keeping the other from
    // switching.
    if (bar->firstEquippedItemSlot) bar->firstEquippedItemSlot->SetActive(active);
    if (bar->firstEquippedItemDamageText) bar->firstEquippedItemDamageText->SetActive(active);
}

}  // namespace

void WeaponAnimHelper::ShowFirstEquippedItemSlot() {
    SetFirstEquippedItemSlotActive(true, "ShowFirstEquippedItemSlot");
}

void WeaponAnimHelper::HideFirstEquippedItemSlot() {
    Debug::LogWarning("[WeaponAnimHelper] HideFirstEquippedItemSlot called.");
    SetFirstEquippedItemSlotActive(false, "HideFirstEquippedItemSlot");
}

// Returns silently when the show, the bar or its slot parent is missing, and the clip's target is
// then left as it was.
void WeaponAnimHelper::SetTargetForPositionClip() {
    if (!fbShow) return;
    PlayerEquipmentBarController* bar = PlayerEquipmentBarController::Instance();
    if (bar == nullptr || !bar->slotParent) return;
    AimPositionClipAt(fbShow.get(), bar->slotParent.get());
}

}  // namespace Vexa::Game::Helpers
