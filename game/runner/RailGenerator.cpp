/*
 * Builds the row of rails for one slide zone, puts a checkpoint at the first, and controls what is
 * seen of them. Awake settles the rail count and builds the rails hidden; a slide start then
 * reveals them one after another, and a slowdown can cap that reveal. Hiding works mainly through
 * scale: a hidden rail stays in place at scale zero. Transforms, default scales and revealed flags
 * are three lists sharing the rail index, so GenerateRails fills them in step. Later count changes
 * rebuild no rail, only the ground segments and zone bounds.
 */
#include "game/runner/RailGenerator.h"

#include "platform/engine/Debug.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/LogSystem.h"
#include "game/boot/ScreenHooks.h"
#include "game/runner/ChildRefs.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerRailSlideController.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/runner/RailSlideController.h"
#include "game/runner/SkillCheckPointVisualController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

namespace Vexa::Game::Components::RailSlideZones {

namespace {
// Share of the rails shown during a tutorial flythrough.
constexpr float kFlythroughVisibleRailFraction = 0.5f;
const glm::vec3 kZeroScale{0.f};
const glm::vec3 kFullScale{1.f};

void DestroyObject(engine::GameObject* go) {
    if (engine::Application::isPlaying()) engine::Destroy(go);
    else engine::DestroyImmediate(go);
}
}  // namespace

bool RailGenerator::IsRailVisibilityLockedByTutorial() {
    const auto& locked = ScreenHooks::RailVisibilityLockedByTutorial();
    // With no hook installed the rails count as unlocked.
    return locked && locked();
}

std::optional<float> RailGenerator::TemplateRailLength() const {
    if (!railPrefab) return std::nullopt;
    if (const Rail* rail = railPrefab->GetComponent<Rail>()) return rail->RailLength();
    return std::nullopt;
}

// Only a length read from a Rail is clamped; the fallback is returned as given.
float RailGenerator::LengthOfRail(const engine::Transform* rail, float fallback) const {
    if (rail != nullptr)
        if (const Rail* component = rail->GetComponent<Rail>()) return std::max(0.01f, component->RailLength());
    return fallback;
}

void RailGenerator::Awake() {
    if (_containerPath) container = FindBelow(transform(), _containerPath);
    EnsureSkillRarityColorsLoaded();
    RebuildTierLayoutRailSpans();
    // Settled before GenerateRails, which loops up to railCount. The minimum is a floor: a minimum
    // of 10 and a budget of 7 give 10 rails.
    railCount = std::max(minimumRailCount, ComputeLoopSpawnRailBudget());

    railSlideController = GetComponentInParent<RailSlideController>();
    if (RailSlideController* zone = railSlideController.get()) {
        // A manager below this zone may still belong to another zone nested in it, so the first
        // one whose nearest zone is this one is taken.
        for (RailGroundSegmentManager* manager : zone->GetComponentsInChildren<RailGroundSegmentManager>(true)) {
            if (manager->GetComponentInParent<RailSlideController>() == zone) {
                railGroundSegmentManager = manager;
                break;
            }
        }
        // When the search finds nothing, a reference set earlier stays in place and may point into
        // another zone; that is the case the warning reports.
        if (RailGroundSegmentManager* manager = railGroundSegmentManager.get()) {
            RailSlideController* owner = manager->GetComponentInParent<RailSlideController>();
            if (owner != nullptr && owner != zone)
                Core::Utilities::LogSystem::LogWarning(
                    this, fmt::format("RailGenerator '{}': RailGroundSegmentManager appears to belong to a different "
                                      "RailSlideZone ('{}'). Assign a separate manager per zone to avoid segment "
                                      "count/position overriding.",
                                      gameObject()->name(), owner->gameObject()->name()));
        }
    }
    if (engine::Application::isPlaying()) GenerateRails(true);
}

void RailGenerator::OnDestroy() { KillReveal(); }

void RailGenerator::KillReveal() {
    _staggeredRailRevealTween.Kill();
    _staggeredRailRevealTween = {};
}

void RailGenerator::GenerateRails(bool hideRailsUntilReveal) {
    engine::Transform* parent = container.get();
    // Returns before anything is cleared, so without a container or template the rails already
    // there stay.
    if (parent == nullptr || !railPrefab) return;

    EnsureSkillRarityColorsLoaded();
    RebuildTierLayoutRailSpans();
    // Counted down because unparenting a child shifts the index of those after it.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        engine::Transform* child = parent->GetChild(i);
        child->SetParent(nullptr, false);  // out of the way of this build; gone at the frame's end
        DestroyObject(child->gameObject());
    }
    _railTransforms.clear();
    _railDefaultLocalScales.clear();
    _railSlotRevealed.clear();
    _checkpointBeforeFirstRail = nullptr;
    _checkpointBeforeFirstRailDefaultScale = kFullScale;
    // The reveal's callbacks know rails only by index, so a sequence left running would open slots
    // of the new build.
    KillReveal();
    _railRevealSlowdownCapActive = false;
    _railRevealSlowdownCapInclusiveEnd = -1;

