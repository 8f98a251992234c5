// Shared by the player's template builders (Player.cpp, PlayerRails.cpp).
#pragma once
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

inline constexpr std::string_view PlayerCharacterTemplate = "Prefabs/Player/Character";
inline constexpr std::string_view SquadBarrierTemplate = "Prefabs/Player/SquadBarrier";
inline constexpr std::string_view GateHitParticleTemplate = "Prefabs/FX/GateHitParticle";
inline constexpr std::string_view RailTemplate = "Prefabs/RailSlide/Rail";
inline constexpr std::string_view RailGoldTemplate = "Prefabs/RailSlide/RailGold";
inline constexpr std::string_view SkillCheckPointTemplate = "Prefabs/RailSlide/SkillCheckPoint";
inline constexpr std::string_view RailGroundSegmentTemplate = "Prefabs/RailSlide/GroundSegment";
inline constexpr std::string_view RailSlideZoneTemplate = "Prefabs/RailSlide/RailSlideZone";
inline constexpr std::string_view SpeedBoostPlatformTemplate = "Prefabs/RailSlide/SpeedBoostPlatform";

// The inactive holder of the player's templates, kept across scene loads.
engine::Transform* PlayerTemplateHolder();
// Registers a template built on first load under the holder.
void RegisterTemplate(const std::string& name, engine::GameObject* (*build)());

// Rails, rail-slide zones, checkpoints, ground segments, rail gold and boost platforms.
void RegisterRailPrefabs();

}  // namespace content
