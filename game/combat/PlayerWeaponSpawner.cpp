/*
 * Builds the player's squad and keeps it in step with the inventory, upgrades, blessings and
 * merges. Formation points hold a position, a character and a weapon; CreateWeaponInternal fills
 * the first free one, and three lists record which weapons are active, temporary or from
 * blessings. Game initialization rebuilds everything, while later events add troops or swap
 * weapons in place. Points and lists must change together, because troop counts read the points
 * while removal and the end of the run read the lists. Changes of the squad end by raising the
 * troop count event, which also refreshes fire animations.
 */
#include "game/combat/PlayerWeaponSpawner.h"
#include "events/common/LiveOpsHooks.h"
#include "game/runner/CharacterGearVisualManager.h"
#include "game/runner/PlayerController.h"
#include "game/track/GiantDroppedTroopPickup.h"
#include "game/track/WaterJetSelectorArea.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/EventManager.h"
#include "data/core/DB_EventBus.h"
#include "data/weapons/EraTracks.h"
#include "data/weapons/EraWeapons.h"
#include "game/combat/EventBindings.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/DB_Anvil.h"
#include "data/weapons/DB_PlayerWeaponInventory.h"
#include "data/weapons/DB_StatsPlayerBase.h"
#include "data/weapons/DB_Upgrade.h"
#include "data/weapons/DB_Weapons.h"
#include "data/world/DB_Era.h"
#include "game/boot/PlayerDataSo.h"
#include "game/combat/ChildPath.h"
#include "game/combat/UpgradeManager.h"
#include "game/combat/WeaponController.h"
#include "game/inventory/IncrementalManager.h"
#include "game/inventory/MergeManager.h"
#include "data/weapons/DB_PlayerWeaponInventoryTemporary.h"
#include "game/inventory/WeaponSlotManager.h"
#include "game/finish/SkillManager.h"
#include "game/combat/PlayerShooting.h"
#include "game/runner/CharacterClothManager.h"
#include "game/runner/CharacterManager.h"
#include "game/runner/PlayerMovement.h"
#include "game/level/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace Vexa::Game::Components::Player {

using Core::Managers::EventManager;
using Weapons::WeaponController;

namespace {

DB_Era* CurrentEra() { return Vexa::Data::EraTracks::CurrentEra(); }

// Null covers both an empty inventory and a first row without a weapon, so callers need one test
// to fall back to the era's starting weapon.
DB_Weapons* PermanentFirstWeapon() {
    if (DB_PlayerWeaponInventory::CountEntities() <= 0) return nullptr;
    DB_PlayerWeaponInventory* row = DB_PlayerWeaponInventory::GetEntity(0);
    return row ? row->Weapon() : nullptr;
}

// The tolerance grows with the values: around 6 it is 0.000006. The tiny floor matters at zero,
// where a relative tolerance would be 0 and the strict comparison would call two zeros different.
bool NearlyEqual(float a, float b) {
    return std::abs(a - b) <
           std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8.f * std::numeric_limits<float>::denorm_min());
}

// A copied character keeps references to the template's hand and muzzle; point it at its own.
void AdoptTemplateParts(engine::GameObject* templ, Characters::CharacterManager* copy) {
    auto* original = templ ? templ->GetComponent<Characters::CharacterManager>() : nullptr;
    if (!original) return;
    engine::Transform* from = original->transform();
    engine::Transform* to = copy->transform();
    auto own = [&](engine::Ref<engine::Transform>& part, const engine::Ref<engine::Transform>& templatePart) {
        engine::Transform* current = part.get();
        // A part already under the copy is its own and stays. Otherwise the template part's path
        // below the template root is resolved below the copy's root.
        if (current && current->IsChildOf(to)) return;
        part = Weapons::ChildPath::Resolve(to, Weapons::ChildPath::Of(from, templatePart.get()));
    };
    own(copy->rightHandTransform, original->rightHandTransform);
    own(copy->bulletSpawnPoint, original->bulletSpawnPoint);
}

// Passing null removes the entries whose weapon no longer exists, since those read as null too.
void Erase(std::vector<engine::Ref<WeaponController>>& list, const WeaponController* weapon) {
    std::erase_if(list, [weapon](const engine::Ref<WeaponController>& r) { return r.get() == weapon; });
}

engine::Ref<PlayerWeaponSpawner>& CurrentRef() {
    static auto& current = engine::ProcessState::Make<engine::Ref<PlayerWeaponSpawner>>();
    static const bool hooked = [] {
        // The reference outlives a scene, so the reset hook empties it; the static flag registers
        // that hook once.
        engine::App::AddResetHook([] { current.reset(); });
        return true;
    }();
    (void)hooked;
    return current;
}

}  // namespace

PlayerWeaponSpawner* PlayerWeaponSpawner::Current() {
    // The player controller's squad, else the first in the scene.
    if (PlayerController* player = PlayerController::TryGetInstance())
        if (PlayerWeaponSpawner* held = player->playerWeaponSpawner.get()) return held;
    engine::Ref<PlayerWeaponSpawner>& current = CurrentRef();
    // The cached spawner is looked up again as soon as the reference reads empty.
    if (!current) current = engine::SceneManager::FindFirstObjectByType<PlayerWeaponSpawner>();
    return current.get();
}

