// The hero manager over the shipped hero tables, driven the way the hero page, the skill cards
// and the boot call it: the era that opens the system, the unlock chain and its prices, the perma
// mask, the two slots and the node bonuses the weapons read, also after a cloud copy.
#include <gtest/gtest.h>

#include "data/skills/DB_HeroUpgradeNode.h"

#include <algorithm>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "game/boot/CloudSaveCodec.h"
#include "game/boot/CloudSaveManager.h"
#include "game/boot/PlayerDataSo.h"
#include "game/meta/heroes/tests/HeroFixture.h"
#include "platform/sdk/CloudSave.h"

namespace {

using Vexa::Core::Data::PlayerDataSo;
using Vexa::Game::Managers::CloudSaveManager;
using Effect = Vexa::Game::Managers::HeroManager::eHeroNodeEffectType;

class HeroManagerTest : public HeroFixture {};

struct EraCase {
    int timeline, era;
    bool open;
};

// Progress is compared by timeline first, then by era: {1, 0} is open although era 0 is below the
// gating era 1, because timeline 1 already lies past timeline 0.
TEST_F(HeroManagerTest, TheSystemOpensAtTheFirstHerosEraAndOnlyThatEraGates) {
    // Blaze (order 0) names "Era 2 Bronze", the second era of the first timeline.
    const EraCase cases[] = {{0, 0, false}, {0, 1, true}, {0, 2, true}, {1, 0, true}};
    DB_Hero* blaze = Hero("Blaze");
    for (const EraCase& c : cases) {
        At(c.timeline, c.era);
        SCOPED_TRACE(testing::Message() << "timeline " << c.timeline << " era " << c.era);
        EXPECT_EQ(Heroes()->IsHeroSystemUnlocked(), c.open);
        // Blaze is free and has no hero before it, so the era alone decides whether it can be
        // unlocked.
        EXPECT_EQ(Heroes()->CanUnlockHero(blaze), c.open);
    }
    At(0, 0);
    EXPECT_FALSE(Heroes()->TryUnlockHero(blaze));
    EXPECT_FALSE(Heroes()->IsUnlocked(blaze)) << "a refused unlock leaves the hero locked";

    // Later heroes' own eras are not consulted; without a hero of order 0 nothing gates.
    At(0, 1);
    Hero("Frost")->SetUnlockEra(DB_Hero::GetEntity(std::string_view("Blaze"))->UnlockEra());
    // Moving Blaze to order 7 leaves no hero of order 0, hence the null era below. Era 0 of
    // timeline 0, refused earlier in this test, then counts as open.
    blaze->SetOrderIndex(7);
    EXPECT_EQ(Heroes()->GetSystemUnlockEra(), nullptr);
    At(0, 0);
    EXPECT_TRUE(Heroes()->IsHeroSystemUnlocked());
}

TEST_F(HeroManagerTest, HeroesUnlockInOrderForBothPricesAndTellTheirListenersOnce) {
    At(0, 1);
    engine::testing::LogCapture log;
    DB_Hero* blaze = Hero("Blaze");
    DB_Hero* frost = Hero("Frost");
    // These balances match Frost's two prices exactly, so the refusal below can only come from the
    // unlock order.
    Set(DB_Currency::E_Gold(), 5000);
    Set(DB_Currency::E_HeroUnlock(), 10);
    EXPECT_FALSE(Heroes()->TryUnlockHero(frost)) << "Blaze comes first";

    std::vector<std::string> events;
    Heroes()->ActionHeroUnlocked.Subscribe([&](DB_Hero* hero) { events.push_back("unlocked " + hero->name()); });
    Heroes()->ActionHeroProgressChanged.Subscribe([&](DB_Hero* hero) { events.push_back("progress " + hero->name()); });
    ASSERT_TRUE(Heroes()->TryUnlockHero(blaze));
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), 5000) << "the free hero costs nothing";
    EXPECT_FALSE(Heroes()->IsEquipped(blaze)) << "unlocking does not equip";

    // Gold still covers its price while HeroUnlock does not. The unchanged Gold shows that both
    // balances are checked before either is spent.
    Set(DB_Currency::E_HeroUnlock(), 9);
    EXPECT_FALSE(Heroes()->TryUnlockHero(frost)) << "one HeroUnlock short";
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), 5000) << "a refused unlock spends nothing";
    Set(DB_Currency::E_HeroUnlock(), 10);
    ASSERT_TRUE(Heroes()->TryUnlockHero(frost));
    EXPECT_EQ(Balance(DB_Currency::E_Gold()), 0);
    EXPECT_EQ(Balance(DB_Currency::E_HeroUnlock()), 0);
    EXPECT_FALSE(Heroes()->TryUnlockHero(frost)) << "never twice";
    // Frost is already owned, so this grant must add nothing to the event list compared below.
    Heroes()->GrantHero(frost);
    EXPECT_EQ(events,
              (std::vector<std::string>{"unlocked Blaze", "progress Blaze", "unlocked Frost", "progress Frost"}));
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("Hero unlocked: Frost") != std::string::npos;
    }));
}

