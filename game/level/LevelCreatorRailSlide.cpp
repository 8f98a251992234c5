// LevelCreator: fitting the road and the placed level objects to the rail-slide zones. Each
// zone leaves a gap in the road, lifts the road behind it to its landing height and pushes
// everything ahead of it forward by its length (forward-region offsets of the path controller).
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/level/LevelCreator.h"
#include "game/level/RoadHeightManager.h"
#include "game/level/RunnerObject.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "game/finish/LevelEndController.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailGroundSegmentManager.h"
#include "game/runner/RailSlideController.h"
#include "game/track/GateController.h"
#include "game/track/StickGrowthArea.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::RunnerLevel::LevelCreation {

using RailSlideZones::RailGenerator;
using RunnerPath::RailSlideGapList;
using RunnerPath::RunnerPathController;

namespace {

// A z of the world as the road generator's local z (measured at the generator's x, height 0).
float GeneratorLocalZ(const RunnerPathController* path, float worldZ) {
    // The conversion goes through the generator's transform, so gap positions stay right when the
    // generator is moved or turned in the world.
    const engine::Transform* generator = path->GetRunnerPathGenerator()->transform();
    return generator->InverseTransformPoint({generator->position().x, 0.f, worldZ}).z;
}

// The zone that holds a component: on its object or an ancestor, inactive ones included.
LevelCreator::RailZone* ZoneHolding(const engine::Component* component) {
    // The walk starts at the component's own object and stops at the nearest zone, so the inner
    // one wins if zones are nested. A null component skips the loop and gives no zone.
    for (const engine::Transform* t = component != nullptr ? component->transform() : nullptr; t != nullptr;
         t = t->parent())
        if (auto* zone = t->gameObject()->GetComponent<LevelCreator::RailZone>()) return zone;
    return nullptr;
}

// The zone's stick-growth area, inactive included; none without one.
Sticks::StickGrowthArea* StickAreaOf(const LevelCreator::RailZone* zone) {
    return zone != nullptr ? zone->GetComponentInChildren<Sticks::StickGrowthArea>(true) : nullptr;
}

bool HoldsGate(const RunnerObject* object) {
    return object->gameObject()->GetComponentInChildren<Gates::GateController>(true) != nullptr;
}

}  // namespace

// Zone measures.

float LevelCreator::GetZoneEffectiveWorldStartZ(RailZone* zone) {
    const RailGenerator* generator = zone->GetRailGenerator();
    // Rails that are already built win over the zone's own start value, so order and gaps follow
    // what really stands in the level. StartZ only serves a zone with no built rails.
    if (generator != nullptr && generator->BuiltRailCount() > 0) return generator->GetRailWorldStartPosition(0).z;
    return zone->StartZ();
}

// Tries three sources in turn: the built end reported by the ground segment manager, then the far
// end of the last ground-segment rail, then the zone's own EndZ. A source that can't answer falls
// through to the next, so a zone without rails still has an end.
float LevelCreator::GetZoneEffectiveWorldEndZ(RailZone* zone) {
    const RailGenerator* generator = zone->GetRailGenerator();
    if (generator != nullptr) {
        float endZ = 0.f;
        if (const auto* ground = generator->GetRailGroundSegmentManager();
            ground != nullptr && ground->TryGetBuiltZoneEndZ(endZ))
            return endZ;
        if (generator->BuiltRailCount() > 0) {
            const engine::Transform* last = generator->GetRailTransform(generator->GetGroundSegmentLastRailIndex());
            const auto* rail = last != nullptr ? last->gameObject()->GetComponent<RailSlideZones::Rail>() : nullptr;
            // The rail's position is taken as its near end, and its length counts only as far as
            // it points along world z. A rail at z 40 with length 6 and forward z 1 ends at 46.
            if (rail != nullptr) return last->position().z + last->forward().z * rail->RailLength();
        }
    }
    return zone->EndZ();
}

float LevelCreator::GetLastRailWorldYForZone(RailZone* zone) {
    const RailGenerator* generator = zone->GetRailGenerator();
    if (generator != nullptr && generator->BuiltRailCount() > 0)
        return generator->GetRailWorldY(generator->BuiltRailCount() - 1);
    return zone->LastRailEndY();
}

