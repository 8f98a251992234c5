/*
 * Shows the tiers of one fund as a column of reusable rows. Refresh reads the tiers from
 * FundManager, has EnsureRowCount add missing rows, then binds row i to tier i and switches off
 * the rows left over.
 */
#include "events/ui/UIFundRewardList.h"

#include "data/events/DB_FundTier.h"
#include "events/funds/FundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::UI::Funds {

using Managers::Funds::FundManager;

void UIFundRewardList::Refresh(eFundType fundType, UIFundRewardRow::ClaimCallback onClaimClicked) {
    if (FundManager::TryGetInstance() == nullptr || !container || rowPrefab.empty()) return;
    const std::vector<DB_FundTier*> tiers = FundManager::GetTiers(fundType);
    EnsureRowCount(static_cast<int>(tiers.size()));
    // Read once, so all rows of one refresh agree on the premium state.
    const bool premiumActive = FundManager::IsPremiumActive(fundType);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        UIFundRewardRow* row = rows[i].get();
        if (row == nullptr) continue;
        if (i < tiers.size()) {
            row->gameObject()->SetActive(true);
            row->Bind(fundType, tiers[i], static_cast<int>(i), premiumActive, onClaimClicked);
        } else {
            // A spare row keeps its old binding while inactive; the next refresh that needs it
            // binds it again.
            row->gameObject()->SetActive(false);
        }
    }
}

// Only grows the list. A copy without the row component is stored as a null entry, which keeps row
// and tier indices aligned; Refresh skips such entries.
void UIFundRewardList::EnsureRowCount(int count) {
    while (static_cast<int>(rows.size()) < count) {
        engine::GameObject* copy = engine::Instantiate(rowPrefab, container.get());
        rows.emplace_back(copy != nullptr ? copy->GetComponent<UIFundRewardRow>() : nullptr);
        if (copy == nullptr) break;
    }
}

}  // namespace Vexa::Game::UI::Funds
