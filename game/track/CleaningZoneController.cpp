/*
 * Runs a cleaning zone on the track: it dresses the zone for the current era and level, and hands
 * the player over on the way in and out. InitLevelSettings picks the platform material and ground
 * texture from the progress tables. While the zone is enabled, the entry detector leads to
 * OnPlayerInteraction, which equips the cleaner stored by SetSelectedCleaner, so the selection has
 * to be made before the player arrives. The exit detector leads to OnWeaponCleanerInteraction,
 * which ends the visit and lets the paintable textures run a little longer before they are
 * deactivated.
 */
#include "game/track/CleaningZoneController.h"

#include <algorithm>

#include "animation/ZelvoPlayer.h"
#include "data/core/DB_PlayerProgress.h"
#include "data/core/DB_Timeline.h"
#include "data/core/ProgressCalculators.h"
#include "data/weapons/EraTracks.h"
#include "data/world/DB_CleaningZone.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "data/world/DB_WaterJets.h"
#include "game/combat/InteractionDetector.h"
#include "game/track/CollectiblePileRules.h"
#include "game/track/TrackPlayer.h"
#include "game/track/WeaponCleaning.h"
#include "platform/canvas/Image.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/paint/PaintableMeshTexture.h"
#include "platform/tasks/FrameAwaitables.h"
#include "platform/tween/CanvasTweens.h"
#include "platform/tween/TransformTweens.h"
#include "services/analytics/AnalyticManager.h"
#include "ui/framework/widgets/UIElementBasic.h"