float LevelCreator::GetLastRailZoneEndZ(const ZoneList& railZones) {
    // Minus infinity marks "no zone": an empty list, or one of nulls only, returns it.
    // ResolveTargetPathLength tests for it before doing any arithmetic with the result.
    float last = -std::numeric_limits<float>::infinity();
    for (RailZone* zone : railZones)
        if (zone != nullptr) last = std::max(last, GetZoneEffectiveWorldEndZ(zone));
    return last;
}

// This order defines the zone indices that the phases count with, so everything that turns a zone
// into an index or back must go through it. The positions are read once before sorting, and the
// stable sort keeps zones with the same start in the order they were found.
LevelCreator::ZoneList LevelCreator::RailZonesInOrder(engine::GameObject* levelRoot) {
    ZoneList zones;
    if (levelRoot == nullptr) return zones;
    zones = levelRoot->GetComponentsInChildren<RailZone>(true);
    std::vector<std::pair<float, RailZone*>> keyed;
    for (RailZone* zone : zones) keyed.emplace_back(GetZoneEffectiveWorldStartZ(zone), zone);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    zones.clear();
    for (const auto& entry : keyed) zones.push_back(entry.second);
    return zones;
}

// Road set-up at build time.

bool LevelCreator::PrepareRoad(engine::GameObject* instance) {
    RunnerPathController* path = instance->GetComponentInChildren<RunnerPathController>(false);
    if (path == nullptr || path->pathLength <= 0.f) return false;
    // The captures from here to the last zone end must happen before anything moves zones or road,
    // because later rebuilds restore to these values and measure changes against them.
    initialPathLength = path->pathLength;
    if (const auto* levelEnd = path->GetLevelEndController()) initialLevelEndY = levelEnd->transform()->position().y;
    const ZoneList zones = RailZonesInOrder(instance);
    for (RailZone* zone : zones) initialZoneYPositions[zone] = zone->transform()->position().y;
    initialLastRailZoneEndZ = GetLastRailZoneEndZ(zones);
    const float target = ResolveTargetPathLength(path, zones);
    if (!zones.empty()) {
        // The gaps and heights come from the deferred phases.
        path->InitializeEverything(target, nullptr);
        return true;
    }
    // Only reached without zones, so this clears the published road heights and yields an empty
    // list. The road is then laid with that empty list rather than with the null used above.
    const RailSlideGapList gaps = BuildRailSlideGaps(path, zones);
    path->InitializeEverything(target, &gaps);
    return false;
}

float LevelCreator::ResolveTargetPathLength(const RunnerPathController* pathController) const {
    return ResolveTargetPathLength(pathController, RailZonesInOrder(CurrentLevelRoot()));
}

float LevelCreator::ResolveTargetPathLength(const RunnerPathController* pathController,
                                            const ZoneList& railZones) const {
    if (pathController == nullptr) return 0.f;
    // Before PrepareRoad has captured a length, the controller's own pathLength stands in.
    const float base = initialPathLength.value_or(pathController->pathLength);
    if (railZones.empty() || !initialLastRailZoneEndZ) return base;
    const float lastEnd = GetLastRailZoneEndZ(railZones);
    if (std::isinf(lastEnd) && lastEnd < 0.f) return base;
    // Only the movement of the last end counts. With a base of 200, a captured end of 150 and a
    // current end of 162, the road becomes 212 long. The floor of 1 keeps a strong shrink from
    // giving a zero or negative length.
    return std::max(1.f, base + (lastEnd - *initialLastRailZoneEndZ));
}

