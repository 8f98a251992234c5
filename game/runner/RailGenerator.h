// Builds the rails of one rail-slide zone under a container when the level is built (hidden
// until a slide reveals them), places the checkpoint before the first rail, writes the zone's
// extent and has its ground rebuilt; answers the geometry questions of the level build, the
// slide and the characters. The tier and width rules are RailLayout's.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "game/runner/RailLayout.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/InstanceList.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vexa::Game::Components::RailSlideZones {

class RailGroundSegmentManager;
class RailSlideController;

class RailGenerator final : public engine::Cloneable<RailGenerator>,
                            public RailLayout,
                            public engine::InstanceList<RailGenerator> {
public:
    RailGroundSegmentManager* GetRailGroundSegmentManager() const { return railGroundSegmentManager.get(); }
    RailSlideController* Zone() const { return railSlideController.get(); }

    // Building.
    void GenerateRails(bool hideRailsUntilReveal);
    // Keep the built rails; only the passable count (and with it the ground and extent) changes.
    void RegenerateWithRailCount(int newRailCount);
    void RegenerateWithRailCount(int newRailCount, int passableRailCount);
    void RefreshGroundSegmentAndZoneBounds(engine::Transform* lastRailTransformOverride, float lastRailLengthOverride);

    // Geometry of the built rails.
    engine::Transform* GetRailTransform(int index) const;
    glm::vec3 GetRailWorldStartPosition(int index) const;
    float GetRailWorldEndZ(int index) const;
    float GetRailWorldY(int index) const;
    int GetGroundSegmentLastRailIndex() const;
    int BuiltRailCount() const { return static_cast<int>(_railTransforms.size()); }
    engine::Transform* CheckpointBeforeFirstRail() const { return _checkpointBeforeFirstRail.get(); }

    // Reveal and visibility.
    void PlayStaggeredRailRevealOnSlideStart();
    void PauseStaggeredRailRevealDueToSlowdown();
    void SetRailsAndCheckpointsActive(bool active);
    void SetRailsAndCheckpointsForTutorial(bool active);
    void ResetAllRailSlotsHidden();
    int GetEffectiveActiveRailCount() const;
    int FindFirstIncompleteRevealRailIndex() const;
    int ExpandContiguousSameTierEndInclusive(int railIndex, int totalRails);
    void RevealRailSlotInternal(int railIndex, bool instant);
    void ApplyTutorialFlythroughPartialRailVisibility();
    void SetContainerChildrenScale(const glm::vec3& targetScale);
    void ApplyFullLocalScaleOneForSpawnedRailsAndCheckpoints();
    bool IsRailSlotRevealed(int index) const;
    bool IsRevealCapped() const { return _railRevealSlowdownCapActive; }
    int RevealCapInclusiveEnd() const { return _railRevealSlowdownCapInclusiveEnd; }

    void Awake() override;
    void OnDestroy() override;
    bool operator==(const RailGenerator&) const = default;

    // Scene values.
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::GameObject> railPrefab;
    engine::Ref<engine::GameObject> skillCheckPointPrefab;
    engine::Ref<RailGroundSegmentManager> railGroundSegmentManager;
    float railRevealStaggerDelay = 0.1f;
    int railRevealStaggerDelayReferencePassable = 5;
    float railRevealScaleDuration = 0.2f;
    tween::Ease railRevealScaleEase = tween::Ease::OutQuad;

protected:
    std::optional<float> TemplateRailLength() const override;

private:
    float LengthOfRail(const engine::Transform* rail, float fallback) const;
    void KillReveal();
    // Hiding waits while the world tutorial holds the rails visible during its flythrough.
    static bool IsRailVisibilityLockedByTutorial();
    // Whether the squad is on this generator's zone in a slide right now.
    bool IsSquadSlidingOnThisZone() const;

    engine::Transient<engine::Ref<RailSlideController>> railSlideController;
    engine::Transient<std::vector<engine::Ref<engine::Transform>>> _railTransforms;
    engine::Transient<std::vector<glm::vec3>> _railDefaultLocalScales;
    engine::Transient<engine::Ref<engine::Transform>> _checkpointBeforeFirstRail;
    engine::Transient<glm::vec3> _checkpointBeforeFirstRailDefaultScale{1.f};
    engine::Transient<std::vector<bool>> _railSlotRevealed;
    engine::Transient<tween::Tween> _staggeredRailRevealTween;
    engine::Transient<bool> _railRevealSlowdownCapActive{false};
    engine::Transient<int> _railRevealSlowdownCapInclusiveEnd{-1};
    // Path slot left empty: Instantiate already points a copy at its own container.
    engine::Transient<std::optional<std::string>> _containerPath;
};

}  // namespace Vexa::Game::Components::RailSlideZones
