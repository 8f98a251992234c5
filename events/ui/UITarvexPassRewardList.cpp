/*
 * Fills the season pass list from the pass manager's tiers, one row per tier in the manager's
 * order. Refresh first grows the row pool through EnsureRowCount, then binds or hides what the
 * pool holds.
 */
#include "events/ui/UITarvexPassRewardList.h"

#include "data/events/DB_TarvexPassTier.h"
#include "events/passes/TarvexPassManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::UI::Components::TarvexPass {

using ::Vexa::Game::Managers::TarvexPass::TarvexPassManager;

void UITarvexPassRewardList::Refresh(UITarvexPassRewardRow::TierHandler freeHandler,
                                     UITarvexPassRewardRow::TierHandler premiumHandler) {
    if (!container || !rowPrefab) return;
    const std::vector<DB_TarvexPassTier*> tiers = TarvexPassManager::GetOrCreate()->GetTiers();
    const int n = static_cast<int>(tiers.size());
    EnsureRowCount(n);
    for (int i = 0; i < static_cast<int>(spawnedRows.size()); ++i) {
        UITarvexPassRewardRow* row = spawnedRows[static_cast<std::size_t>(i)].get();
        if (row == nullptr) continue;
        // With 5 rows and 3 tiers, rows 0 to 2 are bound and rows 3 and 4 hidden.
        if (i < n) row->Bind(tiers[static_cast<std::size_t>(i)], freeHandler, premiumHandler);
        else row->gameObject()->SetActive(false);
    }
}

void UITarvexPassRewardList::EnsureRowCount(int count) {
    if (!container || !rowPrefab) return;
    while (static_cast<int>(spawnedRows.size()) < count) {
        UITarvexPassRewardRow* row = rowPrefab(container.get());
        // A null row adds nothing to the pool, so going on would loop forever; Refresh then fills
        // the rows there are.
        if (row == nullptr) return;
        spawnedRows.emplace_back(row);
    }
}

}  // namespace Vexa::Game::UI::Components::TarvexPass
