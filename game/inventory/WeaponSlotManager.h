// The weapon slot bar: binds each slot widget to its inventory row (the run's copy during a run,
// the permanent inventory otherwise), answers slot lookups for the craft and merge animations, and
// keeps the equipped weapon's damage label. It never writes inventory rows.
#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "core/EventListener.h"
#include "core/SingletonManager.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

class DB_PlayerWeaponInventory;
class DB_PlayerWeaponInventoryTemporary;
class DB_Weapons;

namespace engine {
class Canvas;
class Text;
}  // namespace engine

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::UI::Components::WeaponSlots {
class WeaponSlotUI;
}

namespace Vexa::Game::Managers {

class WeaponSlotManager final : public Core::Managers::SingletonManager<WeaponSlotManager> {
public:
    using WeaponSlotUI = UI::Components::WeaponSlots::WeaponSlotUI;

    void RefreshAllSlots();
    void UpdateDamageText();

    // Lookups; none outside the bar.
    WeaponSlotUI* GetFirstEmptySlot() const;
    WeaponSlotUI* GetFirstEmptySlotTemporary() const;
    WeaponSlotUI* GetSlotForInventory(const DB_PlayerWeaponInventory* _inventory) const;
    WeaponSlotUI* GetSlotForInventoryTemporary(const DB_PlayerWeaponInventoryTemporary* _inventory) const;
    WeaponSlotUI* GetSlotByIndex(int _index) const;
    std::vector<WeaponSlotUI*> GetSlotsWithWeapon(const DB_Weapons* _weapon) const;
    std::vector<WeaponSlotUI*> GetAllSlots() const;
    int SlotCount() const { return static_cast<int>(weaponSlots.size()); }
    engine::Canvas* GetCanvas() const { return canvas.get(); }
    static int GetFilledSlotCount();
    static int GetFilledSlotCountTemporary();
    void DebugRefreshSlots() { RefreshAllSlots(); }
    void DebugUpdateDamageText() { UpdateDamageText(); }

    bool IsLevelStarted() const { return isLevelStarted; }

    // Set on the component.
    engine::Ref<engine::Text> currentWeaponDamageText;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> levelUpAnimation;
    std::vector<engine::Ref<WeaponSlotUI>> weaponSlots;
    glm::vec4 normalDamageColor{1.f, 1.f, 1.f, 1.f};
    glm::vec4 skillDamageColor{1.f, 0.f, 0.f, 1.f};
    bool autoRefreshOnStart = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Starts or stops every event listener; nothing without an event bus.
    void ListenEvents(bool start);
    void OnGameInitialized(const Core::EventPayload*);
    void OnLevelLoad(const Core::EventPayload*);
    void OnLevelStart(const Core::EventPayload*);
    void OnLevelFinish(const Core::EventPayload*);
    void OnStatLevelUp(const Core::EventPayload* _payload);
    void OnMerged(bool _isTemporaryEvent, DB_Weapons* _weapon, DB_Weapons* _upgraded, bool _touchesFirstRow,
                  bool _hasRows);
    void PlayLevelUpAnimation();

    engine::Ref<engine::Canvas> canvas;
    bool isLevelStarted = false;
    bool subscribed = false;
    Core::EventListener initListener, loadListener, startListener, finishListener, damageListener, statListener,
        troopListener;
    // Last: the handlers use the members above.
    engine::ScopedSubscription mergedPermanentSub, mergedTemporarySub;
    engine::ScopedSubscription blessingsSub;  // the damage text follows the blessings
    engine::ScopedSubscription statUpgradedSub, prestigeStatSub, loadoutSub, setBonusSub;
    std::vector<engine::ScopedSubscription> listenings;
};

}  // namespace Vexa::Game::Managers