// Queries.

int PlayerWeaponSpawner::GetActiveTroopCount() const {
    // Counts armed points rather than activeWeapons, so a weapon handed to a point by
    // TransferWeapon counts, and a character standing without a weapon does not.
    int count = 0;
    for (const auto& point : characterPoints)
        if (point && point->weaponController) ++count;
    return count;
}

// The first living weapon with a database row speaks for the squad; destroyed entries and weapons
// without a row are passed over.
DB_Weapons* PlayerWeaponSpawner::LeadTroopWeaponEntity() const {
    for (const auto& weapon : activeWeapons)
        if (WeaponController* live = weapon.get())
            if (DB_Weapons* row = live->WeaponRow()) return row;
    return nullptr;
}

std::shared_ptr<PlayerWeaponSpawner::WeaponPoint> PlayerWeaponSpawner::GetFreeWeaponPoint() const {
    for (const auto& point : characterPoints)
        if (point && point->IsFree()) return point;
    return nullptr;
}

// Formation.

void PlayerWeaponSpawner::GeneratePoints() {
    // Must come before the points are dropped: ClearWeapons walks them to find the characters and
    // weapons to destroy.
    ClearWeapons();
    characterPoints.clear();
    characterPoints.push_back(std::make_shared<WeaponPoint>());
    for (int k = 1; k <= maxRows; ++k) {
        // Each row is one wider than the one before, up to maxPointsPerRow, and centred on x = 0.
        // With room for it, row 1 has 2 points at -0.5 and +0.5 column spacings, and row 2 has 3
        // at -1, 0 and +1. Two rows plus the lead point give 6 points.
        const int n = std::min(k + 1, maxPointsPerRow);
        if (n < 1) continue;
        for (int j = 0; j < n; ++j) {
            auto point = std::make_shared<WeaponPoint>();
            point->Position =
                glm::vec3(columnSpacing * static_cast<float>(1 - n) * 0.5f + columnSpacing * static_cast<float>(j), 0.f,
                          -rowSpacing * static_cast<float>(k));
            characterPoints.push_back(point);
        }
    }
}

std::shared_ptr<PlayerWeaponSpawner::WeaponPoint> PlayerWeaponSpawner::AppendTemporaryWeaponPoint() {
    auto point = std::make_shared<WeaponPoint>();
    if (!characterPoints.empty()) {
        float minZ = std::numeric_limits<float>::infinity();
        // The rearmost row has the smallest z, since rows are laid out towards negative z; the new
        // point goes one rowSpacing behind it.
        for (const auto& p : characterPoints) minZ = std::min(minZ, p->Position.z);
        int n = 0;
        // Compared with a tolerance because row depths are computed floats.
        for (const auto& p : characterPoints)
            if (NearlyEqual(p->Position.z, minZ)) ++n;
        const int perRow = std::max(maxPointsPerRow, 1);
        point->Position = glm::vec3(
            columnSpacing * (static_cast<float>(1 - std::min(n, perRow)) * 0.5f + static_cast<float>(n % perRow)), 0.f,
            minZ - rowSpacing);
    }
    characterPoints.push_back(point);
    return point;
}

void PlayerWeaponSpawner::ClearPoint(WeaponPoint& _point) {
    engine::GameObject* character = _point.character.get();
    // A weapon put on the point from outside (a washed one) is the squad's too, though no hand
    // holds it.
    if (WeaponController* weapon = _point.weaponController.get())
        if (!character || !weapon->transform()->IsChildOf(character->transform()))
            engine::Destroy(weapon->gameObject());
    if (character) engine::Destroy(character);
    // Cleared at once, so the queries of this class stop seeing the troop without depending on
    // when the destroyed objects disappear.
    _point.character = nullptr;
    _point.characterManager = nullptr;
    _point.weaponController = nullptr;
}

// Clears points directly instead of going through RemoveWeapon, so emptying the squad for a
// rebuild neither finishes the level nor raises the troop count event.
void PlayerWeaponSpawner::ClearWeapons() {
    for (const auto& point : characterPoints) ClearPoint(*point);
    activeWeapons.clear();
    temporaryWeapons.clear();
    blessingWeapons.clear();
}

void PlayerWeaponSpawner::InitWeapons() {
    // Repeated calls leave an existing formation alone; GeneratePoints would destroy the troops
    // standing on it.
    if (characterPoints.empty()) GeneratePoints();
}

void PlayerWeaponSpawner::ResetWeapons() {
    ClearWeapons();
    BuildSquad();
}

void PlayerWeaponSpawner::BuildSquad() {
    // The lead comes first and takes the front point. CreateDefaultWeapon also writes its weapon
    // to the first inventory row, and the permanent troops that follow read their weapon from
    // there.
    GeneratePoints();
    if (DB_Weapons* first = PermanentFirstWeapon()) CreateWeaponInternal(first);
    else CreateDefaultWeapon();
    SpawnPermanentTroops();
}

// A full formation refuses every further troop alike: its first refusal ends the count, so a
// count far past the points is not asked for troop by troop. A troop made without a weapon leaves
// its point free and the count goes on.
void PlayerWeaponSpawner::CreateTroops(DB_Weapons* _weapon, int _count) {
    for (int i = 0; i < _count; ++i)
        if (!CreateWeaponInternal(_weapon) && !GetFreeWeaponPoint()) break;
}