    glm::vec3 cursor{0.f, firstRailYOffset, 0.f};
    // Stands in as the length until a rail with a Rail component has been placed.
    float lastLength = zSpacing;
    float unchainedZ = 0.f;
    engine::Transform* lastRail = nullptr;
    for (int i = 0; i < railCount; ++i) {
        // Chained rails start where the previous one ended and climb only between tiers. Unchained
        // ones climb with each index: a yStep of 0.5 puts rail 4 2.0 above rail 0.
        const glm::vec3 local = chainPlacementFromPreviousRailEnd
                                    ? cursor
                                    : glm::vec3(0.f, firstRailYOffset + yStep * static_cast<float>(i), unchainedZ);
        engine::GameObject* railObject = engine::Instantiate(railPrefab.get(), parent);
        if (railObject == nullptr) {
            // An empty slot keeps rail i at index i for the slide; the next rail leaves a gap.
            engine::Debug::LogError(
                fmt::format("RailGenerator: rail {0} could not be made from its template; its slot stays empty.", i));
            _railTransforms.emplace_back();
            _railDefaultLocalScales.push_back(kFullScale);
            _railSlotRevealed.push_back(!hideRailsUntilReveal);
            if (chainPlacementFromPreviousRailEnd) cursor.z += lastLength + zSpacing;
            else unchainedZ += lastLength + zSpacing;
            continue;
        }
        railObject->SetName(fmt::format("Rail_{0}", i));
        engine::Transform* rail = railObject->transform();
        rail->SetLocalPosition(local);
        rail->SetLocalEulerAngles(railLocalEuler);
        rail->SetLocalScale(kFullScale);
        _railTransforms.emplace_back(rail);
        _railDefaultLocalScales.push_back(kFullScale);
        _railSlotRevealed.push_back(!hideRailsUntilReveal);
        lastRail = rail;

        Rail* component = railObject->GetComponent<Rail>();
        const int tier = std::max(0, GetTierForRailIndex(i));
        if (component != nullptr) {
            component->SetTier(tier);
            component->SetHalfWidth(GetHalfWidthForRailIndex(i));
            component->ApplyRarityColor(GetColorForTier(tier));
            component->SetGoldCountPerBar(std::max(0, GetGoldCountPerBarForTierIndex(tier)));
            component->SetCoinSpawnOffset(GetCoinSpawnOffsetForTierIndex(tier));
            // Used below to place the next rail; a rail without a Rail component keeps the length
            // of the one before.
            lastLength = std::max(0.01f, component->RailLength());
            if (engine::Application::isPlaying()) component->SpawnCoins();
        }

        // Made while the rail still has full scale, because the frame is fitted to the world
        // positions of its bars. If rail 0 could not be made, there is no checkpoint.
        if (i == 0 && skillCheckPointPrefab) {
            if (engine::GameObject* checkpoint = engine::Instantiate(skillCheckPointPrefab.get(), parent)) {
                checkpoint->transform()->SetPosition(rail->position() +
                                                     glm::vec3(0.f, skillCheckPointWorldYOffset, 0.f));
                if (auto* visual = checkpoint->GetComponent<SkillCheckPointVisualController>()) {
                    visual->SetColor(GetColorForTier(tier));
                    visual->SetText(GetTierNameForTier(tier));
                    glm::vec3 left, right;
                    if (component != nullptr && component->TryGetWorldContactPositions(left, right))
                        visual->SyncFrameBonesToRailContacts(left, right);
                }
                _checkpointBeforeFirstRail = checkpoint->transform();
                // Recorded before the hiding below, or the reveal would bring the checkpoint back
                // at scale zero.
                _checkpointBeforeFirstRailDefaultScale = checkpoint->transform()->localScale();
            }
        }

        if (hideRailsUntilReveal) {
            // Must follow the checkpoint set-up: at scale zero both bars would collapse onto the
            // rail's origin.
            rail->SetLocalScale(kZeroScale);
            if (i == 0 && _checkpointBeforeFirstRail) _checkpointBeforeFirstRail->SetLocalScale(kZeroScale);
        }

        if (chainPlacementFromPreviousRailEnd) {
            // The end follows the rail's own forward direction, so a tilted rail passes its slope
            // on. Along z, a start at 10, length 5 and spacing 1 put the next rail at 16. The
            // result goes back into container space, where local positions are set.
            glm::vec3 end = rail->position() + rail->forward() * lastLength;
            if (std::fabs(zSpacing) > 1e-6f) end += rail->forward() * zSpacing;
            cursor = parent->InverseTransformPoint(end);
            // The step up comes only after the last rail of a tier, and not after the final rail,
            // which has no successor.
            if (i < railCount - 1 && IsTierEndRail(i, railCount)) cursor.y += yStep;
        } else {
            unchainedZ += lastLength + zSpacing;
        }
    }

