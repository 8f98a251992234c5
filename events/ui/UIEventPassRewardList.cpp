/*
 * Matches a growing pool of rows to the running slot's tiers. Refresh first lets EnsureRowCount
 * add what is lacking, then binds or switches off each row by its index.
 */
#include "events/ui/UIEventPassRewardList.h"

#include "data/events/DB_EventPassTier.h"
#include "events/passes/EventPassManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::UI::Components::EventPass {

using ::Vexa::Game::Managers::EventPass::EventPassManager;

void UIEventPassRewardList::Refresh(UIEventPassRewardRow::ClaimCallback onClaimClicked) {
    EventPassManager* pass = EventPassManager::TryGetInstance();
    if (pass == nullptr || !container || !rowPrefab) return;
    const std::vector<DB_EventPassTier*> tiers = pass->GetActiveTiers();
    const int n = static_cast<int>(tiers.size());
    EnsureRowCount(n);
    // Runs over the pool, not the tiers: with five rows and three tiers, rows 0 to 2 are bound and
    // rows 3 and 4 go inactive.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        UIEventPassRewardRow* row = rows[static_cast<std::size_t>(i)].get();
        if (row == nullptr) continue;
        if (i < n) {
            row->gameObject()->SetActive(true);
            row->Bind(tiers[static_cast<std::size_t>(i)], i, pass->IsPremiumActive(), onClaimClicked);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
}

void UIEventPassRewardList::EnsureRowCount(int count) {
    if (!container || !rowPrefab) return;
    while (static_cast<int>(rows.size()) < count) {
        UIEventPassRewardRow* row = rowPrefab(container.get());
        // A template that yields nothing ends the growth, as the loop would otherwise never
        // finish; Refresh then binds the rows there are.
        if (row == nullptr) return;
        rows.emplace_back(row);
    }
}

}  // namespace Vexa::Game::UI::Components::EventPass