// One mask and index, with the mask expected after setting that index and whether it was set
// before.
struct MaskCase {
    const char* mask;
    int index;
    const char* afterSet;
    bool hadIt;
};

// Setting index 5 in "01" pads the two characters with zeros up to length 5 and appends a '1',
// giving "010001". A character other than '1' counts as not set and is overwritten, as "x1"
// becoming "11" shows; the characters at other indices are kept.
TEST_F(HeroManagerTest, ThePermaMaskGrowsWithZerosAndNeverClears) {
    const MaskCase cases[] = {
        {"", 3, "0001", false},     {"10", 1, "11", false},    {"1", 0, "1", true},
        {"01", 5, "010001", false}, {"0110", 2, "0110", true}, {"x1", 0, "11", false},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask '" << c.mask << "' index " << c.index);
        EXPECT_EQ(HeroManager::MaskHas(c.mask, c.index), c.hadIt);
        EXPECT_EQ(HeroManager::MaskSet(c.mask, c.index), c.afterSet);
        // The string returned by MaskSet lives until the end of the full expression, so the view
        // MaskHas takes of it stays valid.
        EXPECT_TRUE(HeroManager::MaskHas(HeroManager::MaskSet(c.mask, c.index), c.index));
    }
    EXPECT_FALSE(HeroManager::MaskHas("111", -1));
    // A negative index changes nothing, and the mask comes back as it was.
    EXPECT_EQ(HeroManager::MaskSet("10", -1), "10");
}

TEST_F(HeroManagerTest, PermaSkillsUnlockIntoTheMaskAndCountOnlyWhileTheirHeroIsEquipped) {
    At(0, 1);
    DB_Hero* blaze = Hero("Blaze");
    DB_HeroPermaSkill* third = Perma("Blaze Perma 3");
    // The balance more than covers the skill, so the first refusal is due to the locked hero
    // alone.
    Set(DB_Currency::E_HeroUpgrade(), 100);
    EXPECT_FALSE(Heroes()->TryUnlockPermaSkill(third)) << "the hero is still locked";
    ASSERT_TRUE(Heroes()->TryUnlockHero(blaze));
    // Perma skills need no order: the third is bought first, for 80 of the 100, and sets only the
    // last character of "001".
    ASSERT_TRUE(Heroes()->TryUnlockPermaSkill(third));
    EXPECT_EQ(Heroes()->GetProgress(blaze)->PermaSkillMask(), "001");
    EXPECT_EQ(Balance(DB_Currency::E_HeroUpgrade()), 20);
    EXPECT_FALSE(Heroes()->TryUnlockPermaSkill(third)) << "already unlocked";
    EXPECT_FALSE(Heroes()->TryUnlockPermaSkill(Perma("Blaze Perma 2"))) << "40 HeroUpgrade needed, 20 left";
    EXPECT_FALSE(Heroes()->IsPermaSkillUnlocked(Perma("Blaze Perma 1")));

    std::vector<DB_HeroPermaSkill*> active;
    EXPECT_TRUE(Heroes()->GetActivePermaSkills(active).empty()) << "not equipped";
    ASSERT_TRUE(Heroes()->TryEquip(blaze, 0));
    // The vector from the earlier call is passed again and must hold exactly the one unlocked
    // skill.
    EXPECT_EQ(Heroes()->GetActivePermaSkills(active), std::vector<DB_HeroPermaSkill*>{third});
}

TEST_F(HeroManagerTest, ThePremiumSlotHoldsASecondHeroOnlyWhileItIsUnlocked) {
    DB_Hero* blaze = EquippedBlaze();
    DB_Hero* frost = Hero("Frost");
    Heroes()->GrantHero(frost);
    EXPECT_FALSE(Heroes()->TryEquip(frost, 1)) << "premium slot locked";
    // Counting starts after Blaze was equipped, so the fixture's own notifications are not
    // included.
    int loadouts = 0;
    Heroes()->ActionLoadoutChanged.Subscribe([&] { ++loadouts; });
    Heroes()->SetIsPremiumSlotUnlocked(true);
    // Blaze holds slot 0, which makes the newly opened slot 1 the free one.
    ASSERT_TRUE(Heroes()->TryEquipToFreeSlot(frost));
    EXPECT_EQ(Heroes()->GetEquippedHero(1), frost);
    EXPECT_TRUE(Heroes()->TryEquip(frost, 1)) << "already there";
    EXPECT_EQ(loadouts, 2) << "the flag and the equip; the repeat is silent";

    Heroes()->SetIsPremiumSlotUnlocked(false);
    EXPECT_EQ(loadouts, 4) << "the unequip of slot 1 and the flag";
    EXPECT_FALSE(Heroes()->IsEquipped(frost));
    EXPECT_EQ(Heroes()->GetEquippedHero(0), blaze);
    ASSERT_TRUE(Heroes()->TryEquipToFreeSlot(frost)) << "without the premium slot Frost replaces Blaze";
    EXPECT_EQ(Heroes()->GetEquippedHero(0), frost);
    EXPECT_FALSE(Heroes()->IsEquipped(blaze));
}