    // Passes the last rail really made, since the last slot in the list may be empty.
    RefreshGroundSegmentAndZoneBounds(lastRail, lastLength);
    if (!hideRailsUntilReveal) ApplyFullLocalScaleOneForSpawnedRailsAndCheckpoints();
}

// The count passed in is not read: the built rails stay as they are. Setting -1 means no passable
// count, so the ground reaches to the last rail again.
void RailGenerator::RegenerateWithRailCount(int) {
    if (railCount < 1) return;
    _passableRailCountForGroundSegment = -1;
    RefreshGroundSegmentAndZoneBounds(nullptr, -1.f);
}

void RailGenerator::RegenerateWithRailCount(int, int passableRailCount) {
    if (railCount < 1) return;
    // Negative values all become -1, and larger ones are capped: 25 with 20 rails is stored as 20.
    _passableRailCountForGroundSegment = passableRailCount < 0 ? -1 : std::min(passableRailCount, railCount);
    // Null and -1 make the refresh take the last rail in the list and look up its length.
    RefreshGroundSegmentAndZoneBounds(nullptr, -1.f);
}

void RailGenerator::RefreshGroundSegmentAndZoneBounds(engine::Transform* lastRailTransformOverride,
                                                      float lastRailLengthOverride) {
    // The segments come first because the built end read further down is their result.
    if (RailGroundSegmentManager* manager = railGroundSegmentManager.get()) manager->RebuildFromRails(this);

    RailSlideController* zone = railSlideController.get();
    if (zone == nullptr || !container) return;
    engine::Transform* last = lastRailTransformOverride;
    if (last == nullptr && !_railTransforms.empty()) last = _railTransforms.back().get();
    // Without a last rail the zone keeps the bounds it had.
    if (last == nullptr) return;
    float length = lastRailLengthOverride;
    if (length <= 0.f) length = LengthOfRail(last, zSpacing);

    const float startZ = container->position().z;
    const glm::vec3 end = last->position() + last->forward() * length;
    float endZ = end.z;
    if (RailGroundSegmentManager* manager = railGroundSegmentManager.get()) {
        float builtEndZ = 0.f;
        // The built ground decides where the zone ends in z; the height still comes from the end
        // of the last rail.
        if (manager->TryGetBuiltZoneEndZ(builtEndZ)) endZ = builtEndZ;
    }
    zone->InitializeZone(startZ, endZ, end.y);
}

engine::Transform* RailGenerator::GetRailTransform(int index) const {
    if (index < 0 || index >= static_cast<int>(_railTransforms.size())) return nullptr;
    return _railTransforms[static_cast<size_t>(index)].get();
}

