// The season pass popup's tier rows: made from the row template under the container, reused and
// never destroyed; rows beyond the season's tiers are switched off.
#pragma once
#include <functional>
#include <vector>

#include "events/ui/UITarvexPassRewardRow.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Components::TarvexPass {

class UITarvexPassRewardList : public engine::Behaviour {
public:
    // Builds one row under the container (the row template).
    using RowTemplate = std::function<UITarvexPassRewardRow*(engine::Transform* container)>;

    void Refresh(UITarvexPassRewardRow::TierHandler freeHandler, UITarvexPassRewardRow::TierHandler premiumHandler);
    void EnsureRowCount(int count);
    const std::vector<engine::Ref<UITarvexPassRewardRow>>& SpawnedRows() const { return spawnedRows; }

    engine::Ref<engine::Transform> container;
    RowTemplate rowPrefab;

private:
    std::vector<engine::Ref<UITarvexPassRewardRow>> spawnedRows;
};

}  // namespace Vexa::Game::UI::Components::TarvexPass
