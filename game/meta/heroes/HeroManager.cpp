/*
 * Keeps the player's hero progress: which heroes are unlocked, which slot they sit in, and which
 * upgrade nodes and perma skills they bought. Hero, node and skill rows describe the game, while
 * one DB_PlayerHero row per hero holds the state and is created on first use. The buying methods
 * check first, then spend, change the row, save and only then raise their event, so listeners see
 * the finished state. Node bonuses of the equipped heroes are summed on demand and cached; Save
 * drops that cache, so row changes that affect bonuses must go through it.
 */
#include "game/meta/heroes/HeroManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/LogSystem.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "data/skills/DB_PlayerHero.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/boot/WalletManager.h"
#include "game/inventory/SkillProgressUnlock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace Vexa::Game::Managers {

using Components::Player::Progress::SkillProgressUnlock;

// Returns the live manager, or creates one on an object that outlives scene changes, so callers
// need no null check and progress handling does not depend on the scene's setup.
HeroManager* HeroManager::GetOrCreate() {
    if (HeroManager* live = Instance()) return live;
    engine::GameObject* object = engine::GameObject::Create("HeroManager");
    engine::SceneManager::DontDestroyOnLoad(object);
    return object->AddComponent<HeroManager>();
}

void HeroManager::Awake() {
    SingletonManager::Awake();
    // A cloud copy replaces the rows the cached bonuses were summed from.
    cloudAppliedSubscription =
        CloudSaveManager::CloudDataApplied().SubscribeScoped([this] { InvalidateNodeBonusCache(); });
}

void HeroManager::OnDestroy() { cloudAppliedSubscription.Reset(); }

// Creation and rows.

void HeroManager::BootstrapProgressRows() {
    // Called for its side effect: GetProgress adds a row for each hero that lacks one and leaves
    // existing rows alone. Nothing is saved here.
    for (DB_Hero* hero : GetRoster()) GetProgress(hero);
}

std::vector<DB_Hero*> HeroManager::GetRoster() const {
    std::vector<DB_Hero*> roster = DB_Hero::FindEntities();
    // The sort is stable, so heroes sharing an OrderIndex keep their table order and the roster
    // comes out the same each time.
    std::stable_sort(roster.begin(), roster.end(),
                     [](DB_Hero* a, DB_Hero* b) { return a->OrderIndex() < b->OrderIndex(); });
    return roster;
}

DB_Hero* HeroManager::GetHeroByOrder(int _orderIndex) const {
    return DB_Hero::FindEntity([&](DB_Hero* hero) { return hero->OrderIndex() == _orderIndex; });
}

// Finds the hero's row or creates it, and returns null only for a null hero. Plain questions such
// as IsUnlocked pass through here and can therefore add a row, which is why they are not const. A
// new row is written to file with the next Save.
DB_PlayerHero* HeroManager::GetProgress(DB_Hero* _hero) {
    if (!_hero) return nullptr;
    if (DB_PlayerHero* row = DB_PlayerHero::FindEntity([&](DB_PlayerHero* r) { return r->Hero() == _hero; }))
        return row;
    DB_PlayerHero* row = DB_PlayerHero::NewEntity();
    row->Setname(_hero->name());
    row->SetHero(_hero);
    // Set explicitly, because a row holding 0 here would count as worn in the first slot.
    row->SetEquippedSlot(SLOT_NONE);
    return row;
}

void HeroManager::Save() {
    InvalidateNodeBonusCache();
    Core::Data::PlayerDataSo::SaveToFile();
}

// System and unlock.

DB_Era* HeroManager::GetSystemUnlockEra() const {
    // The era of the hero with order 0 opens the whole system, so changing that row's era moves
    // the unlock of the hero feature.
    DB_Hero* first = GetHeroByOrder(0);
    return first ? first->UnlockEra() : nullptr;
}

bool HeroManager::IsHeroSystemUnlocked() const {
    return SkillProgressUnlock::IsUnlockedForCurrentProgress(GetSystemUnlockEra());
}

bool HeroManager::IsUnlocked(DB_Hero* _hero) {
    DB_PlayerHero* row = GetProgress(_hero);
    return row && row->IsUnlocked();
}

// Heroes unlock in order: order 3 needs the hero of order 2. The first hero passes, and so does
// one whose predecessor does not exist, so a gap in the numbering blocks nobody.
bool HeroManager::IsPreviousHeroUnlocked(DB_Hero* _hero) {
    if (!_hero) return false;
    if (_hero->OrderIndex() <= 0) return true;
    DB_Hero* previous = GetHeroByOrder(_hero->OrderIndex() - 1);
    return !previous || IsUnlocked(previous);
}