// Expects the zones at their captured heights, because each call lifts them again. A second call
// on zones already lifted would stack the heights, unless restoreLevelRootFirst is passed to put
// them back first. Zones past zonesToApply get no gap, no height segment and no lift.
RailSlideGapList LevelCreator::BuildRailSlideGaps(RunnerPathController* pathController, const ZoneList& railZones,
                                                  engine::GameObject* restoreLevelRootFirst, int zonesToApply) {
    const int count = static_cast<int>(railZones.size());
    const int apply = zonesToApply < 0 ? count : std::min(zonesToApply, count);
    if (pathController == nullptr || pathController->GetRunnerPathGenerator() == nullptr || railZones.empty() ||
        apply < 1) {
        // Published heights are cleared here too, so a level without applied zones doesn't keep
        // the segments of an earlier call.
        RoadHeightManager::Reset();
        return {};
    }
    if (restoreLevelRootFirst != nullptr) RestoreRailSlideZonesToCapturedInitialHeights(restoreLevelRootFirst);
    RailSlideGapList gaps;
    std::vector<RoadHeightManager::RoadHeightSegment> heights;
    float base = 0.f;
    for (int i = 0; i < apply; ++i) {
        RailZone* zone = railZones[i];
        // Zone k + 1 starts at the landing height of zone k.
        if (!engine::Mathf::Approximately(base, 0.f)) {
            glm::vec3 position = zone->transform()->position();
            position.y += base;
            zone->transform()->SetPosition(position);
        }
        const float worldEnd = GetZoneEffectiveWorldEndZ(zone);
        const float localStart = GeneratorLocalZ(pathController, GetZoneEffectiveWorldStartZ(zone));
        const float localEnd = GeneratorLocalZ(pathController, worldEnd);
        // The zone has already been lifted, so this is a running height, not a step. With an
        // offset of 0.5, a first zone ending at y 3 gives 2.5. A second zone whose last rail was
        // at 4 now has it at 6.5 and gives 6.
        base = GetLastRailWorldYForZone(zone) - pathYOffsetBelowLastRail;
        // The gap opens a little before the first rail: with the default 0.75, a local start of 40
        // opens it at 39.25. Gaps are in generator space, while the height segments below are in
        // world z.
        gaps.push_back({localStart - railSlideGapBeforeRails, localEnd, base});
        heights.push_back({worldEnd, 0.f, base});
    }
    // Each segment runs from its zone's end to the next zone's end, and the last one has no end.
    // Zones ending at 50 and 90 give 50 to 90 and 90 to infinity. The road before the first zone's
    // end has no segment. The end written above is only a placeholder until this loop fills it.
    for (std::size_t i = 0; i < heights.size(); ++i)
        heights[i].endZ = i + 1 < heights.size() ? heights[i + 1].startZ : std::numeric_limits<float>::infinity();
    RoadHeightManager::SetSegments(&heights);
    return gaps;
}

RailSlideGapList LevelCreator::ComputeRailSlideGapLayoutPreview(RunnerPathController* pathController,
                                                                const ZoneList& railZones) const {
    RailSlideGapList preview;
    if (pathController == nullptr || pathController->GetRunnerPathGenerator() == nullptr) return preview;
    float height = 0.f;
    for (RailZone* zone : railZones) {
        // Since no zone is lifted here, the rises are added up instead. From captured heights,
        // last rails at 3 and 4 with an offset of 0.5 give 2.5 and then 6, the same as
        // BuildRailSlideGaps reaches by lifting. Callers that use the heights must therefore
        // restore the zones first.
        height += GetLastRailWorldYForZone(zone) - pathYOffsetBelowLastRail;
        preview.push_back({GeneratorLocalZ(pathController, GetZoneEffectiveWorldStartZ(zone)) - railSlideGapBeforeRails,
                           GeneratorLocalZ(pathController, GetZoneEffectiveWorldEndZ(zone)), height});
    }
    return preview;
}

void LevelCreator::RestoreRailSlideZonesToCapturedInitialHeights(engine::GameObject* levelRoot) {
    if (levelRoot == nullptr) return;
    for (RailZone* zone : levelRoot->GetComponentsInChildren<RailZone>(true)) {
        const auto it = initialZoneYPositions.find(zone);
        // A zone that wasn't there when the level was prepared has no captured height and stays
        // where it is.
        if (it == initialZoneYPositions.end()) continue;
        glm::vec3 position = zone->transform()->position();
        // Only y goes back. The z must stay, because forward-region offsets that were already
        // applied are not undone here.
        position.y = it->second;
        zone->transform()->SetPosition(position);
    }
}

