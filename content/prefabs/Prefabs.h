// The game's templates, registered with Resources under the names the tables and layouts use,
// one builder file per object family; and the level scene's player and managers.
#pragma once
#include <string>

#include <glm/glm.hpp>

namespace Qd::Zelvo::Runtime {
class ZelvoPlayer;
}

namespace engine {
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace content {

// The road's width, the squad's steering range (-5..5): every trigger that starts or ends a mode
// of the squad (a zone, an area, a slide, the level end) spans it, so a squad at either edge
// meets it too.
constexpr float kRoadWidth = 10.f;

// Gates, currency stacks, obstacles, giants and the other placed level objects (LevelObjects.cpp).
void RegisterLevelObjectPrefabs();

// Weapons, bullets, road edges, environments, portals, the level end and materials (World.cpp).
void RegisterWorldPrefabs();

// The shared sound manager's pooled audio player (Audio.cpp).
void RegisterAudioPrefabs();

// Collectible piles, cleaning zones, sticks, water jets and collect feedback (Track.cpp).
void RegisterTrackPrefabs();

// Rails, rail-slide zones, boost platforms, checkpoints and the player's own templates (Player.cpp).
void RegisterPlayerPrefabs();

// The shop page's cards and category label, the timed offers' button and the offer popup's
// contents (ShopPrefabs.cpp).
void RegisterShopPrefabs();
// A pop of the target between two scales over the seconds, made under parent: the offer button's
// way in and out, the companions' (ShopPrefabs.cpp).
Qd::Zelvo::Runtime::ZelvoPlayer* ScalePop(const std::string& name, engine::Transform* parent, engine::Transform* target,
                                          float from, float to, float seconds);
// A move of the target in its parent between two local positions over the seconds, made under
// parent and its clip named clipName: the weapons' rise and recoil, the companions' hover.
Qd::Zelvo::Runtime::ZelvoPlayer* PositionShift(const std::string& name, const std::string& clipName,
                                               engine::Transform* parent, engine::Transform* target,
                                               const glm::vec3& from, const glm::vec3& to, float seconds);

// The level scene's player root, squad and scene managers (Player.cpp).
void BuildPlayerAndManagers(engine::Scene& scene);

// The gear manager, kept across scene loads, and the gear weapon companion beside the squad (Gear.cpp).
void BuildGearManagers();

// The hero companion and pet templates (Heroes.cpp).
void RegisterHeroPrefabs();

// The hero, pet and VIP offer managers, the pet beside the squad and the hero companions (Heroes.cpp).
void BuildHeroManagers();
// A companion's animations, all played on its container and made under the companion: it grows
// in, hovers while shown, shrinks away and turns from facing the camera to facing the track at
// the run start; the grow and shrink raise their completion (Heroes.cpp).
struct CompanionAnimations {
    Qd::Zelvo::Runtime::ZelvoPlayer* spawn = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* idle = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* destroy = nullptr;
    Qd::Zelvo::Runtime::ZelvoPlayer* turnAround = nullptr;
};
CompanionAnimations BuildCompanionAnimations(engine::Transform* companion, engine::Transform* container);
// Sets a companion controller's fbSpawn, fbIdle, fbDestroy and fbTurnAround to those animations.
template <typename Controller>
void AddCompanionAnimations(Controller* controller, engine::Transform* companion, engine::Transform* container) {
    const CompanionAnimations made = BuildCompanionAnimations(companion, container);
    controller->fbSpawn = made.spawn;
    controller->fbIdle = made.idle;
    controller->fbDestroy = made.destroy;
    controller->fbTurnAround = made.turnAround;
}

// The tutorial's groups, built by name when the loader wants them (TutorialGroups.cpp).
void RegisterTutorialGroups();

// The level scene's tutorial manager and group loader; the manager skips every step when asked.
void BuildTutorialManagers();
void SetSkipTutorial(bool skip);

// A number shown in the world above a level object: a text on its own world-space canvas at the
// local point, in canvas units of a centimetre (LevelObjects.cpp).
engine::Text* WorldLabel(const std::string& name, engine::Transform* parent, const glm::vec3& at, float fontSize);

}  // namespace content