glm::vec3 RailGenerator::GetRailWorldStartPosition(int index) const {
    const engine::Transform* rail = GetRailTransform(index);
    return rail != nullptr ? rail->position() : glm::vec3(0.f);
}

float RailGenerator::GetRailWorldEndZ(int index) const {
    const engine::Transform* rail = GetRailTransform(index);
    if (rail == nullptr) return 0.f;
    // Only the z share of the forward direction counts: a start at z 30 and length 5 end at 35
    // when level, but at 32.5 when forward.z is 0.5.
    return rail->position().z + rail->forward().z * LengthOfRail(rail, zSpacing);
}

float RailGenerator::GetRailWorldY(int index) const {
    const engine::Transform* rail = GetRailTransform(index);
    return rail != nullptr ? rail->position().y : 0.f;
}

int RailGenerator::GetGroundSegmentLastRailIndex() const {
    if (railCount <= 0) return 0;
    // The passable count is used directly as an index, which reaches one rail past the passable
    // ones: 4 of 10 gives index 4, the fifth rail. No count, or one of 9 or more, gives the last
    // index, 9.
    if (_passableRailCountForGroundSegment >= 0 && _passableRailCountForGroundSegment < railCount - 1)
        return _passableRailCountForGroundSegment;
    return railCount - 1;
}

// Reveal and visibility.

bool RailGenerator::IsRailSlotRevealed(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _railSlotRevealed.size() &&
           _railSlotRevealed[static_cast<size_t>(index)];
}

int RailGenerator::GetEffectiveActiveRailCount() const {
    const int built = BuiltRailCount();
    if (_passableRailCountForGroundSegment < 0) return built;
    // With a minimum of 10, 3 extra rails and 20 built, 12 passable rails give 15, while 5 give
    // 10.
    const int wanted =
        std::max(minimumRailCount, _passableRailCountForGroundSegment + std::max(0, groundSegmentRailsAfterPassable));
    return wanted < 1 ? 1 : std::min(wanted, built);
}

void RailGenerator::ResetAllRailSlotsHidden() {
    // The tutorial may have switched the container off, which would keep the rails out of sight
    // whatever their scale.
    if (container) container->gameObject()->SetActive(true);
    if (engine::Transform* checkpoint = _checkpointBeforeFirstRail.get()) {
        tween::DOKill(checkpoint);
        checkpoint->SetLocalScale(kZeroScale);
    }
    for (size_t i = 0; i < _railTransforms.size(); ++i) {
        engine::Transform* rail = _railTransforms[i].get();
        if (rail == nullptr) continue;
        // A scale tween still running would otherwise make the rail grow again after it is set to
        // zero.
        tween::DOKill(rail);
        rail->SetLocalScale(kZeroScale);
        if (i < _railSlotRevealed.size()) _railSlotRevealed[i] = false;
    }
}

void RailGenerator::PlayStaggeredRailRevealOnSlideStart() {
    // The old sequence and its cap go first; a cap left over from the last slide would block the
    // later rails of this one.
    KillReveal();
    _railRevealSlowdownCapActive = false;
    _railRevealSlowdownCapInclusiveEnd = -1;
    ResetAllRailSlotsHidden();

    const int n = GetEffectiveActiveRailCount();
    if (n < 1) return;
    const int paced = _passableRailCountForGroundSegment < 0 ? railCount : _passableRailCountForGroundSegment;
    // The gap shrinks as the count grows, so the whole reveal takes about the same time: a delay
    // of 0.1 with reference 20 gives 0.1 for 20 rails and 0.05 for 40, about 2 s either way.
    const float step = std::max(0.f, railRevealStaggerDelay *
                                         static_cast<float>(std::max(1, railRevealStaggerDelayReferencePassable)) /
                                         static_cast<float>(std::max(1, paced)));

    tween::Sequence sequence = tween::Sequence::Create();
    sequence.SetLink(container ? container->gameObject() : gameObject());
    for (int i = 0; i < n; ++i) {
        // The sequence is linked to the container's object when there is one, so each callback
        // checks that the generator itself still exists.
        engine::Ref<RailGenerator> self(this);
        sequence.InsertCallback(step * static_cast<float>(i), [self, i] {
            if (RailGenerator* generator = self.get()) generator->RevealRailSlotInternal(i, false);
        });
    }
    // The rails grow in tweens of their own, so the sequence is stretched to last until the final
    // one is done; the slowdown check relies on it still being active. With 5 rails, step 0.1,
    // growth 0.3 and a sequence 0.4 long so far, the tail is 0.32.
    const float tail =
        std::max(0.f, railRevealScaleDuration) + 0.02f + step * static_cast<float>(n - 1) - sequence.Duration();
    sequence.AppendInterval(std::max(0.01f, tail));
    _staggeredRailRevealTween = sequence;
}