void PlayerWeaponSpawner::SpawnPermanentTroops() {
    Upgrade::UpgradeManager* upgrades = Upgrade::UpgradeManager::Instance();
    DB_StatsPlayerBase* troopCount = DB_StatsPlayerBase::E_TroopCount();
    if (upgrades && troopCount)
        if (DB_Upgrade* track = upgrades->GetUpgradeTable(troopCount)) {
            DB_Weapons* weapon = ResolveTroopWeaponToSpawn();
            // The upgrade level counts troops besides the lead: level 4 asks for four more, five
            // in all if the formation has room. Blessing troops come after them, so they do not
            // take the regular points first.
            CreateTroops(weapon, track->CurrentLevel());
            SyncBlessingTroops();
        }
    // Raised even without an upgrade track, because the lead alone already changed the count.
    RaiseActiveTroopCountChanged();
}

void PlayerWeaponSpawner::CreateDefaultWeapon() {
    DB_Weapons* weapon = Vexa::Data::EraStartingWeapon(CurrentEra());
    if (!weapon) {
        engine::Debug::LogWarning(
            "PlayerWeaponSpawner: No weapon found in database. Spawning character without weapon.");
        // The squad still gets a visible character; the inventory is left untouched because there
        // is no weapon to store.
        CreateWeaponInternal(nullptr);
        return;
    }
    CreateWeaponInternal(weapon);
    // The character is created before the save, and the slots are refreshed after the row holds
    // the weapon, so the inventory display reads the new content.
    DB_PlayerWeaponInventory* row =
        DB_PlayerWeaponInventory::CountEntities() > 0 ? DB_PlayerWeaponInventory::GetEntity(0) : nullptr;
    if (!row) row = DB_PlayerWeaponInventory::NewEntity();
    if (DB_Weapons* old = row->Weapon())
        engine::Debug::LogWarning("PlayerWeaponSpawner: First slot already has weapon " + old->name() +
                                  ". Replacing with " + weapon->name() + ".");
    row->SetWeapon(weapon);
    Core::Data::PlayerDataSo::SaveToFile();
    if (Managers::WeaponSlotManager* slots = Managers::WeaponSlotManager::Instance()) slots->RefreshAllSlots();
    else engine::Debug::LogWarning("PlayerWeaponSpawner: WeaponSlotManager instance is null. Cannot refresh UI slots.");
}

DB_Weapons* PlayerWeaponSpawner::ResolveTroopWeaponToSpawn() {
    if (DB_Weapons* first = PermanentFirstWeapon()) return first;
    return Vexa::Data::EraStartingWeapon(CurrentEra());
}

// Puts one character on the first free point and arms it. Null means no armed troop was made,
// which covers two outcomes: nothing was placed, or a character now stands there without a weapon.
// Callers that must tell a full formation from a missing weapon check the free points as well, as
// CreateTroops does.
WeaponController* PlayerWeaponSpawner::CreateWeaponInternal(DB_Weapons* _weapon) {
    if (!characterPrefab || !characterContainer) {
        engine::Debug::LogWarning("PlayerWeaponSpawner: Character prefab or container is null!");
        return nullptr;
    }
    std::shared_ptr<WeaponPoint> point = GetFreeWeaponPoint();
    if (!point) {
        engine::Debug::LogWarning("PlayerWeaponSpawner: No free weapon point available!");
        return nullptr;
    }
    engine::GameObject* character = engine::Instantiate(characterPrefab.get(), characterContainer.get());
    if (!character) return nullptr;
    character->transform()->SetLocalPosition(point->Position);
    character->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    auto* driver = character->GetComponent<Characters::CharacterManager>();
    // Done before the hand is read below; otherwise the weapon could be attached to the template's
    // hand instead of this copy's.
    if (driver) AdoptTemplateParts(characterPrefab.get(), driver);
    engine::Transform* hand = driver ? driver->rightHandTransform.get() : nullptr;
    if (!hand) {
        engine::Debug::LogWarning(
            "PlayerWeaponSpawner: Character prefab does not have CharacterManager or rightHandTransform!");
        // Without a hand nothing can be held, so the character is removed before the point has
        // learned of it.
        engine::Destroy(character);
        return nullptr;
    }
    // The character stands on its point even without a weapon (the point stays free): stops, zone
    // hides and a weapon later put on the point reach it.
    point->character = character;
    point->characterManager = driver;
    PlayerMovement* movement = GetComponent<PlayerMovement>();
    const bool canMove = movement && movement->CanMove();
    engine::GameObject* weaponTemplate = _weapon ? _weapon->Prefab() : nullptr;
    if (!weaponTemplate) {
        engine::Debug::LogWarning(
            "PlayerWeaponSpawner: Weapon is null or prefab is null. Spawning character without weapon.");
        // An unarmed character still runs along when the squad moves, so its bottom layer is
        // raised here as it is for armed ones.
        if (canMove) driver->SetBottomLayerWeight(1.f);
        return nullptr;
    }
    engine::GameObject* weaponObject = engine::Instantiate(weaponTemplate, hand);
    WeaponController* weapon = weaponObject ? weaponObject->GetComponent<WeaponController>() : nullptr;
    if (!weapon) {
        engine::Debug::LogWarning(
            "PlayerWeaponSpawner: Weapon prefab does not have WeaponController component. Spawning character without "
            "weapon.");
        if (weaponObject) engine::Destroy(weaponObject);
        if (canMove) driver->SetBottomLayerWeight(1.f);
        return nullptr;
    }
    weaponObject->transform()->SetLocalPosition(glm::vec3(0.f));
    weaponObject->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The weapon receives its row before it is equipped and before the driver derives the
    // animation speed from it.
    weapon->SetEntity(_weapon);
    weapon->Equip();
    point->weaponController = weapon;
    point->characterManager = driver;
    // Listed here for every armed troop; callers add the weapon to the temporary or blessing list
    // themselves.
    activeWeapons.emplace_back(weapon);
    driver->SetWeaponController(weapon);
    if (auto* cloth = character->GetComponentInChildren<Characters::CharacterClothManager>(true))
        cloth->SetClothForWeapon(_weapon);
    if (auto* gear = character->GetComponentInChildren<Characters::CharacterGearVisualManager>(true))
        gear->RefreshFromLoadout();
    if (canMove) driver->SetBottomLayerWeight(1.f);
    PlayerShooting* shooting = GetComponent<PlayerShooting>();
    if (shooting) driver->UpdateAnimatorSpeedFromWeapon(weapon);
    Managers::SkillManager* skills = Managers::SkillManager::Instance();
    // A troop that joins during fire starts shooting at once. While a skill animation is awaited
    // it holds back, and ResetAndStartShooting can then start the whole squad in step.
    if (shooting && shooting->IsShooting() && (!skills || !skills->IsWaitingForSkillAnimation())) {
        weapon->StartShooting();
        driver->EnableWeaponLayer(weapon);
    }
    return weapon;
}

