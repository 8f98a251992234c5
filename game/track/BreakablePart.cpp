/*
 * Breaks parts off an obstacle as its health drops and hides them with it. The controller gives
 * the parts their thresholds in Awake, then listens to the obstacle's damage and hide events while
 * enabled. Awake has to come first, since OnEnable subscribes through the obstacle reference found
 * there.
 */
#include "game/track/BreakablePart.h"

#include "animation/ZelvoPlayer.h"
#include "game/track/ObstacleController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace Vexa::Game::Components::Obstacles::BreakableParts {

void BreakablePart::Init(float _breakHealth) {
    breakHealth = _breakHealth;
    // Replaces whatever body the scene had set; without one, Break only marks the part broken.
    rb = gameObject()->GetComponent<engine::Rigidbody>();
}

void BreakablePart::Break() {
    if (engine::Rigidbody* body = rb.get()) {
        // A kinematic body ignores forces, so this must precede the explosion, which is centred
        // below the part and up to 3 units to either side.
        body->SetIsKinematic(false);
        const glm::vec3 p = transform()->position();
        const float r = engine::Random::Range(-3.f, 3.f);
        body->AddExplosionForce(breakForce, glm::vec3(p.x + r, p.y - 3.f, p.z + 3.f), breakRadius);
    }
    isBroken = true;
}

void BreakablePart::Hide() {
    if (auto* player = fbHide.get()) {
        player->PlayAnimation();
    } else {
        gameObject()->SetActive(false);
    }
}

void BreakablePartController::Awake() {
    obstacleController = gameObject()->GetComponent<ObstacleController>();
    const ObstacleController* obstacle = obstacleController.get();
    const float maxHealth = obstacle ? obstacle->MaxHealth() : 0.f;
    const auto n = static_cast<float>(breakableParts.size());
    for (std::size_t k = 0; k < breakableParts.size(); ++k) {
        if (BreakablePart* part = breakableParts[k].get()) {
            // Thresholds fall in equal steps down to 0: with health 100 and 4 parts they are 75,
            // 50, 25 and 0.
            part->Init(maxHealth - maxHealth * static_cast<float>(k + 1) / n);
        }
    }
}

void BreakablePartController::OnEnable() {
    if (ObstacleController* obstacle = obstacleController.get()) {
        damageSubscription = obstacle->ActionGetDamage.SubscribeScoped([this](const auto& data) { OnGetDamage(data); });
        hideSubscription = obstacle->ActionHide.SubscribeScoped([this] { OnObstacleHide(); });
    }
}

void BreakablePartController::OnDisable() {
    damageSubscription.Reset();
    hideSubscription.Reset();
}

void BreakablePartController::OnGetDamage(const Data::Local::DamageData& _damageData) {
    const ObstacleController* obstacle = obstacleController.get();
    // The damage amount only decides whether to look; the comparison below uses the obstacle's
    // current health. With thresholds 75, 50, 25 and 0, health 20 breaks the first three in one
    // call.
    if (_damageData.Damage <= 0.f || !obstacle) return;
    for (const auto& ref : breakableParts) {
        if (breakedPartsCount > static_cast<int>(breakableParts.size())) break;
        BreakablePart* part = ref.get();
        if (!part || part->IsBroken() || part->BreakHealth() < obstacle->Health()) continue;
        // Moves the part out from under its old parent before it is thrown, keeping its world
        // position.
        part->transform()->SetParent(obstacle->Container(), true);
        part->Break();
        ++breakedPartsCount;
    }
}

void BreakablePartController::OnObstacleHide() {
    for (const auto& ref : breakableParts) {
        if (BreakablePart* part = ref.get()) part->Hide();
    }
}

}  // namespace Vexa::Game::Components::Obstacles::BreakableParts
