#include "app/AutoSteer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/runner/PlayerController.h"
#include "game/runner/PlayerMovement.h"
#include "game/track/GateController.h"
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
using Vexa::Game::Components::Obstacles::ObstacleController;
using Vexa::Game::Components::Player::PlayerMovement;

constexpr float kFrameSeconds = 1.f / 60;
constexpr float kDefaultHalfWidth = 1.f;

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

float AutoSteer::ChooseX(float playerX, float playerZ, const std::vector<Sight>& ahead, float minX, float maxX) {
    float target = playerX;
    float rowZ = std::numeric_limits<float>::infinity();
    for (const Sight& s : ahead)
        if (s.kind == Sight::Kind::Gate && s.z > playerZ) rowZ = std::min(rowZ, s.z);
    const Sight* best = nullptr;
    for (const Sight& s : ahead) {
        if (s.kind != Sight::Kind::Gate || s.z <= playerZ || s.z > rowZ + kGateRowDepth) continue;
        if (!best || s.value > best->value ||
            (s.value == best->value && std::abs(s.x - playerX) < std::abs(best->x - playerX)))
            best = &s;
    }
    if (best) target = best->x;

    // Obstacles before the gate row (or all of them ahead without one), nearest first.
    std::vector<const Sight*> obstacles;
    for (const Sight& s : ahead)
        if (s.kind == Sight::Kind::Obstacle && s.z > playerZ && s.z < rowZ) obstacles.push_back(&s);
    std::sort(obstacles.begin(), obstacles.end(), [](const Sight* a, const Sight* b) { return a->z < b->z; });
    for (const Sight* o : obstacles) {
        const float reach = o->halfWidth + kObstacleMargin;
        if (std::abs(target - o->x) >= reach) continue;
        const float left = o->x - reach;
        const float right = o->x + reach;
        const bool leftFits = left >= minX;
        const bool rightFits = right <= maxX;
        if (leftFits && (!rightFits || target - left <= right - target)) target = left;
        else if (rightFits) target = right;
    }
    return std::clamp(target, minX, std::max(minX, maxX));
}

std::vector<AutoSteer::Sight> AutoSteer::LookAhead(float playerZ) {
    std::vector<Sight> ahead;
    const auto inSight = [&](float z) { return z > playerZ && z <= playerZ + kLookAhead; };
    for (GateController* gate : engine::SceneManager::FindObjectsByType<GateController>()) {
        if (!gate->isActiveAndEnabled() || gate->IsPlayerPassed()) continue;
        Sight s;
        s.kind = Sight::Kind::Gate;
        Extent(gate, s.x, s.z, s.halfWidth);
        s.value = gate->CurrentValue();
        if (inSight(s.z)) ahead.push_back(s);
    }
    for (ObstacleController* obstacle : engine::SceneManager::FindObjectsByType<ObstacleController>()) {
        if (!obstacle->isActiveAndEnabled() || obstacle->Health() <= 0) continue;
        Sight s;
        s.kind = Sight::Kind::Obstacle;
        Extent(obstacle, s.x, s.z, s.halfWidth);
        if (inSight(s.z)) ahead.push_back(s);
    }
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
    PlayerMovement* movement = player != nullptr ? player->GetPlayerMovement()
                                                 : engine::SceneManager::FindFirstObjectByType<PlayerMovement>();
    if (movement == nullptr || !movement->isActiveAndEnabled() || !movement->CanMove()) return false;
    engine::ScriptedInput& input = engine::Input::scripted();
    if (!input.idle() || engine::Input::touchCount() > 0) return false;

    const glm::vec3 position = movement->transform()->position();
    const float target = ChooseX(position.x, position.z, LookAhead(position.z), movement->minX, movement->maxX);
    const float dx = target - position.x;
    if (std::abs(dx) <= kTolerance) return false;
    float pixels = PixelsFor(dx, movement->SlideSpeed(), kFrameSeconds * engine::Time::timeScale());
    if (pixels == 0) return false;
    // One drag stays on the screen; a longer way takes the next drag too.
    const float width = float(engine::Screen::width());
    const float most = width * 0.8f;
    pixels = std::clamp(pixels, -most, most);
    const float startX = width * 0.5f - pixels * 0.5f;
    const float y = float(engine::Screen::height()) * 0.25f;
    const int frames = std::clamp(int(std::ceil(std::abs(pixels) / (width * 0.05f))), 1, 12);
    input.Drag({startX, y}, {startX + pixels, y}, frames);
    ++_drags;
    return true;
}

}  // namespace vexa::app
