#include "app/AutoSteer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "events/common/LiveOpsHooks.h"
#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/track/GateController.h"
#include "game/track/GiantController.h"
#include "game/track/ObstacleController.h"
#include "platform/canvas/Screen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"

namespace vexa::app {
namespace {

using Vexa::Game::Components::Gates::GateController;
using Vexa::Game::Components::Giant::GiantController;
using Vexa::Game::Components::Obstacles::ObstacleController;
using Vexa::Game::Components::Player::PlayerMovement;

constexpr float kFrameSeconds = 1.f / 60;
constexpr float kDefaultHalfWidth = 1.f;
constexpr int kMostDragFrames = 12;
using Sight = AutoSteer::Sight;

// Where an object stands across the road and how wide it is: its collider when it has one.
void Extent(const engine::Component* c, float& x, float& z, float& halfWidth) {
    const glm::vec3 position = c->transform()->position();
    x = position.x;
    z = position.z;
    halfWidth = kDefaultHalfWidth;
    if (const auto* collider = c->gameObject()->GetComponentInChildren<engine::Collider>()) {
        const engine::Bounds bounds = collider->bounds();
        if (bounds.extents.x > 0) {
            x = bounds.center.x;
            halfWidth = bounds.extents.x;
        }
    }
}

}  // namespace

float AutoSteer::ChooseX(float playerX, float playerZ, const std::vector<Sight>& ahead, float minX, float maxX,
                         float reach) {
    float target = playerX;
    const Sight* giant = nullptr;
    for (const Sight& s : ahead)
        if (s.kind == Sight::Kind::Giant && s.z > playerZ && s.z - playerZ <= kGiantChase && (!giant || s.z < giant->z))
            giant = &s;
    if (giant) return std::clamp(giant->x, minX, std::max(minX, maxX));
    float rowZ = std::numeric_limits<float>::infinity();
    for (const Sight& s : ahead)
        if (s.kind == Sight::Kind::Gate && s.z > playerZ) rowZ = std::min(rowZ, s.z);
    std::vector<const Sight*> row;
    for (const Sight& s : ahead)
        if (s.kind == Sight::Kind::Gate && s.z > playerZ && s.z <= rowZ + kGateRowDepth) row.push_back(&s);
    const auto reachable = [&](const Sight& s) { return std::abs(s.x - playerX) <= (s.z - playerZ) * reach; };
    const auto better = [&](const Sight* a, const Sight* b) {
        return !b || a->value > b->value ||
               (a->value == b->value && std::abs(a->x - playerX) < std::abs(b->x - playerX));
    };
    const Sight* best = nullptr;
    for (const Sight* s : row)
        if (reachable(*s) && better(s, best)) best = s;
    if (!best)  // none in reach: the best one still, the squad gets as near as it can
        for (const Sight* s : row)
            if (better(s, best)) best = s;
    if (best) target = best->x;
    if (best && best->value < 0) {
        // Every gate of the row takes away: the free spot of the road nearest the squad, if any.
        std::vector<std::pair<float, float>> taken;
        for (const Sight* s : row)
            taken.emplace_back(s->x - s->halfWidth - kObstacleMargin, s->x + s->halfWidth + kObstacleMargin);
        std::sort(taken.begin(), taken.end());
        float freeX = std::numeric_limits<float>::quiet_NaN();
        const auto consider = [&](float x) {
            if (x < minX || x > maxX) return;
            for (const auto& [from, to] : taken)
                if (x > from && x < to) return;
            if (std::isnan(freeX) || std::abs(x - playerX) < std::abs(freeX - playerX)) freeX = x;
        };
        consider(playerX);
        for (const auto& [from, to] : taken) {
            consider(from);
            consider(to);
        }
        if (!std::isnan(freeX)) target = freeX;
    }

    // Obstacles do the squad no harm: it keeps its line and shoots through them.
    return std::clamp(target, minX, std::max(minX, maxX));
}

namespace {

Sight GateSight(const GateController* gate) {
    Sight s;
    s.kind = Sight::Kind::Gate;
    Extent(gate, s.x, s.z, s.halfWidth);
    s.value = gate->CurrentValue();
    return s;
}

Sight ObstacleSight(const ObstacleController* obstacle) {
    Sight s;
    s.kind = Sight::Kind::Obstacle;
    Extent(obstacle, s.x, s.z, s.halfWidth);
    return s;
}

Sight GiantSight(const GiantController* giant) {
    Sight s;
    s.kind = Sight::Kind::Giant;
    const glm::vec3 p = giant->transform()->position();
    s.x = p.x;
    s.z = p.z;
    return s;
}

bool InSight(float z, float playerZ) { return z > playerZ && z <= playerZ + AutoSteer::kLookAhead; }
bool Counts(const GateController* gate) { return gate->isActiveAndEnabled() && !gate->IsPlayerPassed(); }
bool Counts(const ObstacleController* obstacle) { return obstacle->isActiveAndEnabled() && obstacle->Health() > 0; }
bool Counts(const GiantController* giant) { return giant->gameObject()->activeInHierarchy() && !giant->IsDefeated(); }

}  // namespace

namespace {
// Whether a component's object stands in sight, before its extent is looked up.
bool StandsInSight(const engine::Component* c, float playerZ) { return InSight(c->transform()->position().z, playerZ); }
}  // namespace

std::vector<AutoSteer::Sight> AutoSteer::Ahead(float playerZ) {
    if (--_framesToCollect <= 0 || (_gates.empty() && _obstacles.empty() && _giants.empty())) {
        _framesToCollect = kFramesBetweenCollects / kFramesBetweenLooks;
        _gates.clear();
        _obstacles.clear();
        _giants.clear();
        // Only a hunt's giants are chased: on an ordinary road the gates grow the squad first.
        const bool hunt = Vexa::Game::LiveOps::LiveOpsHooks::GiantHuntActive();
        // The active objects that hold one of the three, from the game's lists of them, put in
        // the scene's order (it settles ties between equal gates) without a walk over the scene.
        _holders.clear();
        const auto note = [this](const engine::Component* c) {
            if (!engine::IsLive(c)) return;
            const engine::GameObject* go = c->gameObject();
            std::pair<std::size_t, std::uint64_t> key;
            if (go->activeInHierarchy() && engine::SceneManager::QueryOrder(go, key)) _holders.emplace_back(key, go);
        };
        if (hunt) GiantController::ForEach(note);
        GateController::ForEach(note);
        ObstacleController::ForEach(note);
        std::sort(_holders.begin(), _holders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        _holders.erase(std::unique(_holders.begin(), _holders.end(),
                                   [](const auto& a, const auto& b) { return a.second == b.second; }),
                       _holders.end());
        std::vector<GiantController*> giants;
        std::vector<ObstacleController*> obstacles;
        for (const auto& [key, go] : _holders) {
            if (hunt)
                for (GiantController* giant : go->GetComponents<GiantController>()) giants.push_back(giant);
            for (GateController* gate : go->GetComponents<GateController>()) _gates.emplace_back(gate);
            for (ObstacleController* obstacle : go->GetComponents<ObstacleController>()) obstacles.push_back(obstacle);
        }
        for (GiantController* giant : giants) _giants.emplace_back(giant);
        for (ObstacleController* obstacle : obstacles) _obstacles.emplace_back(obstacle);
    }
    std::vector<Sight> ahead;
    for (const auto& gate : _gates)
        if (gate && Counts(gate.get()) && StandsInSight(gate.get(), playerZ)) ahead.push_back(GateSight(gate.get()));
    for (const auto& obstacle : _obstacles)
        if (obstacle && Counts(obstacle.get()) && StandsInSight(obstacle.get(), playerZ))
            ahead.push_back(ObstacleSight(obstacle.get()));
    for (const auto& giant : _giants)
        if (giant && Counts(giant.get()))
            if (Sight s = GiantSight(giant.get()); InSight(s.z, playerZ)) ahead.push_back(s);
    return ahead;
}

float AutoSteer::PixelsFor(float dx, float slideSpeed, float frameSeconds) {
    if (!(slideSpeed > 0) || !(frameSeconds > 0)) return 0;
    return dx / (slideSpeed * frameSeconds);
}

bool AutoSteer::Update() {
    // A person looks again a few times a second, not every frame; the look-ahead scans the level.
    if (--_framesToLook > 0) return false;
    _framesToLook = kFramesBetweenLooks;
    const auto* player = Vexa::Game::Components::Player::PlayerController::TryGetInstance();
    PlayerMovement* movement =
        player != nullptr ? player->GetPlayerMovement() : engine::SceneManager::FindFirstObjectByType<PlayerMovement>();
    if (movement == nullptr || !movement->isActiveAndEnabled() || !movement->CanMove()) return false;
    engine::ScriptedInput& input = engine::Input::scripted();
    if (!input.idle() || engine::Input::touchCount() > 0) return false;

    const glm::vec3 position = movement->transform()->position();
    // How far a squad gets sideways per unit forward: one drag of most pixels over its frames,
    // the next drag after a look; half of it, to be safe.
    const float width = float(engine::Screen::width());
    const float most = width * 0.8f;
    float reach = std::numeric_limits<float>::infinity();
    if (movement->MoveSpeed() > 0)
        reach = 0.5f * (most / float(kMostDragFrames + kFramesBetweenLooks)) * movement->SlideSpeed() /
                movement->MoveSpeed();
    const float target = ChooseX(position.x, position.z, Ahead(position.z), movement->minX, movement->maxX, reach);
    const float dx = target - position.x;
    if (std::abs(dx) <= kTolerance) return false;
    float pixels = PixelsFor(dx, movement->SlideSpeed(), kFrameSeconds * engine::Time::timeScale());
    if (pixels == 0) return false;
    // One drag stays on the screen; a longer way takes the next drag too.
    pixels = std::clamp(pixels, -most, most);
    const float startX = width * 0.5f - pixels * 0.5f;
    const float y = float(engine::Screen::height()) * 0.25f;
    const int frames = std::clamp(int(std::ceil(std::abs(pixels) / (width * 0.05f))), 1, kMostDragFrames);
    input.Drag({startX, y}, {startX + pixels, y}, frames);
    ++_drags;
    return true;
}

}  // namespace vexa::app