// Covers the hero currency only; the Gold part of the price is not reported. Without a hero the
// required amount is 0, and without a wallet or balance row the current one is 0.
void HeroManager::GetUnlockCurrencyProgress(DB_Hero* _hero, std::int64_t& _current, std::int64_t& _required) const {
    _required = _hero ? _hero->UnlockHeroCurrencyCost() : 0;
    _current = 0;
    if (WalletManager* wallet = WalletManager::Instance())
        if (DB_CurrencyBalance* balance = wallet->GetBalance(DB_Currency::E_HeroUnlock())) _current = balance->Amount();
}

bool HeroManager::HasBalance(DB_Currency* _currency, std::int64_t _amount) {
    // A price of 0 or less passes before the wallet is looked at. Callers rely on this: a passed
    // check proves a wallet exists only when the price is above 0.
    if (_amount <= 0) return true;
    WalletManager* wallet = WalletManager::Instance();
    DB_CurrencyBalance* balance = wallet && _currency ? wallet->GetBalance(_currency) : nullptr;
    return balance && balance->Amount() >= _amount;
}

bool HeroManager::CanUnlockHero(DB_Hero* _hero) {
    if (!_hero || IsUnlocked(_hero) || !IsHeroSystemUnlocked() || !IsPreviousHeroUnlocked(_hero)) return false;
    // A free hero skips the price but not the checks above it, so the system and the previous hero
    // must still be unlocked.
    if (_hero->IsFree()) return true;
    return HasBalance(DB_Currency::E_Gold(), _hero->UnlockGoldCost()) &&
           HasBalance(DB_Currency::E_HeroUnlock(), _hero->UnlockHeroCurrencyCost());
}

bool HeroManager::TryUnlockHero(DB_Hero* _hero) {
    // Both balances are checked before either is spent, so a player short of one currency does not
    // lose the other.
    if (!CanUnlockHero(_hero)) return false;
    if (!_hero->IsFree()) {
        WalletManager* wallet = WalletManager::Instance();
        // A price of 0 passes without a wallet row, and there is nothing to spend from one then.
        const auto spend = [wallet](DB_Currency* currency, std::int64_t cost) {
            if (wallet && (cost > 0 || wallet->GetBalance(currency)))
                wallet->SpendBalance(currency, cost, SOURCE_UNLOCK, GA_ITEM_TYPE, nullptr);
        };
        spend(DB_Currency::E_Gold(), _hero->UnlockGoldCost());
        spend(DB_Currency::E_HeroUnlock(), _hero->UnlockHeroCurrencyCost());
    }
    GrantHero(_hero);
    return true;
}

// Unlocks without asking for price, era or order; TryUnlockHero does that beforehand. A hero
// already unlocked returns early, so a repeated grant neither saves nor raises events again.
void HeroManager::GrantHero(DB_Hero* _hero) {
    DB_PlayerHero* row = GetProgress(_hero);
    if (!row || row->IsUnlocked()) return;
    row->SetIsUnlocked(true);
    Save();
    Core::Utilities::LogSystem::Log(LOG_KEY, "Hero unlocked: " + _hero->name());
    ActionHeroUnlocked.Invoke(_hero);
    ActionHeroProgressChanged.Invoke(_hero);
}

// The level is the highest GrantsLevel among the completed nodes, and at least 1. With 2 nodes
// done and nodes 1, 2, 3 granting 1, 2, 3, the result is 2. Taking the maximum keeps a later node
// with a lower value from reducing it.
int HeroManager::GetHeroLevel(DB_Hero* _hero) {
    if (!_hero) return 1;
    DB_PlayerHero* row = GetProgress(_hero);
    int level = 1;
    for (DB_HeroUpgradeNode* node : GetNodes(_hero))
        if (node->OrderIndex() <= row->CompletedNodeCount()) level = std::max(level, node->GrantsLevel());
    return level;
}

// Slots.

void HeroManager::SetIsPremiumSlotUnlocked(bool _value) {
    if (premiumSlotUnlocked == _value) return;
    premiumSlotUnlocked = _value;
    // The flag is already false here, so listeners told by UnequipSlot see the slot as locked. If
    // a hero was worn there, they get two notices: one from UnequipSlot and one from the line
    // below.
    if (!_value) UnequipSlot(1);
    ActionLoadoutChanged.Invoke();
}