// The craft-count reduction of the equipped heroes' nodes, rounded to the nearest whole number
// with halves to the even neighbour.
TEST_F(HeroManagerTest, TheCraftCountReductionRoundsHalvesToEven) {
    DB_Hero* blaze = EquippedBlaze();
    // Exactly the price of the first node.
    Set(DB_Currency::E_HeroUpgrade(), 3);
    ASSERT_TRUE(Heroes()->TryPurchaseNextNode(blaze));
    DB_HeroUpgradeNode* node = nullptr;
    DB_HeroUpgradeNode::ForEachEntity([&](DB_HeroUpgradeNode* n) {
        // Node order starts at 1, so this is the node just bought and the only one adding to the
        // equipped bonus.
        if (n->Hero() == blaze && n->OrderIndex() == 1) node = n;
    });
    ASSERT_NE(node, nullptr);
    node->SetEffectType(Effect::CraftCountReduction);
    // The halves are exact in float, so they are true ties: 2.5 goes down to 2 and 3.5 up to 4.
    // Rounding halves upwards would give 3 for 2.5 and 1 for 0.5.
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {0.5f, 0}, {1.5f, 2}, {0.f, 0}};
    for (const auto& [bonus, reduction] : cases) {
        node->SetValue(bonus);
        // The value was changed directly on the node, which the manager does not notice. Saving
        // makes it sum the bonuses again; without this call the previous case's result could be
        // read.
        Heroes()->Save();
        EXPECT_EQ(Heroes()->GetCraftCountReduction(), reduction) << bonus;
    }
}

TEST_F(HeroManagerTest, NodesAreBoughtInOrderAndTheirBonusesFollowTheLoadout) {
    DB_Hero* blaze = EquippedBlaze();
    // The sum, 28, is the exact price of the first four nodes, so the fifth must fail for lack of
    // balance.
    Set(DB_Currency::E_HeroUpgrade(), 3 + 5 + 8 + 12);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Heroes()->TryPurchaseNextNode(blaze)) << "node " << i + 1;
    EXPECT_FALSE(Heroes()->TryPurchaseNextNode(blaze)) << "node 5 costs 18, nothing left";
    EXPECT_EQ(Heroes()->GetProgress(blaze)->CompletedNodeCount(), 4);
    EXPECT_EQ(Heroes()->GetHeroLevel(blaze), 3);
    // Two of the four nodes add Damage, 5 and 8, and the other two add FireRate and CritDamage.
    EXPECT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::Damage), 5.f + 8.f);
    EXPECT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::FireRate), 5.f);
    EXPECT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::CritDamage), 10.f);
    // Effect numbers just below and just above the four cached ones read as 0 instead of indexing
    // outside the array.
    EXPECT_EQ(Heroes()->GetEquippedNodeBonus(-1), 0.f);
    EXPECT_EQ(Heroes()->GetEquippedNodeBonus(4), 0.f);
    Heroes()->UnequipSlot(0);
    EXPECT_EQ(Heroes()->GetEquippedNodeBonus(Effect::Damage), 0.f) << "only equipped heroes count";
}

// The cloud copy carries the player's hero rows of another device: the bonuses the weapons read
// must be those of the copy, not those cached before it.
TEST_F(HeroManagerTest, TheNodeBonusesAreThoseOfTheCloudCopyOnceItIsApplied) {
    DB_Hero* blaze = EquippedBlaze();
    Set(DB_Currency::E_HeroUpgrade(), 100);
    ASSERT_TRUE(Heroes()->TryPurchaseNextNode(blaze));
    // The bytes are taken before the next three purchases, so the copy and the local rows differ.
    const std::string copy = PlayerDataSo::GetSaveBytes();  // node 1 only: Damage 5
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Heroes()->TryPurchaseNextNode(blaze));
    // This read also fills the bonus cache with 13. Without it the cache could still be empty when
    // the copy arrives, and the check for 5 would pass even if nothing were invalidated.
    ASSERT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::Damage), 13.f);

    sdk::CloudSave::SetFolder((h.dataFolder() / "cloud-side").string());
    // The cloud entry holds the save bytes as Base64 text, so the copy is encoded the same way
    // before the download.
    sdk::CloudSave::SetString("SaveBlob", Vexa::Game::Managers::CloudSaveCodec::EncodeBase64(copy));
    auto* cloud = engine::GameObject::Create("CloudSaveManager")->AddComponent<CloudSaveManager>();
    cloud->ForceDownload();

    // One completed node proves that the rows were replaced, so a wrong bonus below would point to
    // the cache and not to the download.
    ASSERT_EQ(Heroes()->GetProgress(blaze)->CompletedNodeCount(), 1);
    EXPECT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::Damage), 5.f);
    // CritDamage came from a node bought after the copy was taken, so it must vanish completely.
    EXPECT_FLOAT_EQ(Heroes()->GetEquippedNodeBonus(Effect::CritDamage), 0.f);
}

}  // namespace