void RailGenerator::RevealRailSlotInternal(int railIndex, bool instant) {
    if (railIndex < 0) return;
    // A slot past the cap is dropped, not postponed: its callback has been spent and its flag
    // stays false.
    if (_railRevealSlowdownCapActive && railIndex > _railRevealSlowdownCapInclusiveEnd) return;
    if (railIndex >= static_cast<int>(_railTransforms.size()) ||
        railIndex >= static_cast<int>(_railSlotRevealed.size()))
        return;
    // Keeps a repeated call from restarting the growth.
    if (_railSlotRevealed[static_cast<size_t>(railIndex)]) return;
    engine::Transform* rail = _railTransforms[static_cast<size_t>(railIndex)].get();
    if (rail == nullptr) return;

    const float duration = instant ? 0.f : std::max(0.f, railRevealScaleDuration);
    const glm::vec3 full = _railDefaultLocalScales[static_cast<size_t>(railIndex)];
    tween::DOKill(rail);
    if (duration <= 0.f) rail->SetLocalScale(full);
    else tween::DOScale(rail, full, duration).SetEase(railRevealScaleEase).SetLink(rail->gameObject());

    // The checkpoint appears together with the first rail, but at once and without a tween.
    if (railIndex == 0)
        if (engine::Transform* checkpoint = _checkpointBeforeFirstRail.get()) {
            tween::DOKill(checkpoint);
            checkpoint->SetLocalScale(_checkpointBeforeFirstRailDefaultScale);
        }
    // Set when the growth starts, not when it ends, which is why
    // FindFirstIncompleteRevealRailIndex compares scales as well.
    _railSlotRevealed[static_cast<size_t>(railIndex)] = true;
}

// Lets the tier now being revealed finish and holds back the rest. With tiers 0,0,1,1,1,2 and rail
// 3 the first incomplete one, the cap is 4 and rail 5 stays hidden. The sequence itself runs on;
// RevealRailSlotInternal turns its later callbacks away. A second slowdown does not move the cap.
void RailGenerator::PauseStaggeredRailRevealDueToSlowdown() {
    if (_railRevealSlowdownCapActive || !_staggeredRailRevealTween.IsActive() || _railTransforms.empty()) return;
    const int first = FindFirstIncompleteRevealRailIndex();
    if (first < 0) return;
    _railRevealSlowdownCapInclusiveEnd = ExpandContiguousSameTierEndInclusive(first, BuiltRailCount());
    _railRevealSlowdownCapActive = true;
}

int RailGenerator::FindFirstIncompleteRevealRailIndex() const {
    for (size_t i = 0; i < _railTransforms.size(); ++i) {
        const engine::Transform* rail = _railTransforms[i].get();
        // Empty slots can never be revealed, so counting them would hold the result at their index
        // for good.
        if (rail == nullptr) continue;
        if (i >= _railSlotRevealed.size() || !_railSlotRevealed[i]) return static_cast<int>(i);
        // Squared distance, so the limit is 0.02: a rail at 0.99 on each axis gives 0.0003 and
        // counts as done, one at 0.98 gives 0.0012 and does not.
        const glm::vec3 d = rail->localScale() - _railDefaultLocalScales[i];
        if (glm::dot(d, d) > 0.0004f) return static_cast<int>(i);
    }
    return -1;
}

int RailGenerator::ExpandContiguousSameTierEndInclusive(int railIndex, int totalRails) {
    // An index out of range is pulled to the nearest valid one: 12 of 10 rails gives 9. With no
    // rails the result is 0.
    if (railIndex < 0 || railIndex >= totalRails) return std::clamp(railIndex, 0, std::max(0, totalRails - 1));
    const int tier = GetTierForRailIndex(railIndex);
    int end = railIndex;
    while (end + 1 < totalRails && GetTierForRailIndex(end + 1) == tier) ++end;
    return end;
}