// Troops.

void PlayerWeaponSpawner::CreateWeapon(DB_Weapons* _weapon) {
    if (_weapon) CreateWeaponInternal(_weapon);
}

void PlayerWeaponSpawner::CreateWeapon(tabledb::Row* _entity) {
    // Rows of another type, and null, are ignored.
    if (auto* weapon = dynamic_cast<DB_Weapons*>(_entity)) CreateWeapon(weapon);
}

void PlayerWeaponSpawner::AddTemporaryTroop(DB_Weapons* _weapon) {
    if (!_weapon) return;
    // The event below is raised even when no troop could be made, so listeners receive the current
    // count either way.
    if (WeaponController* weapon = CreateWeaponInternal(_weapon)) {
        temporaryWeapons.emplace_back(weapon);
        PlayAddTroopFeedback(weapon);
    }
    RaiseActiveTroopCountChanged();
}

void PlayerWeaponSpawner::RemoveTemporaryTroops(int _count) {
    if (_count <= 0 || temporaryWeapons.empty()) return;
    const int n = std::min(_count, static_cast<int>(temporaryWeapons.size()));
    // Takes the newest troops first. The list is tested on each pass because one removal can drop
    // several entries: a dead entry at the back is passed on as null, and that erases all dead
    // ones together.
    for (int i = 0; i < n && !temporaryWeapons.empty(); ++i) RemoveWeapon(temporaryWeapons.back().get());
}

void PlayerWeaponSpawner::ClearTemporaryTroops() {
    if (temporaryWeapons.empty()) return;
    // RemoveWeapon erases from temporaryWeapons, which would invalidate a loop over the list
    // itself; the copy stays unchanged.
    const auto copy = temporaryWeapons;
    for (const auto& weapon : copy) RemoveWeapon(weapon.get());
    temporaryWeapons.clear();
}

void PlayerWeaponSpawner::SyncBlessingTroops() {
    // An unset hook or a negative bonus means no blessing troops, so existing ones are removed
    // below.
    const int target =
        LiveOps::LiveOpsHooks::BlessingTroopBonus ? std::max(LiveOps::LiveOpsHooks::BlessingTroopBonus(), 0) : 0;
    // Troops lost in the run must not count towards the target. With a target of 3 and one
    // survivor, two new troops are made.
    std::erase_if(blessingWeapons, [](const engine::Ref<WeaponController>& r) { return !r; });
    while (static_cast<int>(blessingWeapons.size()) > target) {
        WeaponController* last = blessingWeapons.back().get();
        // Popped before the removal, so the loop gets shorter even if the weapon is found on no
        // point.
        blessingWeapons.pop_back();
        RemoveWeapon(last);
    }
    if (static_cast<int>(blessingWeapons.size()) < target) {
        DB_Weapons* weapon = ResolveTroopWeaponToSpawn();
        while (static_cast<int>(blessingWeapons.size()) < target) {
            // Blessing troops may exceed the regular formation: when no point is free, one is
            // added behind it.
            if (!GetFreeWeaponPoint()) AppendTemporaryWeaponPoint();
            WeaponController* created = CreateWeaponInternal(weapon);
            // A failed creation would leave the list size unchanged and the loop without an end.
            if (!created) break;
            blessingWeapons.emplace_back(created);
            PlayAddTroopFeedback(created);
        }
        // Raised once for the whole batch; on the removal path above, RemoveWeapon raises it per
        // troop.
        RaiseActiveTroopCountChanged();
    }
}

