/*
 * Keeps one ground segment stretched under the rails of a zone and remembers the end Z, ground
 * height and length it came to. RebuildFromRails reuses or creates the segment, measures the rails
 * through the generator, then hands the size to the segment's view, which turns it into a scale
 * and takes the ground material. The TryGet methods report the results of the last rebuild, so the
 * rails must be in place and a rebuild must have run before their values mean anything.
 */
#include "game/runner/RailGroundSegmentManager.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "data/core/DB_PlayerProgress.h"
#include "data/core/ProgressCalculators.h"
#include "data/world/DB_Era.h"
#include "data/world/DB_LevelPrefab.h"
#include "game/level/LevelCreator.h"
#include "game/level/RunnerPathController.h"
#include "game/level/RunnerPathGenerator.h"
#include "game/runner/Rail.h"
#include "game/runner/RailGenerator.h"
#include "game/runner/RailSlideController.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vexa::Game::Components::RailSlideZones {

namespace {
// Rebuilds recognise their own segments by this prefix, so the name given to a new segment must
// keep starting with it; otherwise the next rebuild would not find that segment and would add
// another.
constexpr std::string_view kSegmentPrefix = "RailGroundSegment_";

using LevelCreator = RunnerLevel::LevelCreation::LevelCreator;

LevelCreator* FindLevelCreator() {
    // Searched without the singleton's missing-instance error: no level builder is a normal case here.
    return engine::SceneManager::FindFirstObjectByType<LevelCreator>();
}
}  // namespace

// Without a generator or prefab this returns before the reset, so results of an earlier build stay
// readable. Past that point the results are cleared first, and a return for lack of rails, a
// segment or a Rail component leaves all three flags false.
void RailGroundSegmentManager::RebuildFromRails(RailGenerator* generator) {
    if (generator == nullptr || !segmentPrefab) return;
    if (!segmentsRoot) segmentsRoot = transform();
    engine::Transform* root = segmentsRoot.get();

    _builtZoneEndZ = _builtGroundY = _builtGroundSegmentLengthZ = 0.f;
    _hasBuiltZoneEndZ = _hasBuiltGroundY = _hasBuiltGroundSegmentLengthZ = false;

    // The list is gathered afresh from the root's children, so segments already in the scene are
    // adopted rather than duplicated.
    _segments.clear();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->name().starts_with(kSegmentPrefix)) _segments.emplace_back(child);
    }
    const int n = generator->RailCount();
    const size_t wanted = n >= 1 ? 1 : 0;
    while (_segments.size() < wanted) {
        engine::GameObject* segment = engine::Instantiate(segmentPrefab.get(), root);
        if (segment == nullptr) break;
        segment->SetName(fmt::format("RailGroundSegment_{0}", _segments.size()));
        _segments.emplace_back(segment->transform());
    }
    // Only the first segment is shown, and only when there are rails; surplus ones are switched
    // off, not destroyed, and can be found again by a later rebuild.
    for (size_t i = 0; i < _segments.size(); ++i)
        if (engine::Transform* segment = _segments[i].get()) segment->gameObject()->SetActive(i == 0 && n >= 1);
    if (n == 0 || _segments.empty()) return;

    const int last = generator->GetGroundSegmentLastRailIndex();
    LevelCreator* creator = FindLevelCreator();
    const float depth = creator != nullptr ? creator->PathYOffsetBelowLastRail() : groundYOffsetBelowRail;
    // The height follows the last rail of the whole count, while the length below follows the rail
    // the generator names as the last one the ground covers. The two can be different rails.
    const float groundY = generator->GetRailWorldY(std::clamp(n - 1, 0, n - 1)) - depth;
    float width = std::max(segmentWidthFallback, 0.01f);
    if (auto* path = engine::SceneManager::FindFirstObjectByType<RunnerPath::RunnerPathController>())
        if (const auto* road = path->GetRunnerPathGenerator(); road != nullptr && road->Width() > 0.f)
            width = road->Width();

    engine::Transform* segment = _segments[0].get();
    if (segment == nullptr) return;
    const glm::vec3 start = generator->GetRailWorldStartPosition(0);
    const engine::Transform* lastRail = generator->GetRailTransform(last);
    const Rail* rail = lastRail != nullptr ? lastRail->GetComponent<Rail>() : nullptr;
    if (rail == nullptr) return;
    const float railEndZ = lastRail->position().z + lastRail->forward().z * rail->RailLength();

    // Min and max keep the span valid even if the rail's end lies behind the first rail's start in
    // Z.
    const float endZ = std::max(zoneSegmentExtraLength, 0.f) + std::max(start.z, railEndZ);
    const float minZ = std::min(start.z, railEndZ);
    float extra = 0.f;
    if (creator != nullptr && engine::Application::isPlaying())
        if (auto* zone = GetComponentInParent<RailSlideController>()) {
            float delta = 0.f;
            if (creator->TryGetGroundSegmentExtraLengthWorldZ(zone, delta)) extra = delta;
        }
    // With a start at Z 10, a rail end at 40, an extra length of 2 and a creator delta of 5, endZ
    // is 42 and the length is 37. The segment is centred at 28.5 and covers 10 to 47. The floor of
    // 0.01 keeps the size positive if a negative delta outweighs the span.
    const float length = std::max(endZ + extra - minZ, 0.01f);
    _builtGroundSegmentLengthZ = length;
    _hasBuiltGroundSegmentLengthZ = true;

    segment->SetPosition({start.x, groundY, (minZ + endZ + extra) / 2.f});
    segment->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (auto* view = segment->GetComponent<RailGroundSegmentView>()) {
        view->Configure(length, width);
        if (engine::Material* material = ResolveSkillClaimMaterial()) view->ApplyGroundMaterial(material);
    } else {
        // Without a view the size is used directly as the scale, which fits a segment measuring
        // one unit at scale 1. Its thickness is kept.
        segment->SetLocalScale({width, segment->localScale().y, length});
    }

    _builtGroundY = groundY;
    _hasBuiltGroundY = true;
    // Stored without the creator's delta, so the zone end in the example above is 42 although the
    // ground reaches 47.
    _builtZoneEndZ = endZ;
    _hasBuiltZoneEndZ = true;
}