bool HeroManager::IsSlotUnlocked(int _slot) const {
    if (_slot == 0) return true;
    if (_slot == 1) return premiumSlotUnlocked;
    return false;
}

// Ignores the premium flag, so slot 1 can return a row while it is locked. UnequipSlot needs that,
// since it runs after the flag has been cleared; callers that count worn heroes test the flag
// themselves.
DB_PlayerHero* HeroManager::GetEquippedProgress(int _slot) const {
    if (_slot < 0) return nullptr;
    return DB_PlayerHero::FindEntity([&](DB_PlayerHero* row) { return row->EquippedSlot() == _slot; });
}

DB_Hero* HeroManager::GetEquippedHero(int _slot) const {
    DB_PlayerHero* row = GetEquippedProgress(_slot);
    return row ? row->Hero() : nullptr;
}

// The list is packed, so an index is not a slot: with slot 0 empty, the hero of slot 1 comes
// first. The caller's vector is cleared, filled and returned.
std::vector<DB_Hero*>& HeroManager::GetEquippedHeroes(std::vector<DB_Hero*>& _result) const {
    _result.clear();
    if (DB_Hero* first = GetEquippedHero(0)) _result.push_back(first);
    if (premiumSlotUnlocked)
        if (DB_Hero* second = GetEquippedHero(1)) _result.push_back(second);
    return _result;
}

bool HeroManager::IsEquipped(DB_Hero* _hero) {
    DB_PlayerHero* row = GetProgress(_hero);
    if (!row) return false;
    return row->EquippedSlot() == 0 || (row->EquippedSlot() == 1 && premiumSlotUnlocked);
}

// A row stores a single slot, so equipping a worn hero moves it. With A in 0 and B in 1, putting A
// into 1 takes B off and leaves 0 empty.
bool HeroManager::TryEquip(DB_Hero* _hero, int _slot) {
    if (_slot != 0 && _slot != 1) return false;
    if (_slot == 1 && !premiumSlotUnlocked) return false;
    DB_PlayerHero* row = GetProgress(_hero);
    if (!row || !row->IsUnlocked()) return false;
    // Already in place counts as success, without a save or a notice.
    if (row->EquippedSlot() == _slot) return true;
    // The slot is emptied before the new hero takes it. Otherwise two rows would name the same
    // slot and GetEquippedProgress would return whichever it found first.
    if (DB_PlayerHero* current = GetEquippedProgress(_slot)) current->SetEquippedSlot(SLOT_NONE);
    row->SetEquippedSlot(_slot);
    Save();
    ActionLoadoutChanged.Invoke();
    return true;
}

bool HeroManager::TryEquipToFreeSlot(DB_Hero* _hero) {
    // The second slot is chosen only when the first is taken and the second is both open and
    // empty. In the other cases slot 0 is used, replacing its hero.
    const bool second = GetEquippedHero(0) && premiumSlotUnlocked && !GetEquippedHero(1);
    return TryEquip(_hero, second ? 1 : 0);
}

void HeroManager::UnequipSlot(int _slot) {
    DB_PlayerHero* row = GetEquippedProgress(_slot);
    if (!row) return;
    row->SetEquippedSlot(SLOT_NONE);
    Save();
    ActionLoadoutChanged.Invoke();
}

// Nodes and bonuses.

std::vector<DB_HeroUpgradeNode*> HeroManager::GetNodes(const DB_Hero* _hero) const {
    if (!_hero) return {};
    std::vector<DB_HeroUpgradeNode*> nodes =
        DB_HeroUpgradeNode::FindEntities([&](DB_HeroUpgradeNode* n) { return n->Hero() == _hero; });
    // GetNextNode takes the first node past the progress count, so it depends on this ascending
    // order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](DB_HeroUpgradeNode* a, DB_HeroUpgradeNode* b) { return a->OrderIndex() < b->OrderIndex(); });
    return nodes;
}

DB_HeroUpgradeNode* HeroManager::GetNextNode(DB_Hero* _hero) {
    DB_PlayerHero* row = GetProgress(_hero);
    if (!row) return nullptr;
    for (DB_HeroUpgradeNode* node : GetNodes(_hero))
        if (node->OrderIndex() > row->CompletedNodeCount()) return node;
    return nullptr;
}

bool HeroManager::IsNodeCompleted(DB_Hero* _hero, const DB_HeroUpgradeNode* _node) {
    DB_PlayerHero* row = GetProgress(_hero);
    return _node && row && row->CompletedNodeCount() >= _node->OrderIndex();
}

