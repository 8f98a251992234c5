/*
 * Takes an obstacle from full health to destroyed. OnEnable ties the damage detector to GetDamage,
 * which lowers health, reports the hit and, at zero, announces the destruction and hides the
 * model. InitLevelSettings fills health from maxHealth, and maxHealth itself travels through the
 * parameter list as text.
 */
#include "game/track/ObstacleController.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

#include "game/combat/DamageDetector.h"
#include "game/combat/InteractionDetector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::Components::Obstacles {

namespace {
constexpr const char* MAX_HEALTH = "MaxHealth";
}

std::unique_ptr<ObjectParameters> ObstacleController::SerializeParameters() {
    auto parameters = std::make_unique<ObjectParameters>();
    parameters->Params.push_back({MAX_HEALTH, fmt::format("{}", maxHealth)});
    return parameters;
}

void ObstacleController::DeserializeParameters(const ObjectParameters* _parameters) {
    if (_parameters) {
        if (const auto text = _parameters->GetParameterValue(MAX_HEALTH)) {
            float value = 0.f;
            const char* end = text->data() + text->size();
            // The whole text has to parse: "150" is taken, while "150x" stops before end and is
            // dropped.
            const auto [ptr, ec] = std::from_chars(text->data(), end, value);
            // An unreadable value keeps the one set on the component.
            if (ec == std::errc() && ptr == end) maxHealth = value;
        }
    }
    RunnerObject::DeserializeParameters(_parameters);
}

void ObstacleController::GetDamage(const Data::Local::DamageData& _damageData) {
    // A hit on a fallen obstacle ends here, without events. A NaN let through would turn health
    // into NaN, which the comparison with 0 below could not catch.
    if (health <= 0.f || !std::isfinite(_damageData.Damage) || !(_damageData.Damage > 0.f)) return;
    health -= _damageData.Damage;
    // Raised before health is set to 0: with 30 health and a hit of 50, listeners read -20.
    ActionGetDamage.Invoke(_damageData);
    if (health <= 0.f) {
        health = 0.f;
        OnAnyObstacleDestroyed.Invoke(this);
        Hide();
    }
}

void ObstacleController::Hide() {
    if (engine::Transform* model = modelContainer.get()) model->gameObject()->SetActive(false);
    ActionHide.Invoke();
}

void ObstacleController::OnEnable() {
    RunnerObject::OnEnable();
    if (auto* detector = damageDetector.get()) {
        damageSubscription = detector->ActionOnDamage.SubscribeScoped([this](const auto& data) { GetDamage(data); });
    }
}

void ObstacleController::OnDisable() {
    RunnerObject::OnDisable();
    damageSubscription.Reset();
}

}  // namespace Vexa::Game::Components::Obstacles