namespace Vexa::Game::Components::CleaningZones {

namespace {

void Warn(const std::string& message, const engine::Object* context) {
    engine::Debug::LogWarning("CleaningZoneController: " + message, context);
}

// Wraps an asset in a shared_ptr that has no control block, through the aliasing constructor with
// an empty owner. The last copy to go deletes nothing, so the asset must outlive its users.
template <typename T>
std::shared_ptr<T> Unowned(T* asset) {
    return std::shared_ptr<T>(std::shared_ptr<void>{}, asset);
}

}  // namespace

// A null cleaner clears the selection, and entering the zone then equips nothing. The selection is
// stored even when the visuals are not updated; without an image the water is not shown either.
void CleaningZoneController::SetSelectedCleaner(DB_WaterJets* _cleaner, bool _updateVisualAndPlayAnimation) {
    selectedCleaner = _cleaner;
    engine::Debug::Log(
        "CleaningZoneController: Selected cleaner set to: " + (_cleaner ? _cleaner->RowName() : std::string("null")),
        this);
    if (!_cleaner || !_updateVisualAndPlayAnimation) return;
    engine::Image* image = currentWaterJetImage.get();
    if (!image) return;
    image->SetSprite(_cleaner->DefaultIcon());
    if (auto* water = currentWater.get()) water->Show(true);
}

void CleaningZoneController::OnEnable() {
    RunnerObject::OnEnable();
    // The handlers hold this reference rather than a bare this, and test it before calling in.
    engine::Ref<CleaningZoneController> self(this);
    if (auto* entry = playerInteractionDetector.get()) {
        enterHook = entry->ActionOnInteraction.SubscribeScoped([self](Weapons::WeaponInteraction* w) {
            if (self) self->OnPlayerInteraction(w);
        });
        enterCompleteHook = entry->ActionOnInteractionComplete.SubscribeScoped([](Weapons::WeaponInteraction*) {});
    }
    if (auto* exit = weaponCleanerInteractionDetector.get()) {
        exitHook = exit->ActionOnInteraction.SubscribeScoped([self](Weapons::WeaponCleanerInteraction* c) {
            if (self) self->OnWeaponCleanerInteraction(c);
        });
        exitCompleteHook = exit->ActionOnInteractionComplete.SubscribeScoped([](Weapons::WeaponCleanerInteraction*) {});
    }
}

void CleaningZoneController::Start() {
    std::vector<engine::PaintableMeshTexture*> found = GetComponentsInChildren<engine::PaintableMeshTexture>(true);
    // Finding nothing keeps the list as it was; otherwise the found textures replace it, including
    // entries added before Start.
    if (found.empty()) return;
    paintableMeshTextures.clear();
    for (auto* texture : found) paintableMeshTextures.emplace_back(texture);
    engine::Debug::Log("CleaningZoneController: Found " + std::to_string(found.size()) + " paintable mesh texture(s).",
                       this);
}

void CleaningZoneController::OnDisable() {
    RunnerObject::OnDisable();
    enterHook.Reset();
    enterCompleteHook.Reset();
    exitHook.Reset();
    exitCompleteHook.Reset();
    DeactivatePaintableMeshTextures();
}

void CleaningZoneController::OnDestroy() {
    // Stops a pending delayed deactivation; the textures are deactivated directly below instead,
    // without waiting out the delay.
    lifetime.Cancel();
    tween::Kill(gameObject());
    DeactivatePaintableMeshTextures();
    RunnerObject::OnDestroy();
}

void CleaningZoneController::InitLevelSettings() {
    if (!engine::Application::isPlaying()) return;
    UpdateSkillClaimPlatformMaterial();
    UpdateSimulationAreaMeshTexture();
}

// Goes from progress to era, to level prefab, to material. A gap at any step leaves the renderer's
// present material in place.
void CleaningZoneController::UpdateSkillClaimPlatformMaterial() {
    engine::MeshRenderer* renderer = skillClaimPlatformMeshRenderer.get();
    if (!renderer) {
        Warn("SkillClaimPlatformMeshRenderer is not assigned.", this);
        return;
    }
    DB_Era* era = nullptr;
    if (!TryGetCurrentEraFromProgress(era, this)) return;
    std::vector<DB_LevelPrefab*> levels;
    era->FillLevelPrefab(levels);
    if (levels.empty()) {
        Warn("LevelPrefab list is empty.", this);
        return;
    }
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const int index =
        CalculateLevelPrefabIndex(progress ? progress->CurrentLevelIndex() : 0, era, static_cast<int>(levels.size()));
    // Not range-checked here: the index must lie between 0 and levels.size() - 1, which is why an
    // empty list is turned away above.
    DB_LevelPrefab* level = levels[static_cast<std::size_t>(index)];
    if (!level) {
        Warn("LevelPrefab entity is null.", this);
        return;
    }
    engine::Material* material = level->SkillClaimPlatformMaterial();
    if (!material) {
        Warn("SkillClaimPlatformMaterial is null.", this);
        return;
    }
    renderer->SetMaterial(Unowned(material));
    engine::Debug::Log("CleaningZoneController: Updated skill claim platform material to: " + material->name(), this);
}

void CleaningZoneController::UpdateSimulationAreaMeshTexture() {
    engine::MeshRenderer* renderer = simAreaMeshRenderer.get();
    if (!renderer) {
        Warn("SimAreaMeshRenderer is not assigned.", this);
        return;
    }
    DB_Era* era = nullptr;
    if (!TryGetCurrentEraFromProgress(era, this)) return;
    std::vector<DB_CleaningZone*> rows;
    era->FillCleaningZone(rows);
    if (rows.empty()) {
        Warn("Current era has no CleaningZone rows. Simulation area texture not updated.", this);
        return;
    }
    // Only the era's first row supplies the ground texture; a null row ends in the same warning as
    // a missing texture.
    engine::Texture* texture = rows.front() ? rows.front()->GroundTexture() : nullptr;
    if (!texture) {
        Warn("GroundTexture is null on the first CleaningZone row.", this);
        return;
    }
    if (auto material = renderer->material()) material->SetTexture("_MainTex", Unowned(texture));
    engine::Debug::Log("CleaningZoneController: Updated simulation area texture to: " + texture->name(), this);
}

bool CleaningZoneController::TryGetCurrentEraFromProgress(DB_Era*& _era, const engine::Object* _context) {
    _era = nullptr;
    DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    // Missing progress becomes -1 and fails the range check below, so progress can be used without
    // another null test further down.
    const int t = progress ? progress->CurrentTimelineIndex() : -1;
    if (t < 0 || t >= DB_Timeline::CountEntities()) {
        Warn("Invalid timeline index.", _context);
        return false;
    }
    DB_Timeline* timeline = DB_Timeline::GetEntity(t);
    if (!timeline) {
        Warn("Timeline is null.", _context);
        return false;
    }
    // The era index counts within this timeline's eras, not the whole table: index 1 means the
    // second era belonging to the current timeline.
    const std::vector<DB_Era*> eras = DB_Era::FindEntities([&](DB_Era* era) { return era->Timeline() == timeline; });
    if (eras.empty()) {
        Warn("Era list is empty.", _context);
        return false;
    }
    const int e = progress->CurrentEraIndex();
    if (e < 0 || e >= static_cast<int>(eras.size())) {
        Warn("Invalid era index.", _context);
        return false;
    }
    _era = eras[static_cast<std::size_t>(e)];
    return _era != nullptr;
}

int CleaningZoneController::CalculateLevelPrefabIndex(int _levelIndex, const DB_Era* _era, int _levelPrefabCount) {
    if (!_era) return 0;
    return Collectibles::CollectiblePileRules::LevelPrefabIndex(_levelIndex, _era->LevelLoopIndex(), _levelPrefabCount);
}

// The level is the jet's one-based place in the current era's list: the third jet is at offset 2
// and gives 3. A jet that is not in the list counts as level 1, and a missing jet or era gives 0.
int CleaningZoneController::SprayerLevel(const DB_WaterJets* _jet) {
    DB_Era* era = Vexa::Data::EraTracks::CurrentEra();
    if (!_jet || !era) return 0;
    std::vector<DB_WaterJets*> jets;
    era->FillWaterJets(jets);
    const auto it = std::find(jets.begin(), jets.end(), _jet);
    return it == jets.end() ? 1 : static_cast<int>(it - jets.begin()) + 1;
}

void CleaningZoneController::OnPlayerInteraction(Weapons::WeaponInteraction*) {
    engine::Debug::Log("Player entered CleaningZone area!", this);
    // Switched off before anything else, so that one entry is not handled again.
    if (auto* entry = playerInteractionDetector.get()) entry->ToggleActivation(false);
    if (auto* feedback = fbOnPlayerEnter.get()) feedback->PlayAnimation();
    Player::PlayerController* player = Track::CurrentPlayer();
    // A missing cleaner does not keep the player out: EnterCleaningZone below still runs. When
    // there is one, it is set on the squad before the player enters.
    if (!selectedCleaner || !player) {
        Warn("No selected cleaner available or PlayerController is null.", this);
    } else if (auto* selector = Weapons::WeaponCleanerSelector::OfSquad()) {
        selector->SetCleaner(selectedCleaner);
        engine::Debug::Log("CleaningZoneController: Spawned cleaner: " + selectedCleaner->RowName(), this);
    }
    if (player) player->EnterCleaningZone();
}

void CleaningZoneController::OnWeaponCleanerInteraction(Weapons::WeaponCleanerInteraction*) {
    engine::Debug::Log("WeaponCleaner entered CleaningZone area!", this);
    if (auto* exit = weaponCleanerInteractionDetector.get()) exit->ToggleActivation(false);
    // Started without waiting, so the player leaves at once while the textures stay active. The
    // token ties the wait to this object's lifetime.
    DeactivatePaintableMeshTexturesDelayed(lifetime.Token()).Forget();
    // The skill cards granted on the way out are reported with this zone's sprayer level.
    if (auto* analytics = Managers::AnalyticManager::Instance())
        analytics->PrepareSimulationSkillClaimContext(SprayerLevel(selectedCleaner));
    if (Player::PlayerController* player = Track::CurrentPlayer()) player->ExitCleaningZone();
}

// Ignores null and textures already listed, comparing by address, so a texture can be offered
// repeatedly without being listed twice.
void CleaningZoneController::AddPaintableMeshTexture(engine::PaintableMeshTexture* _texture) {
    if (!_texture) return;
    for (const auto& t : paintableMeshTextures)
        if (t.get() == _texture) return;
    paintableMeshTextures.emplace_back(_texture);
}

// Takes out matching entries and keeps the order of the rest; the texture itself is not
// deactivated. Passing null clears out entries whose reference is null.
void CleaningZoneController::RemovePaintableMeshTexture(engine::PaintableMeshTexture* _texture) {
    paintableMeshTextures.erase(std::remove_if(paintableMeshTextures.begin(), paintableMeshTextures.end(),
                                               [&](const auto& t) { return t.get() == _texture; }),
                                paintableMeshTextures.end());
}

// The list is kept, so this can run again: the delayed exit, OnDisable and OnDestroy may all come
// through here for the same zone.
void CleaningZoneController::DeactivatePaintableMeshTextures() {
    for (const auto& t : paintableMeshTextures)
        if (auto* texture = t.get()) texture->Deactivate();
}

tasks::Task<> CleaningZoneController::DeactivatePaintableMeshTexturesDelayed(tasks::CancellationToken _token) {
    // Lives in the coroutine's frame across the wait, so the check after it can tell whether the
    // zone still exists; a bare this could not.
    engine::Ref<CleaningZoneController> self(this);
    // 3000 milliseconds, counted in frame delta time rather than by the wall clock.
    co_await tasks::Delay(3000, tasks::DelayType::DeltaTime, tasks::ePlayerLoopTiming::Update, _token);
    if (self) DeactivatePaintableMeshTextures();
}

void CleaningZoneController::AnimateWaterJetImage() {
    engine::Image* image = currentWaterJetImage.get();
    if (!image) return;
    // Both tweens start from the image's current values and run together for 0.3 seconds. OutBack
    // carries the scale slightly past 1 before it settles, while the fade ends without overshoot.
    // They are linked to the zone's object, not the image's, so they end with the zone.
    tween::DOScale(image->transform(), 1.f, 0.3f).SetEase(tween::Ease::OutBack).SetLink(gameObject());
    tween::DOFade(image, 1.f, 0.3f).SetEase(tween::Ease::OutQuad).SetLink(gameObject());
}

}  // namespace Vexa::Game::Components::CleaningZones
