/*
 * Rebuilds the skills popup's card list whenever a show starts. Old cards are removed, the rows of
 * both skill tables are gathered and sorted, and one card is created per skill from its rarity's
 * prefab. The comparator reads the player's progress, so the order can differ between two shows. A
 * skill that cannot get a card is logged and skipped, and the rest of the list is still built.
 */
#include "ui/pages/stages/UIPopUpSkillUpgrade.h"

#include <algorithm>
#include <climits>
#include <tuple>

#include "data/core/DB_Timeline.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/world/DB_Era.h"
#include "game/finish/SkillCard.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"

namespace Vexa::Game::UI::Popups::SkillUpgrade {

using engine::Debug;
using ::Vexa::Game::Components::Player::Progress::SkillProgressUnlock;

namespace {

// The two skill tables are told apart by a cast, as each concrete row type is asked for its own
// rarity. A null skill fails both casts and gives null.
DB_SkillRarity* RarityOf(const DB_ViewSkills* skill) {
    if (auto* p = dynamic_cast<const DB_SkillsPassive*>(skill)) return p->Rarity();
    if (auto* a = dynamic_cast<const DB_SkillsActive*>(skill)) return a->Rarity();
    return nullptr;
}

DB_Era* UnlockEraOf(const DB_ViewSkills* skill) {
    if (auto* p = dynamic_cast<const DB_SkillsPassive*>(skill)) return p->UnlockEra();
    if (auto* a = dynamic_cast<const DB_SkillsActive*>(skill)) return a->UnlockEra();
    return nullptr;
}

// Sort key for a locked skill: the timeline's row first, then the era's position within it. So {1,
// 2} comes before {2, 0}. A skill without an era or timeline, or whose era is not found in its
// timeline, gets the largest key and sorts last.
std::pair<int, int> LockedUnlockOrder(const DB_ViewSkills* skill) {
    const DB_Era* era = UnlockEraOf(skill);
    const DB_Timeline* timeline = era ? era->Timeline() : nullptr;
    if (era == nullptr || timeline == nullptr) return {INT_MAX, INT_MAX};
    const int index = SkillProgressUnlock::GetEraIndexInTimeline(era, timeline);
    if (index < 0) return {INT_MAX, INT_MAX};
    return {timeline->RowIndex(), index};
}

}  // namespace

void UIPopUpSkillUpgrade::OnShowStart() {
    UIPopup::OnShowStart();
    RebuildBottomSkillCardsFromDatabase();
}

bool UIPopUpSkillUpgrade::CompareSkillsForUpgradeList(const DB_ViewSkills* _a, const DB_ViewSkills* _b) {
    const DB_SkillRarity* ra = RarityOf(_a);
    const DB_SkillRarity* rb = RarityOf(_b);
    // Rarity outweighs the lock: a locked skill of rarity row 0 comes before an unlocked one of
    // row 1. A skill without a rarity goes to the end.
    const int rarityA = ra ? ra->RowIndex() : INT_MAX, rarityB = rb ? rb->RowIndex() : INT_MAX;
    if (rarityA != rarityB) return rarityA < rarityB;
    const bool lockedA = !SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(_a);
    const bool lockedB = !SkillProgressUnlock::IsViewSkillUnlockedForCurrentProgress(_b);
    if (lockedA != lockedB) return !lockedA;
    // Both skills share the same lock state here, so testing one is enough.
    if (lockedA) {
        const auto orderA = LockedUnlockOrder(_a), orderB = LockedUnlockOrder(_b);
        if (orderA != orderB) return orderA < orderB;
    }
    return _a->name() < _b->name();
}

void UIPopUpSkillUpgrade::RebuildBottomSkillCardsFromDatabase() {
    if (!bottomSkillsContent) {
        Debug::LogWarning("[UIPopUpSkillUpgrade] bottomSkillsContent is not assigned.");
        return;
    }
    // Detaching shortens the child list, so the loop runs from the end: with three cards it visits
    // 2, 1, 0 and the remaining indexes stay valid. Detaching before Destroy also keeps old cards
    // out of the container while the new ones are added.
    for (int i = bottomSkillsContent->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = bottomSkillsContent->GetChild(i)->gameObject();
        child->transform()->SetParent(nullptr, false);
        engine::Destroy(child);
    }
    std::vector<DB_ViewSkills*> skills;
    DB_SkillsPassive::ForEachEntity([&](DB_SkillsPassive* row) { skills.push_back(row); });
    DB_SkillsActive::ForEachEntity([&](DB_SkillsActive* row) { skills.push_back(row); });
    // The stable sort keeps passive skills ahead of active ones when the comparator finds no
    // difference, as they were added first.
    std::stable_sort(skills.begin(), skills.end(), CompareSkillsForUpgradeList);
    for (DB_ViewSkills* skill : skills) {
        const DB_SkillRarity* rarity = RarityOf(skill);
        if (rarity == nullptr) {
            Debug::LogWarning("[UIPopUpSkillUpgrade] Skill '" + skill->name() + "' has no Rarity; skipping.");
            continue;
        }
        if (rarity->cardPrefab() == nullptr) {
            Debug::LogWarning("[UIPopUpSkillUpgrade] Skill '" + skill->name() + "' rarity '" + rarity->name() +
                              "' has no cardPrefab; skipping.");
            continue;
        }
        engine::GameObject* card = engine::Instantiate(rarity->cardPrefab(), bottomSkillsContent.get());
        card->transform()->SetLocalScale({1.f, 1.f, 1.f});
        SkillCard* component = card->GetComponent<SkillCard>();
        // The card component may sit below the prefab's root, even on an inactive child. If there
        // is none, the instance is destroyed so that no blank card stays in the list.
        if (component == nullptr) component = card->GetComponentInChildren<SkillCard>(true);
        if (component == nullptr) {
            Debug::LogError("[UIPopUpSkillUpgrade] Prefab for rarity '" + rarity->name() +
                            "' has no SkillCard; destroying instance.");
            engine::Destroy(card);
            continue;
        }
        component->SetCard(skill);
    }
}

}  // namespace Vexa::Game::UI::Popups::SkillUpgrade