void RailGenerator::SetRailsAndCheckpointsActive(bool active) {
    if (!container) return;
    // Only hiding is refused during the lock; showing still goes through.
    if (!active && IsRailVisibilityLockedByTutorial()) return;
    container->gameObject()->SetActive(active);
}

bool RailGenerator::IsSquadSlidingOnThisZone() const {
    RailSlideController* zone = railSlideController.get();
    Player::PlayerController* player = zone != nullptr ? Player::PlayerController::TryGetInstance() : nullptr;
    const auto* slide = player != nullptr ? player->GetComponent<Player::PlayerRailSlideController>() : nullptr;
    // Sliding on another zone does not count, so that zone's slide does not stop this one from
    // being hidden.
    return slide != nullptr && slide->IsRailSliding() && slide->CurrentZone() == zone;
}

// The tutorial puts the rails it showed back out of sight, but never the rails the squad is
// sliding on: a flythrough that ends during a slide leaves that zone as the slide has it.
void RailGenerator::SetRailsAndCheckpointsForTutorial(bool active) {
    if (!container) return;
    if (!active) {
        if (IsSquadSlidingOnThisZone()) return;
        // The scale goes to zero as well as the container being switched off, so switching it on
        // again shows nothing until a reveal or the tutorial restores the scales.
        SetContainerChildrenScale(kZeroScale);
        container->gameObject()->SetActive(false);
        return;
    }
    container->gameObject()->SetActive(true);
    if (engine::Application::isPlaying() && IsRailVisibilityLockedByTutorial())
        ApplyTutorialFlythroughPartialRailVisibility();
    else SetContainerChildrenScale(kFullScale);
}

void RailGenerator::ApplyTutorialFlythroughPartialRailVisibility() {
    const int n = BuiltRailCount();
    if (n < 1) return;
    // Rounded up: 7 rails show 4, and a single rail is shown.
    const int visible =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(n) * kFlythroughVisibleRailFraction)));
    // Starts from everything hidden, so container children that are neither rails nor the
    // checkpoint stay hidden too.
    SetContainerChildrenScale(kZeroScale);
    for (int i = 0; i < n; ++i) {
        engine::Transform* rail = _railTransforms[static_cast<size_t>(i)].get();
        if (rail == nullptr) continue;
        // Stops a reveal tween from overwriting the scale set here. The revealed flags are left
        // alone; the slide start resets them.
        tween::DOKill(rail);
        const glm::vec3 full = static_cast<size_t>(i) < _railDefaultLocalScales.size()
                                   ? _railDefaultLocalScales[static_cast<size_t>(i)]
                                   : kFullScale;
        rail->SetLocalScale(i < visible ? full : kZeroScale);
    }
    if (engine::Transform* checkpoint = _checkpointBeforeFirstRail.get()) {
        tween::DOKill(checkpoint);
        checkpoint->SetLocalScale(_checkpointBeforeFirstRailDefaultScale);
    }
}

void RailGenerator::SetContainerChildrenScale(const glm::vec3& targetScale) {
    if (!container) return;
    // Reaches direct children only, and touches neither running tweens nor the revealed flags.
    for (int i = 0; i < container->childCount(); ++i) container->GetChild(i)->SetLocalScale(targetScale);
}

// Overwrites the recorded scales along with the current ones, so later reveals grow to 1. This
// also replaces the checkpoint scale that GenerateRails took from its template.
void RailGenerator::ApplyFullLocalScaleOneForSpawnedRailsAndCheckpoints() {
    for (size_t i = 0; i < _railTransforms.size(); ++i) {
        if (engine::Transform* rail = _railTransforms[i].get()) rail->SetLocalScale(kFullScale);
        if (i < _railDefaultLocalScales.size()) _railDefaultLocalScales[i] = kFullScale;
    }
    if (engine::Transform* checkpoint = _checkpointBeforeFirstRail.get()) checkpoint->SetLocalScale(kFullScale);
    _checkpointBeforeFirstRailDefaultScale = kFullScale;
}

}  // namespace Vexa::Game::Components::RailSlideZones