// Changes heights only, never x or z, so with preserveItemWorldY set there is nothing to do.
// Levels without a direct "LevelItems" entry under the root, and levels with no published
// segments, are left alone as well.
void LevelCreator::AlignLevelItemsToRoadSegments(engine::GameObject* levelRoot, bool preserveItemWorldY) {
    if (levelRoot == nullptr || levelRoot->transform()->Find("LevelItems") == nullptr) return;
    const auto& segments = RoadHeightManager::Segments();
    if (segments.empty() || preserveItemWorldY) return;
    const std::vector<RunnerObject*> objects = levelRoot->GetComponentsInChildren<RunnerObject>(true);
    for (RunnerObject* object : objects) {
        engine::Transform* t = object->transform();
        glm::vec3 position = t->position();
        if (object->gameObject()->GetComponent<RailZone>() == nullptr) {
            // Both ends are inclusive and the first match wins, so with segments 50 to 90 and 90
            // to infinity an object at z 90 takes the first one's height. An object before the
            // first segment finds none and keeps its height.
            const auto segment = std::find_if(segments.begin(), segments.end(), [&](const auto& s) {
                return s.startZ <= position.z && position.z <= s.endZ;
            });
            if (segment == segments.end()) continue;
            position.y = segment->roadY;
        } else {
            // A zone sits at the height of the nearest gate before it, else of the road there.
            const RunnerObject* gate = nullptr;
            for (const RunnerObject* other : objects) {
                const float z = other->transform()->position().z;
                // Only gates strictly before the zone count, and the one with the largest z among
                // them is the nearest.
                if (other == object || z >= position.z || !HoldsGate(other)) continue;
                if (gate == nullptr || z > gate->transform()->position().z) gate = other;
            }
            if (gate != nullptr) {
                position.y = gate->transform()->position().y;
            } else {
                const RoadHeightManager::RoadHeightSegment* before = nullptr;
                // Takes the segment with the latest start at or before the zone and doesn't look
                // at its end. A zone before every segment keeps its height.
                for (const auto& s : segments)
                    if (s.startZ <= position.z && (before == nullptr || s.startZ > before->startZ)) before = &s;
                if (before == nullptr) continue;
                position.y = before->roadY;
            }
        }
        t->SetPosition(position);
    }
}

// Phases.

RunnerPathController* LevelCreator::CurrentPathController() const {
    engine::GameObject* root = CurrentLevelRoot();
    return root != nullptr ? root->GetComponentInChildren<RunnerPathController>(false) : nullptr;
}

// Shared guard of the phase methods. Once it has passed, they use the level root, the path
// controller and its generator without checking them again, so none of these conditions can be
// dropped.
bool LevelCreator::CanTryRailSlide(RailZone* zone) const {
    if (!engine::Application::isPlaying() || zone == nullptr) return false;
    engine::GameObject* root = CurrentLevelRoot();
    const RunnerPathController* path = CurrentPathController();
    if (root == nullptr || path == nullptr || path->GetRunnerPathGenerator() == nullptr) return false;
    return !RailZonesInOrder(root).empty();
}

// The order is worked out afresh on each call, so the index reflects the zones as they stand now.
// It is -1 for a zone outside the current level, or when there is no level.
int LevelCreator::ZoneIndex(RailZone* zone) const {
    const ZoneList zones = RailZonesInOrder(CurrentLevelRoot());
    const auto it = std::find(zones.begin(), zones.end(), zone);
    return it == zones.end() ? -1 : static_cast<int>(it - zones.begin());
}

// Measures from the zone's own origin to the end of its gap along the generator's z, then turns
// that length into the path controller's space, which ApplyForwardRegionOffset is given. The
// caller must have passed CanTryRailSlide and checked that index lies within the preview.
glm::vec3 LevelCreator::LengthVectorRunnerLocal(RailZone* zone, const RailSlideGapList& preview, int index,
                                                bool withStartOnlyOffset) const {
    const RunnerPathController* path = CurrentPathController();
    const engine::Transform* generator = path->GetRunnerPathGenerator()->transform();
    const float zoneLocalZ = generator->InverseTransformPoint(zone->transform()->position()).z;
    float length = std::max(0.f, preview[index].endZ - zoneLocalZ);
    // The load-only offset may be negative: a zone at local z 40 ending at 62 gives 22, and an
    // offset of -3 makes it 19. The second clamp keeps a large negative offset from pulling the
    // region backwards.
    if (withStartOnlyOffset) length = std::max(0.f, length + pathZOffsetBeforeFirstRailLevelStartOnly);
    return path->transform()->InverseTransformDirection(generator->TransformDirection({0.f, 0.f, length}));
}