bool HeroManager::CanPurchaseNextNode(DB_Hero* _hero) {
    DB_PlayerHero* row = GetProgress(_hero);
    if (!row || !row->IsUnlocked()) return false;
    DB_HeroUpgradeNode* node = GetNextNode(_hero);
    return node && HasBalance(DB_Currency::E_HeroUpgrade(), node->CostUpgradeCurrency()) &&
           HasBalance(DB_Currency::E_TarvexPass(), node->CostTarvexPassCurrency());
}

bool HeroManager::TryPurchaseNextNode(DB_Hero* _hero) {
    if (!CanPurchaseNextNode(_hero)) return false;
    DB_HeroUpgradeNode* node = GetNextNode(_hero);
    WalletManager* wallet = WalletManager::Instance();
    // The wallet pointer is not tested because a cost above 0 got past HasBalance only with a
    // wallet present. The condition also keeps a free node from touching a wallet that may be
    // null.
    if (node->CostUpgradeCurrency() > 0)
        wallet->SpendBalance(DB_Currency::E_HeroUpgrade(), node->CostUpgradeCurrency(), SOURCE_UPGRADE, GA_ITEM_TYPE,
                             nullptr);
    if (node->CostTarvexPassCurrency() > 0)
        wallet->SpendBalance(DB_Currency::E_TarvexPass(), node->CostTarvexPassCurrency(), SOURCE_UPGRADE, GA_ITEM_TYPE,
                             nullptr);
    // Stores the node's own order, which GetNextNode, IsNodeCompleted and GetHeroLevel compare
    // against.
    GetProgress(_hero)->SetCompletedNodeCount(node->OrderIndex());
    Save();
    ActionHeroProgressChanged.Invoke(_hero);
    return true;
}

float HeroManager::GetEquippedNodeBonus(int _effect) {
    // The sums are rebuilt on the first question after a change, so a series of reads costs one
    // pass over the nodes. An effect outside the table gives 0.
    if (!nodeBonusCacheValid) RebuildNodeBonusCache();
    if (_effect < 0 || _effect >= static_cast<int>(nodeBonusCache.size())) return 0.f;
    return nodeBonusCache[static_cast<std::size_t>(_effect)];
}

void HeroManager::RebuildNodeBonusCache() {
    nodeBonusCache.fill(0.f);
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (slot == 1 && !premiumSlotUnlocked) continue;
        DB_PlayerHero* row = GetEquippedProgress(slot);
        if (!row || !row->Hero()) continue;
        for (DB_HeroUpgradeNode* node : GetNodes(row->Hero())) {
            const int effect = static_cast<int>(node->EffectType());
            // Only completed nodes count, and only effects 0 to 3 have a place in the sums. Nodes
            // with the same effect add up, across both heroes: 0.05 and 0.1 give 0.15. A new
            // effect type needs this limit raised.
            if (node->OrderIndex() <= row->CompletedNodeCount() && effect >= 0 && effect <= 3)
                nodeBonusCache[static_cast<std::size_t>(effect)] += node->Value();
        }
    }
    nodeBonusCacheValid = true;
}

int HeroManager::GetCraftCountReduction() {
    // Rounds instead of cutting off, so a float sum of 1.9999 gives 2 and not 1. In the default
    // rounding mode a half goes to the even number: 2.5 gives 2.
    return static_cast<int>(std::nearbyint(GetEquippedNodeBonus(eHeroNodeEffectType::CraftCountReduction)));
}

// Skills.

std::vector<DB_ViewSkills*> HeroManager::GetHeroSkills(const DB_Hero* _hero) const {
    std::vector<DB_ViewSkills*> skills;
    if (!_hero) return skills;
    DB_SkillsPassive::ForEachEntity([&](DB_SkillsPassive* s) {
        if (s->HeroOwner() == _hero) skills.push_back(s);
    });
    DB_SkillsActive::ForEachEntity([&](DB_SkillsActive* s) {
        if (s->HeroOwner() == _hero) skills.push_back(s);
    });
    // Passive skills were added first and the sort is stable, so within one rarity they stay ahead
    // of the active ones.
    std::stable_sort(skills.begin(), skills.end(),
                     [](DB_ViewSkills* a, DB_ViewSkills* b) { return GetRarityOrder(a) < GetRarityOrder(b); });
    return skills;
}