// A troop that joins during a run (skill, blessing) shows the character's add-troop feedback.
void PlayerWeaponSpawner::PlayAddTroopFeedback(WeaponController* _weapon) const {
    for (const auto& point : characterPoints)
        if (point && point->weaponController.get() == _weapon) {
            if (Characters::CharacterManager* driver = point->characterManager.get()) driver->PlayAddTroopFeedback();
            return;
        }
}

void PlayerWeaponSpawner::Forget(WeaponController* _weaponController) {
    Erase(activeWeapons, _weaponController);
    Erase(temporaryWeapons, _weaponController);
    Erase(blessingWeapons, _weaponController);
}

// Clears the troop's point, drops its weapon from the lists and finishes the level when no active
// weapon is left. The null test in the loop matters because an unarmed point also holds a null
// weapon and would otherwise be cleared by a null argument. With null, only dead list entries are
// dropped.
void PlayerWeaponSpawner::RemoveWeapon(WeaponController* _weaponController) {
    for (const auto& point : characterPoints)
        if (point->weaponController.get() == _weaponController && _weaponController) {
            ClearPoint(*point);
            break;
        }
    Forget(_weaponController);
    // A destroyed weapon reads as absent; drop such entries too.
    std::erase_if(activeWeapons, [](const engine::Ref<WeaponController>& r) { return !r; });
    // Tested after the dead entries are gone, since a list holding only destroyed weapons would
    // look like a living squad.
    if (activeWeapons.empty())
        if (auto* level = RunnerLevel::LevelManager::Instance()) {
            // In an event the squad's end is a loss: no payout and the fail screen.
            if (LiveOps::LiveOpsHooks::InEventMode()) {
                // The hook is asked first when it is set; if it returns true, the outcome is taken
                // as settled and FinishLevel is not called.
                if (!LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome ||
                    !LiveOps::LiveOpsHooks::TryResolveGiantHuntOutcome(2))
                    level->FinishLevel(RunnerLevel::LevelManager::eFinishState::Lose);
            } else {
                level->FinishLevel(RunnerLevel::LevelManager::eFinishState::Win);
            }
        }
    RaiseActiveTroopCountChanged();
}

void PlayerWeaponSpawner::SyncCharacterPositionsToWeaponPoints() {
    // While this flag is set, characters keep their own positions and are not snapped back to
    // their points.
    if (_suspendCharacterSync) return;
    for (const auto& point : characterPoints)
        if (engine::GameObject* character = point->character.get())
            character->transform()->SetLocalPosition(point->Position);
}

void PlayerWeaponSpawner::ResyncFireAnimations() {
    if (PlayerShooting* shooting = GetComponent<PlayerShooting>()) shooting->UpdateAllAnimatorSpeeds();
}

void PlayerWeaponSpawner::RaiseActiveTroopCountChanged() {
    // Each weapon's fire rate can follow the troop count (per-troop skills, the King set), so
    // every troop's fire animation is re-derived with it.
    ResyncFireAnimations();
    // The event is skipped when its key is missing, but the animations have already been refreshed
    // by then.
    DB_EventBus* key = DB_EventBus::E_OnActiveTroopCountChanged();
    if (!key) return;
    Core::EventPayload payload{{"troopCount", GetActiveTroopCount()}};
    EventManager::TriggerEvent(key, payload);
}

// Events.

void PlayerWeaponSpawner::HandleGameManagerInitialize(const Core::EventPayload*) { BuildSquad(); }

void PlayerWeaponSpawner::HandleWeaponStartCountUpdate(const Core::EventPayload* _payload) {
    if (!_payload) return;
    auto it = _payload->find("count");
    if (it == _payload->end()) return;
    // The payload must hold a float; another type gives null and the event is ignored.
    const float* count = std::any_cast<float>(&it->second);
    if (!count) return;
    // Only the shortfall is created: a count of 5 with 3 active weapons adds 2, and 5.9 is cut to
    // 5 first. A count below the current squad removes nobody.
    const int missing = static_cast<int>(*count) - static_cast<int>(activeWeapons.size());
    if (missing >= 1) {
        auto* incremental = StatsIncremental::IncrementalManager::Instance();
        DB_Weapons* weapon = incremental ? incremental->GetCurrentEvolvedWeapon() : nullptr;
        if (weapon) CreateTroops(weapon, missing);
    }
    RaiseActiveTroopCountChanged();
}

void PlayerWeaponSpawner::HandleEvolveLevelUpdate(const Core::EventPayload* _payload) {
    if (!_payload) return;
    auto it = _payload->find("level");
    if (it == _payload->end()) return;
    // Level 0 means nothing has evolved yet, so the squad keeps its weapons.
    if (const float* level = std::any_cast<float>(&it->second); level && *level > 0.f) EvolveWeapons();
}

