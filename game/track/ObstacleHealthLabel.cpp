#include "game/track/ObstacleHealthLabel.h"

#include <cmath>
#include <string>

#include "game/track/ObstacleController.h"
#include "platform/canvas/Text.h"
#include "platform/engine/GameObject.h"

namespace Vexa::Game::Components::Obstacles {

void ObstacleHealthLabel::Refresh() {
    engine::Text* label = txtHealth.get();
    const ObstacleController* owner = obstacle.get();
    if (label == nullptr || owner == nullptr) return;
    const float health = owner->Health();
    label->gameObject()->SetActive(health > 0.f);
    if (health > 0.f) label->SetText(std::to_string(static_cast<long long>(std::ceil(health))));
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