// A rarity's rank is its position in the rarity table, so reordering that table reorders the skill
// lists. A skill of neither type or without a rarity gets INT_MAX and sorts last.
int HeroManager::GetRarityOrder(const DB_ViewSkills* _skill) {
    const DB_SkillRarity* rarity = nullptr;
    if (auto* passive = dynamic_cast<const DB_SkillsPassive*>(_skill)) rarity = passive->Rarity();
    else if (auto* active = dynamic_cast<const DB_SkillsActive*>(_skill)) rarity = active->Rarity();
    if (!rarity) return INT_MAX;
    for (int i = 0; i < DB_SkillRarity::CountEntities(); ++i)
        if (DB_SkillRarity::GetEntity(i) == rarity) return i;
    return INT_MAX;
}

// A perma skill's position in this list is its position in the saved mask. Sorting the list, or
// putting a new row before existing ones, would make old saves point at other skills.
std::vector<DB_HeroPermaSkill*> HeroManager::GetPermaSkills(const DB_Hero* _hero) const {
    if (!_hero) return {};
    return DB_HeroPermaSkill::FindEntities([&](DB_HeroPermaSkill* p) { return p->Hero() == _hero; });
}

namespace {
int IndexIn(const std::vector<DB_HeroPermaSkill*>& list, const DB_HeroPermaSkill* perma) {
    const auto it = std::find(list.begin(), list.end(), perma);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
}  // namespace

bool HeroManager::IsPermaSkillUnlocked(const DB_HeroPermaSkill* _perma) {
    if (!_perma || !_perma->Hero()) return false;
    const int index = IndexIn(GetPermaSkills(_perma->Hero()), _perma);
    // The index is tested first, so a perma skill that is not in its hero's list counts as locked.
    return index >= 0 && MaskHas(GetProgress(_perma->Hero())->PermaSkillMask(), index);
}

bool HeroManager::TryUnlockPermaSkill(DB_HeroPermaSkill* _perma) {
    if (!_perma || !_perma->Hero()) return false;
    DB_Hero* hero = _perma->Hero();
    if (!IsUnlocked(hero) || IsPermaSkillUnlocked(_perma) ||
        !HasBalance(DB_Currency::E_HeroUpgrade(), _perma->CostUpgradeCurrency()))
        return false;
    const int index = IndexIn(GetPermaSkills(hero), _perma);
    // Found before anything is spent, so a perma skill without a place in the mask costs nothing.
    if (index < 0) return false;
    if (_perma->CostUpgradeCurrency() > 0)
        WalletManager::Instance()->SpendBalance(DB_Currency::E_HeroUpgrade(), _perma->CostUpgradeCurrency(),
                                                SOURCE_UPGRADE, GA_ITEM_TYPE, nullptr);
    DB_PlayerHero* row = GetProgress(hero);
    row->SetPermaSkillMask(MaskSet(row->PermaSkillMask(), index));
    Save();
    ActionHeroProgressChanged.Invoke(hero);
    return true;
}

// Collects the bought perma skills of the worn heroes in slot order, leaving out the second slot
// while it is locked.
std::vector<DB_HeroPermaSkill*>& HeroManager::GetActivePermaSkills(std::vector<DB_HeroPermaSkill*>& _result) {
    _result.clear();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        if (slot == 1 && !premiumSlotUnlocked) continue;
        DB_Hero* hero = GetEquippedHero(slot);
        if (!hero) continue;
        for (DB_HeroPermaSkill* perma : GetPermaSkills(hero))
            if (IsPermaSkillUnlocked(perma)) _result.push_back(perma);
    }
    return _result;
}

// The mask is text with one character per perma skill, where '1' means bought. In "01" index 1 is
// bought and index 0 is not; an index past the end counts as not bought, so a short or empty mask
// needs no padding.
bool HeroManager::MaskHas(std::string_view _mask, int _index) {
    return _index >= 0 && !_mask.empty() && _index < static_cast<int>(_mask.size()) &&
           _mask[static_cast<std::size_t>(_index)] == '1';
}

std::string HeroManager::MaskSet(std::string_view _mask, int _index) {
    std::string mask(_mask);
    if (_index < 0) return mask;
    // The mask grows only as far as needed, with '0' in the gap: setting index 3 in "1" gives
    // "1000" and then "1001". A negative index returns the mask unchanged.
    if (_index >= static_cast<int>(mask.size())) mask.resize(static_cast<std::size_t>(_index) + 1, '0');
    mask[static_cast<std::size_t>(_index)] = '1';
    return mask;
}

}  // namespace Vexa::Game::Managers
