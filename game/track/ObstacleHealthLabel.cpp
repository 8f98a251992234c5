/*
 * Keeps a text in step with an obstacle's health. Refresh does the work and reads the health anew
 * on each call; it runs on enable, at Start and when the obstacle reports damage or hiding, so the
 * data carried by the damage event is not used.
 */
#include "game/track/ObstacleHealthLabel.h"

#include <cmath>
#include <fmt/format.h>

#include "game/track/ObstacleController.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Obstacles {

std::string WholeHealthText(float _health) {
    // A float past 2^63 is still a whole number: it is written out, not cast to 64 bits.
    return fmt::format("{:.0f}", std::ceil(static_cast<double>(_health)));
}

void ObstacleHealthLabel::Refresh() {
    engine::Text* label = txtHealth.get();
    const ObstacleController* owner = obstacle.get();
    if (label == nullptr || owner == nullptr) return;
    const float health = owner->Health();
    // On the last hit health can be negative here, as damage is reported before it is set to 0;
    // the label is hidden all the same.
    label->gameObject()->SetActive(health > 0.f);
    if (health > 0.f) label->SetText(WholeHealthText(health));
}

void ObstacleHealthLabel::OnEnable() {
    ObstacleController* owner = obstacle.get();
    if (owner == nullptr) return;
    damageSubscription = owner->ActionGetDamage.SubscribeScoped([this](const auto&) { Refresh(); });
    hideSubscription = owner->ActionHide.SubscribeScoped([this] { Refresh(); });
    Refresh();
}

void ObstacleHealthLabel::OnDisable() {
    damageSubscription.Reset();
    hideSubscription.Reset();
}

}  // namespace Vexa::Game::Components::Obstacles