bool RailGroundSegmentManager::TryGetBuiltZoneEndZ(float& endZ) const {
    endZ = _builtZoneEndZ;
    return _hasBuiltZoneEndZ;
}

bool RailGroundSegmentManager::TryGetBuiltGroundY(float& groundY) const {
    groundY = _builtGroundY;
    return _hasBuiltGroundY;
}

bool RailGroundSegmentManager::TryGetBuiltGroundSegmentLengthZ(float& lengthZ) const {
    lengthZ = _builtGroundSegmentLengthZ;
    return _hasBuiltGroundSegmentLengthZ;
}

int RailGroundSegmentManager::CalculateLevelPrefabIndex(int levelIndex, const DB_Era* era, int levelPrefabCount) {
    return LevelCreator::CalculateLevelPrefabIndex(levelIndex, era, levelPrefabCount);
}

engine::Material* RailGroundSegmentManager::ResolveSkillClaimMaterial() {
    const DB_Era* era = Vexa::Core::Data::ProgressEra();
    if (era == nullptr) return nullptr;
    const DB_PlayerProgress* progress = DB_PlayerProgress::E_Default();
    const std::vector<DB_LevelPrefab*> layouts = era->LevelPrefab();
    if (layouts.empty()) return nullptr;
    const int index = CalculateLevelPrefabIndex(progress->CurrentLevelIndex(), era, static_cast<int>(layouts.size()));
    if (index < 0 || index >= static_cast<int>(layouts.size()) || layouts[static_cast<size_t>(index)] == nullptr)
        return nullptr;
    return layouts[static_cast<size_t>(index)]->SkillClaimPlatformMaterial();
}

// Divides the wanted size by the size at scale 1: a length of 37 over a baseLength of 10 gives a Z
// scale of 3.7. The 0.01 floors prevent division by zero and a zero scale; the Y scale is
// untouched.
void RailGroundSegmentView::Configure(float length, float width) {
    if (!scaleRoot) return;
    const glm::vec3 scale = scaleRoot->localScale();
    scaleRoot->SetLocalScale({std::max(width, 0.01f) / std::max(baseWidth, 0.01f), scale.y,
                              std::max(length, 0.01f) / std::max(baseLength, 0.01f)});
}

void RailGroundSegmentView::ApplyGroundMaterial(engine::Material* material) {
    if (material == nullptr || groundMaterialRenderers.empty()) return;
    // Built with the aliasing constructor on an empty owner, so the pointer carries no ownership
    // and the material is not deleted when the renderers let go of it.
    const std::shared_ptr<engine::Material> shared(std::shared_ptr<void>{}, material);  // owned by Resources
    for (const auto& ref : groundMaterialRenderers)
        if (engine::Renderer* renderer = ref.get()) renderer->SetMaterial(shared);
}

void RailGroundSegmentView::Awake() {
    const engine::Transform* root = transform();
    if (_scaleRoot) {
        _scaleRoot->Resolve(root);
        scaleRoot = _scaleRoot->ref;
    }
    // Paths and renderers are paired by index, and the shorter list sets the limit; renderers
    // without a path keep the reference they have.
    for (size_t i = 0; i < _renderers.size() && i < groundMaterialRenderers.size(); ++i) {
        _renderers[i].Resolve(root);
        groundMaterialRenderers[i] = _renderers[i].ref;
    }
}

}  // namespace Vexa::Game::Components::RailSlideZones
