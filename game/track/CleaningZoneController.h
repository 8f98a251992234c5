// A cleaning zone: the squad, slowed and not shooting, washes with the water jet the selector
// area before it bought. Entering hands that jet to the squad's cleaner selector and puts the
// player into the cleaning state; the jet reaching the zone's end takes the player out of it
// (which grants the skill cards earned in the zone) and cleans up the zone's paint 3 s later.
#pragma once
#include <memory>
#include <vector>

#include "game/level/RunnerObject.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

class DB_Era;
class DB_WaterJets;

namespace engine {
class Image;
class MeshRenderer;
class PaintableMeshTexture;
}  // namespace engine
namespace Vexa::Game::UI {
class UIElementBasic;
}
namespace Vexa::Game::Components::Detectors {
class PlayerInteractionDetector;
class WeaponCleanerInteractionDetector;
}  // namespace Vexa::Game::Components::Detectors
namespace Vexa::Game::Components::Weapons {
class WeaponInteraction;
class WeaponCleanerInteraction;
}  // namespace Vexa::Game::Components::Weapons

namespace Vexa::Game::Components::CleaningZones {

class CleaningZoneController : public engine::Cloneable<CleaningZoneController, RunnerObject> {
public:
    void SetSelectedCleaner(DB_WaterJets* _cleaner, bool _updateVisualAndPlayAnimation);
    DB_WaterJets* SelectedCleaner() const { return selectedCleaner; }
    void OnPlayerInteraction(Weapons::WeaponInteraction* _weapon);
    void OnWeaponCleanerInteraction(Weapons::WeaponCleanerInteraction* _cleaner);
    void AddPaintableMeshTexture(engine::PaintableMeshTexture* _texture);
    void RemovePaintableMeshTexture(engine::PaintableMeshTexture* _texture);
    void DeactivatePaintableMeshTextures();
    void AnimateWaterJetImage();
    static bool TryGetCurrentEraFromProgress(DB_Era*& _era, const engine::Object* _context = nullptr);
    static int CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount);
    // The selected jet's place among the era's jets plus 1; 1 when not among them, 0 without a
    // jet or era.
    static int SprayerLevel(const DB_WaterJets* _jet);

    std::size_t PaintableTextureCount() const { return paintableMeshTextures.size(); }
    std::unique_ptr<ObjectParameters> SerializeParameters() override { return nullptr; }
    bool operator==(const CleaningZoneController&) const = default;

    // Scene values.
    engine::Ref<engine::MeshRenderer> skillClaimPlatformMeshRenderer;
    engine::Ref<engine::MeshRenderer> simAreaMeshRenderer;
    engine::Ref<Qd::Zelvo::Runtime::ZelvoPlayer> fbOnPlayerEnter;
    engine::Ref<Detectors::PlayerInteractionDetector> playerInteractionDetector;
    engine::Ref<Detectors::WeaponCleanerInteractionDetector> weaponCleanerInteractionDetector;
    engine::Ref<engine::Image> currentWaterJetImage;
    engine::Ref<Game::UI::UIElementBasic> currentWater;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void InitLevelSettings() override;

private:
    void UpdateSkillClaimPlatformMaterial();
    void UpdateSimulationAreaMeshTexture();
    tasks::Task<> DeactivatePaintableMeshTexturesDelayed(tasks::CancellationToken _token);

    engine::Transient<DB_WaterJets*> selectedCleaner{nullptr};
    engine::Transient<std::vector<engine::Ref<engine::PaintableMeshTexture>>> paintableMeshTextures;
    engine::Transient<tasks::CancellationTokenSource> lifetime;
    // Last: the handlers use the members above.
    engine::ScopedSubscription enterHook, enterCompleteHook, exitHook, exitCompleteHook;
};

}  // namespace Vexa::Game::Components::CleaningZones