void PlayerWeaponSpawner::HandleMergedPermanent(DB_Weapons* _merged,
                                                const std::vector<DB_PlayerWeaponInventory*>& _rows) {
    // The squad carries the weapon of the first slot, so a merge that did not involve row 0
    // changes nothing here.
    if (_rows.empty() ||
        std::none_of(_rows.begin(), _rows.end(), [](DB_PlayerWeaponInventory* r) { return r && r->RowIndex() == 0; }))
        return;
    DB_PlayerWeaponInventory* first =
        DB_PlayerWeaponInventory::CountEntities() > 0 ? DB_PlayerWeaponInventory::GetEntity(0) : nullptr;
    DB_Weapons* top = first ? first->Weapon() : nullptr;
    if (!top) {
        engine::Debug::LogWarning("PlayerWeaponSpawner: First slot is null or empty after merge.");
        return;
    }
    if (activeWeapons.empty()) return;
    WeaponController* evolving = nullptr;
    // Looks for a troop that already carries the merge result and takes the front troop if there
    // is none. The squad is rebuilt only if that troop's weapon differs from the first slot's,
    // which spares a needless swap.
    for (const auto& w : activeWeapons)
        if (w && w->WeaponRow() == _merged) {
            evolving = w.get();
            break;
        }
    if (!evolving) evolving = activeWeapons.front().get();
    if (evolving && evolving->WeaponRow() != top) EvolveAllWeaponsToType(top);
}

void PlayerWeaponSpawner::HandleMergedTemporary(const std::vector<DB_PlayerWeaponInventoryTemporary*>& _rows) {
    if (_rows.empty() || DB_PlayerWeaponInventoryTemporary::CountEntities() <= 0) return;
    // Looks at the first merged row alone: it must be row 0 of the temporary inventory, whose
    // weapon the squad then takes over.
    if (!_rows.front() || _rows.front()->RowIndex() != 0) return;
    DB_Weapons* top = _rows.front()->Weapon();
    if (top && !activeWeapons.empty()) EvolveAllWeaponsToType(top);
}

void PlayerWeaponSpawner::SetClothOnEveryCharacter(DB_Weapons* _weapon) {
    for (const auto& point : characterPoints)
        if (engine::GameObject* character = point->character.get())
            if (auto* cloth = character->GetComponentInChildren<Characters::CharacterClothManager>(true))
                cloth->SetClothForWeapon(_weapon);
}

// Swaps the weapon of each armed troop for a new one while characters, points and list membership
// stay. A weapon without a prefab leaves the squad as it is, because the check comes before
// anything is destroyed.
void PlayerWeaponSpawner::EvolveAllWeaponsToType(DB_Weapons* _weapon) {
    engine::GameObject* weaponTemplate = _weapon ? _weapon->Prefab() : nullptr;
    if (!weaponTemplate) return;
    PlayerShooting* shooting = GetComponent<PlayerShooting>();
    // A running water-jet selector area holds the fire back.
    const auto* selector = engine::SceneManager::FindFirstObjectByType<WaterJets::WaterJetSelectorArea>();
    // Decided once before the swap, so all troops get the same answer.
    const bool restartFire = shooting && shooting->IsShooting() && !(selector && selector->IsActive());
    for (const auto& point : characterPoints) {
        WeaponController* old = point->weaponController.get();
        Characters::CharacterManager* driver = point->characterManager.get();
        engine::Transform* hand = driver ? driver->rightHandTransform.get() : nullptr;
        // Unarmed points are skipped: evolving replaces weapons and does not arm new troops.
        if (!old || !hand) continue;
        engine::Destroy(old->gameObject());
        engine::GameObject* object = engine::Instantiate(weaponTemplate, hand);
        WeaponController* weapon = object ? object->GetComponent<WeaponController>() : nullptr;
        if (!weapon) continue;
        object->transform()->SetLocalPosition(glm::vec3(0.f));
        object->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        weapon->SetEntity(_weapon);
        weapon->Equip();
        point->weaponController = weapon;
        // Entries are replaced in place, so a temporary or blessing troop stays one after
        // evolving, and the lead keeps the front position that SyncPlayerWeaponWithTopSlot
        // compares.
        for (auto* list : {&activeWeapons, &temporaryWeapons, &blessingWeapons})
            for (auto& entry : *list)
                if (entry.get() == old) entry = weapon;
        driver->SetWeaponController(weapon);
        // The troop's fire animation keeps the new weapon's rate.
        if (shooting) driver->UpdateAnimatorSpeedFromWeapon(weapon);
        if (restartFire) {
            weapon->StartShooting();
            driver->EnableWeaponLayer(weapon);
        }
    }
    // Runs after the loop and over all characters, so those standing without a weapon change
    // clothes too.
    SetClothOnEveryCharacter(_weapon);
}

void PlayerWeaponSpawner::EvolveWeapons() {
    auto* incremental = StatsIncremental::IncrementalManager::Instance();
    // Without a manager the weapon is null, and the call returns without touching the squad.
    EvolveAllWeaponsToType(incremental ? incremental->GetCurrentEvolvedWeapon() : nullptr);
}