// First half of a zone's turn: raises everything ahead of the zone by this zone's share of the
// height and works out the forward push, which the Z phase applies. Returns true even if the push
// is still waiting for the stick-growth area.
bool LevelCreator::TryApplyRailSlideForwardRegionYPhase(RailZone* zone) {
    if (!CanTryRailSlide(zone)) return false;
    engine::GameObject* root = CurrentLevelRoot();
    RunnerPathController* path = CurrentPathController();
    const ZoneList zones = RailZonesInOrder(root);
    const int index = ZoneIndex(zone);
    // Zones are handled strictly in order, one at a time. A zone out of turn, one already done, or
    // a call while a push is still waiting is refused, so no offset is applied twice.
    if (index < 0 || index != railSlideForwardApplyNextIndex || railSlideAwaitingStickZPhase) return false;

    // The preview adds up rises from the captured heights, so lifts left by the previous zone's
    // phase have to go first.
    RestoreRailSlideZonesToCapturedInitialHeights(root);
    const RailSlideGapList preview = ComputeRailSlideGapLayoutPreview(path, zones);
    if (index >= static_cast<int>(preview.size())) return false;
    // The earlier zones have already raised this region, so only the difference is applied.
    // Running heights of 2.5 and 6 give steps of 2.5 and 3.5.
    const float step = preview[index].baseYAfter - (index > 0 ? preview[index - 1].baseYAfter : 0.f);
    const glm::vec3 stepLocal = path->transform()->InverseTransformDirection({0.f, step, 0.f});
    // Kept in a member because the Z phase may run later, from another call. The load-only offset
    // goes into the first two zones, and only during the load batch.
    railSlidePendingZOffsetRunnerLocal =
        LengthVectorRunnerLocal(zone, preview, index, railSlideBatchApplyForwardRegionsOnLoad && index <= 1);

    // Passing the root restores the zones before they are lifted, and index + 1 limits the gaps
    // and published heights to the zones reached so far.
    BuildRailSlideGaps(path, zones, root, index + 1);
    path->ApplyForwardRegionOffset(stepLocal, zone->transform());
    AlignLevelItemsToRoadSegments(root, false);
    // Must be set before the Z phase is called below, which refuses to run without it.
    railSlideAwaitingStickZPhase = true;
    // Without a stick-growth area in the zone the length is known now; with one it waits for the
    // area's rails (the load batch, or the area, completes it).
    if (StickAreaOf(zone) != nullptr) return true;
    return TryCompleteRailSlideForwardRegionZPhaseForZone(zone);
}

// Second half of a zone's turn: applies the stored push and hands the turn to the next zone. It
// only works for the zone whose Y phase is waiting, so a stray or repeated call changes nothing.
bool LevelCreator::TryCompleteRailSlideForwardRegionZPhaseForZone(RailZone* zone) {
    if (!CanTryRailSlide(zone) || !railSlideAwaitingStickZPhase) return false;
    const int index = ZoneIndex(zone);
    if (index != railSlideForwardApplyNextIndex) return false;
    RunnerPathController* path = CurrentPathController();
    path->ApplyForwardRegionOffset(railSlidePendingZOffsetRunnerLocal, zone->transform());
    AlignLevelItemsToRoadSegments(CurrentLevelRoot(), false);
    // Remembers what was applied, so that later growth or shrinking of this zone moves the region
    // by the difference only.
    railSlideAppliedForwardZSpanRunnerByZone[zone] = railSlidePendingZOffsetRunnerLocal;
    // The flag and the index must change before the next zone starts, because its Y phase checks
    // both.
    railSlideAwaitingStickZPhase = false;
    ++railSlideForwardApplyNextIndex;
    railSlidePendingZOffsetRunnerLocal = glm::vec3(0.f);
    const int zoneCount = static_cast<int>(RailZonesInOrder(CurrentLevelRoot()).size());
    // During the load batch the batch's own loop moves on to the next zone. Starting the coroutine
    // as well would have two drivers for the same sequence.
    if (!railSlideBatchApplyForwardRegionsOnLoad && railSlideForwardApplyNextIndex < zoneCount)
        StartCoroutine(CoDeferredApplyNextRailSlideYPhaseAfterZ(railSlideForwardApplyNextIndex));
    return true;
}

