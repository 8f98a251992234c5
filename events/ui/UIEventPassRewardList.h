// The event pass popup's tier rows: made from the row template under the container, reused and
// never destroyed; rows beyond the running slot's tiers are switched off.
#pragma once
#include <functional>
#include <vector>

#include "events/ui/UIEventPassRewardRow.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Components::EventPass {

class UIEventPassRewardList : public engine::Behaviour {
public:
    // Builds one row under the container (the row template).
    using RowTemplate = std::function<UIEventPassRewardRow*(engine::Transform* container)>;

    void Refresh(UIEventPassRewardRow::ClaimCallback onClaimClicked);
    void EnsureRowCount(int count);
    const std::vector<engine::Ref<UIEventPassRewardRow>>& Rows() const { return rows; }

    engine::Ref<engine::Transform> container;
    RowTemplate rowPrefab;

private:
    std::vector<engine::Ref<UIEventPassRewardRow>> rows;
};

}  // namespace Vexa::Game::UI::Components::EventPass