// Matches the squad to the first slot of the chosen inventory: the permanent one on level load,
// the temporary one on level start. An empty slot or a weapon without a prefab leaves weapons and
// clothes unchanged.
void PlayerWeaponSpawner::SyncPlayerWeaponWithTopSlot(bool _useTemporaryInventory) {
    DB_Weapons* top = nullptr;
    if (_useTemporaryInventory) {
        if (DB_PlayerWeaponInventoryTemporary::CountEntities() > 0)
            if (auto* row = DB_PlayerWeaponInventoryTemporary::GetEntity(0)) top = row->Weapon();
    } else {
        top = PermanentFirstWeapon();
    }
    if (!top || !top->Prefab()) return;
    // Clothes are set even when the weapons already match, since the test below may skip the
    // evolve step that would also set them.
    SetClothOnEveryCharacter(top);
    if (!activeWeapons.empty())
        if (WeaponController* lead = activeWeapons.front().get())
            if (lead->WeaponRow() && lead->WeaponRow() != top) EvolveAllWeaponsToType(top);
}

// Reapplies clothes and gear to the existing characters and leaves their weapons alone. Without an
// armed lead there is no weapon to take the clothes from, so nothing changes.
void PlayerWeaponSpawner::RefreshSquadVisuals() {
    DB_Weapons* lead = LeadTroopWeaponEntity();
    if (!lead) return;
    SetClothOnEveryCharacter(lead);
    for (const auto& point : characterPoints)
        if (engine::GameObject* character = point ? point->character.get() : nullptr)
            if (auto* gear = character->GetComponentInChildren<Characters::CharacterGearVisualManager>(true))
                gear->RefreshFromLoadout();
}

