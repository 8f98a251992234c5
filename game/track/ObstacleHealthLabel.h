// The number over an obstacle: its health, rounded up, while it stands; hidden once it falls.
#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace Vexa::Game::Components::Obstacles {

class ObstacleController;

// A health label's text: the health rounded up, written as a whole number however large.
std::string WholeHealthText(float _health);

class ObstacleHealthLabel final : public engine::Cloneable<ObstacleHealthLabel, engine::Behaviour> {
public:
    void Refresh();

    // Scene values.
    engine::Ref<ObstacleController> obstacle;
    engine::Ref<engine::Text> txtHealth;

    bool operator==(const ObstacleHealthLabel&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The level's health is set by the time the first frame runs.
    void Start() override { Refresh(); }

private:
    engine::ScopedSubscription damageSubscription, hideSubscription;  // last: the handlers use the members above
};

}  // namespace Vexa::Game::Components::Obstacles
