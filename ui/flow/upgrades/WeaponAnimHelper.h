// The weapon frames of an era change: the previous era's weapon and the current era's first
// weapon (twice) with their damage values, rebuilt each time the component is enabled; scene
// events show or hide the equipment bar's first slot around the weapon's flight to the bar.
#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class DB_Era;

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace Vexa::Game::Helpers {

class WeaponAnimHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> weapon1Parent, weapon2Parent, weapon3Parent;
    engine::Ref<engine::Text> weapon1DamageValueText, weapon2DamageValueText, weapon3DamageValueText;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbShow;

    void Setup();
    void ClearWeaponFrames();
    void SpawnWeapon1Frame(DB_Era* _previousEra);
    void SpawnWeapon2Frame(DB_Era* _currentEra);
    void SpawnWeapon3Frame(DB_Era* _currentEra);
    void UpdateDamageTexts(DB_Era* _previousEra, DB_Era* _currentEra);
    static float GetWeaponDamage(const DB_Era* _era);
    void ShowFirstEquippedItemSlot();
    void HideFirstEquippedItemSlot();
    // Aims the show's "Position" clip at the equipment bar's slots.
    void SetTargetForPositionClip();

    engine::GameObject* SpawnedWeapon1Frame() const { return spawnedWeapon1Frame.get(); }
    engine::GameObject* SpawnedWeapon2Frame() const { return spawnedWeapon2Frame.get(); }
    engine::GameObject* SpawnedWeapon3Frame() const { return spawnedWeapon3Frame.get(); }

    void OnEnable() override;

private:
    struct FrameSlot;
    engine::GameObject* SpawnFrame(DB_Era* era, const FrameSlot& slot);

    engine::Ref<engine::GameObject> spawnedWeapon1Frame, spawnedWeapon2Frame, spawnedWeapon3Frame;
};

}  // namespace Vexa::Game::Helpers