bool LevelCreator::TryApplyRailSlideForwardZSpanDeltaFromCurrentWaterLayout(RailZone* zone) {
    if (!CanTryRailSlide(zone)) return false;
    const auto applied = railSlideAppliedForwardZSpanRunnerByZone.find(zone);
    // No entry means the zone's Z phase hasn't run yet, so there is no applied length to correct.
    if (applied == railSlideAppliedForwardZSpanRunnerByZone.end()) return false;
    RunnerPathController* path = CurrentPathController();
    // Only the end positions of this preview are used, so it doesn't matter here that the zones
    // may already be lifted.
    const RailSlideGapList preview = ComputeRailSlideGapLayoutPreview(path, RailZonesInOrder(CurrentLevelRoot()));
    const int index = ZoneIndex(zone);
    if (index < 0 || index >= static_cast<int>(preview.size())) return false;
    const glm::vec3 now = LengthVectorRunnerLocal(zone, preview, index, false);
    const float delta = now.z - applied->second.z;
    // Changes below about a millionth of a unit count as done. The stored value isn't updated
    // then, so tiny changes add up until they are large enough to apply.
    if (delta * delta < 1e-12f) return true;
    // An applied length of 22 and a current one of 25 moves the region ahead by 3; a shorter zone
    // pulls it back.
    path->ApplyForwardRegionOffset({0.f, 0.f, delta}, zone->transform());
    AlignLevelItemsToRoadSegments(CurrentLevelRoot(), true);
    applied->second = now;
    return true;
}

engine::Routine LevelCreator::CoDeferredApplyAllRailSlideForwardPhasesOnLoad() {
    // Waits two yields before looking at the level, so the zones are listed only after the build
    // call has returned.
    co_yield nullptr;
    co_yield nullptr;
    engine::GameObject* root = CurrentLevelRoot();
    const ZoneList zones = RailZonesInOrder(root);
    if (!engine::Application::isPlaying() || root == nullptr || zones.empty()) {
        // Cleared on this early exit too, since RegenerateAfterRailZoneChange won't lay the road
        // again for a level with zones while it is set.
        railSlideLoadYPhasePending = false;
        co_return;
    }
    engine::Ref<RunnerPathController> path = CurrentPathController();
    if (path) path->BeginCombineBatch();
    railSlideBatchApplyForwardRegionsOnLoad = true;
    // The loop yields between zones, and objects can be destroyed in that time, so references are
    // held and checked instead of raw pointers.
    std::vector<engine::Ref<RailZone>> ordered(zones.begin(), zones.end());
    for (const engine::Ref<RailZone>& zone : ordered) {
        if (!zone) break;
        // The area refreshes its rails first, because both phases measure the zone as it stands.
        if (Sticks::StickGrowthArea* area = StickAreaOf(zone.get())) area->TryUpdateCurrentRailZoneFromWater();
        // If one zone fails, the index doesn't advance and all later zones would be refused as
        // well. Breaking out, rather than returning, lets the clean-up below close the combine
        // batch and clear the flags.
        if (!TryApplyRailSlideForwardRegionYPhase(zone.get())) break;
        if (railSlideAwaitingStickZPhase && !TryCompleteRailSlideForwardRegionZPhaseForZone(zone.get())) break;
        co_yield nullptr;
        co_yield nullptr;
    }
    railSlideBatchApplyForwardRegionsOnLoad = false;
    if (path) path->EndCombineBatch();
    railSlideLoadYPhasePending = false;
}

engine::Routine LevelCreator::CoDeferredApplyNextRailSlideYPhaseAfterZ(int nextIndex) {
    co_yield nullptr;
    co_yield nullptr;
    // The zones are looked up again after the wait, since the level may have changed meanwhile. If
    // the order has shifted, the Y phase's own index check refuses the wrong zone.
    const ZoneList zones = RailZonesInOrder(CurrentLevelRoot());
    if (nextIndex >= static_cast<int>(zones.size())) co_return;
    engine::Ref<RailZone> zone(zones[nextIndex]);
    if (Sticks::StickGrowthArea* area = StickAreaOf(zone.get())) area->TryUpdateCurrentRailZoneFromWater();
    if (zone) TryApplyRailSlideForwardRegionYPhase(zone.get());
}

// Changes during the run.

