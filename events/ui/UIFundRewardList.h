// The tiers of one fund in the funds popup, one row each; rows are copied from a template only
// when a fund has more tiers than the list has rows, and are reused by every refresh.
#pragma once
#include <string>
#include <vector>

#include "data/events/eFundType.h"
#include "events/ui/UIFundRewardRow.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace Vexa::Game::UI::Funds {

class UIFundRewardList : public engine::Cloneable<UIFundRewardList> {
public:
    void Refresh(eFundType fundType, UIFundRewardRow::ClaimCallback onClaimClicked);
    const std::vector<engine::Ref<UIFundRewardRow>>& Rows() const { return rows; }

    engine::Ref<engine::Transform> container;
    // The registered template each new row is built from.
    std::string rowPrefab;

    bool operator==(const UIFundRewardList&) const = default;

private:
    void EnsureRowCount(int count);

    engine::Transient<std::vector<engine::Ref<UIFundRewardRow>>> rows;
};

}  // namespace Vexa::Game::UI::Funds