// Takes a character that already exists in the world into the squad as a temporary troop, instead
// of instantiating one. Returns false without a weapon row, character or container, for a
// character already in the squad, or when no weapon can be put in its hand.
bool PlayerWeaponSpawner::TryAdoptTemporaryTroop(Characters::CharacterManager* _characterManager, DB_Weapons* _weapon) {
    if (!_weapon || !_characterManager || !characterContainer) return false;
    // A character may stand on one point only; adopting it twice would count and list the same
    // troop twice.
    for (const auto& point : characterPoints)
        if (point->characterManager.get() == _characterManager) return false;
    std::shared_ptr<WeaponPoint> point = GetFreeWeaponPoint();
    // Unlike CreateWeaponInternal, adoption does not refuse on a full formation but adds a point
    // behind it.
    if (!point) point = AppendTemporaryWeaponPoint();

    WeaponController* weapon = _characterManager->GetWeaponController();
    if (weapon) {
        // A weapon the character already carries is switched back on and reused; a new one is made
        // only for an empty hand.
        weapon->SetEnabled(true);
    } else {
        engine::GameObject* weaponTemplate = _weapon->Prefab();
        engine::Transform* hand = _characterManager->rightHandTransform.get();
        if (!weaponTemplate || !hand) return false;
        engine::GameObject* object = engine::Instantiate(weaponTemplate, hand);
        weapon = object ? object->GetComponent<WeaponController>() : nullptr;
        if (!weapon) {
            if (object) engine::Destroy(object);
            return false;
        }
        object->transform()->SetLocalPosition(glm::vec3(0.f));
        object->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    weapon->SetEntity(_weapon);
    weapon->Equip();

    // Leave the dropped-troop state behind: a troop of the squad is no pickup, so the clean-up of
    // fallen troops before a level build passes it by.
    engine::GameObject* troop = _characterManager->gameObject();
    if (auto* pickup = troop->GetComponent<Giant::GiantDroppedTroopPickup>()) engine::Destroy(pickup);
    if (engine::Transform* box = troop->transform()->Find("GiantPickupCollider")) engine::Destroy(box->gameObject());
    if (auto* body = troop->GetComponent<engine::Rigidbody>()) {
        // The body becomes kinematic and loses its speed, so physics does not pull against the
        // tweens that bring the troop to its point.
        body->SetIsKinematic(true);
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
    for (engine::Transform* t : troop->GetComponentsInChildren<engine::Transform>(true)) t->gameObject()->SetLayer(0);

    point->weaponController = weapon;
    point->characterManager = _characterManager;
    point->character = troop;
    auto has = [weapon](const std::vector<engine::Ref<WeaponController>>& list) {
        return std::any_of(list.begin(), list.end(), [weapon](const auto& r) { return r.get() == weapon; });
    };
    // The weapon may already be listed, and a second entry would count the troop twice wherever
    // the list size is used.
    if (!has(activeWeapons)) activeWeapons.emplace_back(weapon);
    if (!has(temporaryWeapons)) temporaryWeapons.emplace_back(weapon);
    _characterManager->SetWeaponController(weapon);

    // Earlier tweens on the transform are ended before the new parent is set, so they cannot
    // compete with the two moves started below.
    tween::Kill(troop->transform());
    troop->transform()->SetParent(characterContainer.get(), true);
    if (auto* cloth = troop->GetComponentInChildren<Characters::CharacterClothManager>(true))
        cloth->SetClothForWeapon(_weapon);
    if (auto* gear = troop->GetComponentInChildren<Characters::CharacterGearVisualManager>(true))
        gear->RefreshFromLoadout();
    PlayerMovement* movement = GetComponent<PlayerMovement>();
    if (movement && movement->CanMove()) _characterManager->SetBottomLayerWeight(1.f);
    PlayerShooting* shooting = GetComponent<PlayerShooting>();
    if (shooting) _characterManager->UpdateAnimatorSpeedFromWeapon(weapon);
    _characterManager->PlayAddTroopFeedback();
    Managers::SkillManager* skills = Managers::SkillManager::Instance();
    // The same rule as for a newly created troop: join running fire, but wait while a skill
    // animation is pending.
    if (shooting && shooting->IsShooting() && (!skills || !skills->IsWaitingForSkillAnimation())) {
        weapon->StartShooting();
        _characterManager->EnableWeaponLayer(weapon);
    }
    // A floor of 0.05 seconds: a scene value of 0 still gives a short move, and 0.4 stays 0.4.
    const float duration = std::max(adoptTroopMoveDuration, 0.05f);
    // Position and rotation are local to the container, so the troop lands on its point even while
    // the squad moves on.
    tween::DOLocalMove(troop->transform(), point->Position, duration).SetEase(adoptTroopMoveEase).SetLink(troop);
    tween::DOLocalRotate(troop->transform(), glm::vec3(0.f), duration).SetEase(adoptTroopMoveEase).SetLink(troop);
    // The troop is counted as soon as its point is armed and does not wait for the move to end.
    RaiseActiveTroopCountChanged();
    return true;
}

// Gives a point a weapon that no hand holds: it is parented to the container, which is why
// ClearPoint destroys such a weapon separately. This method adds it to none of the weapon lists,
// so the troop count sees it through the point alone.
void PlayerWeaponSpawner::TransferWeapon(const std::shared_ptr<WeaponPoint>& _point,
                                         WeaponController* _weaponController) {
    if (!_point || !_weaponController) return;
    if (characterContainer) _weaponController->transform()->SetParent(characterContainer.get(), true);
    _point->weaponController = _weaponController;
    Characters::CharacterManager* driver = _point->characterManager.get();
    if (driver) driver->SetWeaponController(_weaponController);
    // One more armed point: every troop's rate may follow the count.
    ResyncFireAnimations();
    PlayerShooting* shooting = GetComponent<PlayerShooting>();
    if (shooting && shooting->IsShooting()) {
        // Equipped before the first shot. With the squad at rest, the weapon is only placed and
        // waits for the next start of fire.
        _weaponController->Equip();
        _weaponController->StartShooting();
        if (driver) {
            driver->SetShootTrigger();
            driver->EnableWeaponLayer(_weaponController);
        }
    }
}

void PlayerWeaponSpawner::Listen(bool _start) {
    // Old subscriptions go first, so listening twice does not deliver an event twice, and a false
    // argument is all it takes to stop.
    listenings.clear();
    if (!_start) return;
    const EventBinding keys[] = {{DB_EventBus::E_OnWeaponStartCountUpdate(), &weaponStartCountListener},
                                 {DB_EventBus::E_OnIncrementalWeaponEvolveLevelUpdate(), &evolveLevelListener},
                                 {DB_EventBus::E_OnGameManagerInitialize(), &gameManagerInitializeListener},
                                 {DB_EventBus::E_OnLevelLoad(), &levelLoadListener},
                                 {DB_EventBus::E_OnLevelStart(), &levelStartListener}};
    listenings = ListenAll(keys);
}

void PlayerWeaponSpawner::OnEnable() {
    // One listener stands for all five, since they are created together. They survive a disable,
    // and enabling again only renews the subscriptions.
    if (!gameManagerInitializeListener) {
        gameManagerInitializeListener =
            Core::EventListener([this](const Core::EventPayload* p) { HandleGameManagerInitialize(p); });
        weaponStartCountListener =
            Core::EventListener([this](const Core::EventPayload* p) { HandleWeaponStartCountUpdate(p); });
        evolveLevelListener = Core::EventListener([this](const Core::EventPayload* p) { HandleEvolveLevelUpdate(p); });
        // Loading a level shows the permanent first weapon; starting it switches to the run's
        // temporary inventory.
        levelLoadListener =
            Core::EventListener([this](const Core::EventPayload*) { SyncPlayerWeaponWithTopSlot(false); });
        levelStartListener =
            Core::EventListener([this](const Core::EventPayload*) { SyncPlayerWeaponWithTopSlot(true); });
    }
    Listen(true);
    // The merge subscriptions are made only if the manager exists at this moment; otherwise they
    // wait for the next enable.
    if (auto* merge = Managers::MergeManager::Instance()) {
        mergedPermanent = merge->ActionWeaponsMergedPermanent.SubscribeScoped(
            [this](DB_Weapons* merged, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventory*>& rows) {
                HandleMergedPermanent(merged, rows);
            });
        mergedTemporary = merge->ActionWeaponsMergedTemporary.SubscribeScoped(
            [this](DB_Weapons*, DB_Weapons*, int, const std::vector<DB_PlayerWeaponInventoryTemporary*>& rows) {
                HandleMergedTemporary(rows);
            });
    }
}

void PlayerWeaponSpawner::OnDisable() {
    Listen(false);
    // The merge subscriptions are held outside listenings, so Listen(false) does not reach them.
    // Their callbacks capture this component and must end with it.
    mergedPermanent.Reset();
    mergedTemporary.Reset();
}

}  // namespace Vexa::Game::Components::Player