void LevelCreator::RegenerateAfterRailZoneChange() {
    engine::GameObject* root = CurrentLevelRoot();
    RunnerPathController* path = CurrentPathController();
    if (root == nullptr || path == nullptr || path->GetRunnerPathGenerator() == nullptr) return;
    const ZoneList zones = RailZonesInOrder(root);
    // Once the phases have begun or are due, the forward regions carry offsets that a fresh road
    // wouldn't include, so the road is left as it is. Items are realigned only while a phase is
    // pending; otherwise the flag passed is true and their heights stay.
    if (!zones.empty() &&
        (railSlideForwardApplyNextIndex > 0 || railSlideAwaitingStickZPhase || railSlideLoadYPhasePending)) {
        AlignLevelItemsToRoadSegments(root, !(railSlideLoadYPhasePending || railSlideAwaitingStickZPhase));
        return;
    }
    RestoreRailSlideZonesToCapturedInitialHeights(root);
    // The level end goes back to its captured height before the road is laid again, so a height
    // from an earlier layout isn't carried over.
    if (initialLevelEndY)
        if (auto* levelEnd = path->GetLevelEndController()) {
            glm::vec3 position = levelEnd->transform()->position();
            position.y = *initialLevelEndY;
            levelEnd->transform()->SetPosition(position);
        }
    const float target = ResolveTargetPathLength(path, zones);
    if (!zones.empty()) {
        // As in PrepareRoad, a level with zones is laid without gaps, which the phases supply.
        path->InitializeEverything(target, nullptr);
    } else {
        const RailSlideGapList gaps = BuildRailSlideGaps(path, zones);
        path->InitializeEverything(target, &gaps);
    }
    AlignLevelItemsToRoadSegments(root, false);
}

void LevelCreator::NotifyStickGrowthRailZSpanSyncFromWater(engine::Component* stickGrowthArea) {
    if (!engine::Application::isPlaying()) return;
    // The result is ignored on purpose of order: a zone whose Z phase is still to come will pick
    // up the new length there.
    if (RailZone* zone = ZoneHolding(stickGrowthArea)) TryApplyRailSlideForwardZSpanDeltaFromCurrentWaterLayout(zone);
}

void LevelCreator::NotifyStickGrowthForwardRegionZPhase(engine::Component* stickGrowthArea) {
    // Lets the area finish a Y phase that left its push waiting. At any other time the Z phase
    // refuses and nothing moves.
    if (RailZone* zone = ZoneHolding(stickGrowthArea)) TryCompleteRailSlideForwardRegionZPhaseForZone(zone);
}

bool LevelCreator::TryGetGroundSegmentExtraLengthWorldZ(RailZone* zone, float& deltaWorldZ) const {
    // Set first, so the caller has a usable zero whenever the answer is false.
    deltaWorldZ = 0.f;
    if (!engine::Application::isPlaying() || !railSlideLoadYPhasePending || zone == nullptr) return false;
    const int index = ZoneIndex(zone);
    const RunnerPathController* path = CurrentPathController();
    // The same two zones that get the load-only offset in the Y phase; the two conditions have to
    // stay in step.
    if ((index != 0 && index != 1) || path == nullptr || path->GetRunnerPathGenerator() == nullptr) return false;
    if (engine::Mathf::Approximately(pathZOffsetBeforeFirstRailLevelStartOnly, 0.f)) return false;
    // The offset is given along the generator's z and turned into world z. With a generator facing
    // backwards, an offset of 3 becomes -3.
    deltaWorldZ = path->GetRunnerPathGenerator()
                      ->transform()
                      ->TransformDirection({0.f, 0.f, pathZOffsetBeforeFirstRailLevelStartOnly})
                      .z;
    return !engine::Mathf::Approximately(deltaWorldZ, 0.f);
}

void LevelCreator::ResetRailSlideState() {
    // Running phases are stopped first, so none resumes on the cleared state. A stopped load
    // coroutine never reaches its own clean-up, which is why its flags are reset below.
    StopAllCoroutines();
    initialZoneYPositions.clear();
    initialLevelEndY.reset();
    initialLastRailZoneEndZ.reset();
    initialPathLength.reset();
    railSlideForwardApplyNextIndex = 0;
    railSlideAwaitingStickZPhase = false;
    railSlidePendingZOffsetRunnerLocal = glm::vec3(0.f);
    railSlideLoadYPhasePending = false;
    railSlideBatchApplyForwardRegionsOnLoad = false;
    // Keyed by zone pointers of the old level, which mean nothing for the next one; the captured
    // heights are cleared for the same reason.
    railSlideAppliedForwardZSpanRunnerByZone.clear();
    RoadHeightManager::Reset();
}

}  // namespace Vexa::Game::Components::RunnerLevel::LevelCreation
