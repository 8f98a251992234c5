// The shipped skill, hero, blessing, prestige and pet content holds together as the game reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/skills/DB_BlessingLevelTable.h"
#include "data/skills/DB_Blessings.h"
#include "data/skills/DB_BlessingsCardSettings.h"
#include "data/skills/DB_BlessingsSettings.h"
#include "data/skills/DB_CostTable.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_HeroPermaSkill.h"
#include "data/skills/DB_HeroUpgradeNode.h"
#include "data/skills/DB_PetSettings.h"
#include "data/skills/DB_PrestigeConfig.h"
#include "data/skills/DB_PrestigeTier.h"
#include "data/skills/DB_SkillDamageConfig.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/skills/DB_StatPrestige.h"
#include "data/skills/SkillDamageConfigResolver.h"
#include "data/skills/SkillDamageRules.h"
#include "data/weapons/DB_StatParameters.h"
#include "game/testing/ShippedDatabase.h"
#include "game/testing/RowChecks.h"

namespace Vexa::Data {
namespace {

// The loading test reports problems for these files alone, so a fault in another table's content
// does not fail it here.
const std::set<std::string> kSkillFiles = {"SkillRarity.json",
                                           "SkillsPassive.json",
                                           "SkillsActive.json",
                                           "SkillDamageConfig.json",
                                           "Hero.json",
                                           "HeroUpgradeNode.json",
                                           "HeroPermaSkill.json",
                                           "Blessings.json",
                                           "BlessingLevelTable.json",
                                           "BlessingsSettings.json",
                                           "BlessingsCardSettings.json",
                                           "StatPrestige.json",
                                           "CostTable.json",
                                           "PrestigeTier.json",
                                           "PrestigeConfig.json",
                                           "PetSettings.json"};

TEST(SkillsContent, LoadsWithoutProblems) {
    Testing::ShippedDatabase shipped;
    // Each problem becomes its own failure, so one run lists them all instead of stopping at the
    // first.
    for (const auto& p : shipped.ProblemsIn(kSkillFiles)) ADD_FAILURE() << p;
}

TEST(SkillsContent, FiveRaritiesInOrderWithRisingThresholds) {
    Testing::ShippedDatabase shipped;
    const char* names[] = {"Base", "Common", "Rare", "Epic", "Legendary"};
    // Stops the test on a wrong count, because the loop below reads rows 0 to 4 by index and uses
    // them without a null check.
    ASSERT_EQ(DB_SkillRarity::CountEntities(), 5);
    for (int i = 0; i < 5; ++i) {
        DB_SkillRarity* rarity = DB_SkillRarity::GetEntity(i);
        EXPECT_EQ(rarity->name(), names[i]);
        // Index and name must lead to the same row object, so a second row with a repeated name
        // cannot hide behind a correct count.
        EXPECT_EQ(DB_SkillRarity::GetEntity(names[i]), rarity);
        // The first rarity has no row before it to compare with.
        if (i == 0) continue;
        DB_SkillRarity* before = DB_SkillRarity::GetEntity(i - 1);
        // The rise must be strict: two rarities with equal thresholds would fail here.
        EXPECT_GT(rarity->XPThreshold(), before->XPThreshold()) << names[i];
        EXPECT_GT(rarity->ConstantXPThreshold(), before->ConstantXPThreshold()) << names[i];
    }
}

// Each active skill's name carries a kind keyword (the first match decides, blanks removed,
// lower case); an add-weapon skill without its own count needs a rarity that gives one.
TEST(SkillsContent, EveryActiveSkillNameGivesAKind) {
    Testing::ShippedDatabase shipped;
    // Each inner list is one kind, and its index is the kind's number. Order matters, since the
    // search stops at the first kind that matches: a name holding both "addweapon" and "unlock"
    // counts as the former. Words must be written lower case without blanks, because they are
    // searched for in the normalised name.
    const std::vector<std::vector<std::string>> keywords = {{"burnshot"},
                                                            {"freezeshot"},
                                                            {"toxicshot"},
                                                            {"tripleshot"},
                                                            {"doubleshot"},
                                                            {"bounceshot"},
                                                            {"multishot"},
                                                            {"piercingshot"},
                                                            {"explosiveshot"},
                                                            {"electricshot"},
                                                            {"meteorshower"},
                                                            {"addweapon"},
                                                            {"addtroop", "addsoldiers"},
                                                            {"cashdonation", "cashhonour", "collecttaxes"},
                                                            {"gemgifts", "getgems", "getdiamonds"},
                                                            {"clonetroops", "doublesoldiers"},
                                                            {"fireratepertroop"},
                                                            {"damagepertroop"},
                                                            {"addbullet", "addorb", "doubleorb"},
                                                            {"craft8", "craftburst"},
                                                            {"craftertroops"},
                                                            {"unlocktimeline", "unlock"}};
    // Collects kind indices over all rows, so that several skills of the same kind count once in
    // the final check.
    std::set<size_t> kindsSeen;
    ASSERT_GT(DB_SkillsActive::CountEntities(), 0);
    // An ASSERT inside this lambda ends the visit to the current row only; the lambda returns
    // nothing, and the following rows are still checked.
    Testing::ForEveryRow<DB_SkillsActive>([&](DB_SkillsActive* skill) {
        SCOPED_TRACE(skill->name());
        ASSERT_NE(skill->Rarity(), nullptr);
        const std::string key = SkillDamageRules::NormalizeKey(skill->name());
        // The list's size stands for "no kind yet". It also keeps the outer loop running, so as
        // soon as a kind is found no later one is tried.
        size_t kind = keywords.size();
        for (size_t k = 0; k < keywords.size() && kind == keywords.size(); ++k)
            for (const auto& word : keywords[k])
                if (key.find(word) != std::string::npos) kind = k;
        ASSERT_LT(kind, keywords.size()) << "no kind keyword in the name";
        kindsSeen.insert(kind);
        // A value above zero is the weapon count itself. At zero or below, the count has to come
        // from the rarity, and only the three named here are accepted, so a Base or Legendary
        // skill must carry its own value. The check relies on "addweapon" staying the first word
        // of its kind.
        if (keywords[kind][0] == "addweapon" && skill->Value() <= 0) {
            const std::string rarity = skill->Rarity()->name();
            EXPECT_TRUE(rarity == "Common" || rarity == "Rare" || rarity == "Epic");
        }
    });
    EXPECT_GE(kindsSeen.size(), 20u);  // every kind with an effect is offered
}

TEST(SkillsContent, PassiveSkillsRaiseAcceptedKindsAndHeroSkillsCarryTheirHerosName) {
    Testing::ShippedDatabase shipped;
    // Names are compared exactly, including case. A passive skill whose stat is outside this set
    // fails even if the stat itself exists.
    const std::set<std::string> accepted = {"FireRate",       "Damage",          "Income",           "CriticalChance",
                                            "CriticalDamage", "MultiShotChance", "PierceShotChance", "GameSpeed"};
    Testing::ForEveryRow<DB_SkillsPassive>([&](DB_SkillsPassive* skill) {
        SCOPED_TRACE(skill->name());
        ASSERT_NE(skill->Stat(), nullptr);
        EXPECT_EQ(accepted.count(skill->Stat()->name()), 1u);
        EXPECT_NE(skill->Rarity(), nullptr);
        EXPECT_GT(skill->Value(), 0.0f);
        if (skill->HeroOwner() != nullptr) {
            // rfind with start 0 can only match at the beginning, so this is a prefix test: the
            // skill's name must start with the hero's display name key, not merely contain it.
            EXPECT_EQ(skill->name().rfind(skill->HeroOwner()->DisplayNameKey(), 0), 0u);
        }
    });
    Testing::ForEveryRow<DB_SkillsActive>([&](DB_SkillsActive* skill) {
        // Skills without an owner are general ones here and may have any name.
        if (skill->HeroOwner() != nullptr) {
            EXPECT_EQ(skill->name().rfind(skill->HeroOwner()->DisplayNameKey(), 0), 0u) << skill->name();
        }
    });
}

TEST(SkillsContent, EveryShotKeyFindsItsDamageRow) {
    Testing::ShippedDatabase shipped;
    // Starts with no stored answers, so each key below is searched for in the tables just loaded.
    SkillDamageConfigResolver resolver;
    for (const char* key : {"BurnShot", "FreezeShot", "ToxicShot", "ExplosiveShot", "ElectricShot"}) {
        SCOPED_TRACE(key);
        DB_SkillDamageConfig* row = resolver.Resolve(key);
        ASSERT_NE(row, nullptr);
        // The resolver would also accept a looser match; the shipped rows must carry the key
        // itself as their name.
        EXPECT_EQ(row->name(), key);
        ASSERT_NE(row->Skill(), nullptr);
        // Both sides are normalised, so a skill called "Freeze Shot" fits the key "FreezeShot".
        // This keeps a row from being linked to the wrong shot's skill.
        EXPECT_NE(SkillDamageRules::NormalizeKey(row->Skill()->name()).find(SkillDamageRules::NormalizeKey(key)),
                  std::string::npos);
        // Zero ticks would mean no damage over time, which is what a duration or tick length of
        // zero or less gives.
        EXPECT_GT(SkillDamageRules::TickCount(*row), 0);
    }
    // The pointer can be used directly, because the loop above has already ended the test if
    // either key found no row.
    EXPECT_GT(resolver.Resolve("ExplosiveShot")->AOERadius(), 0.0f);
    EXPECT_GT(resolver.Resolve("ElectricShot")->AOERadius(), 0.0f);
}

TEST(SkillsContent, HeroesNodesAndPermanentSkillsAreNumberedFromTheStart) {
    Testing::ShippedDatabase shipped;
    const int heroes = DB_Hero::CountEntities();
    ASSERT_GE(heroes, 2);
    for (int order = 0; order < heroes; ++order) {
        // Searching for each number from 0 to the count minus one proves the numbering has no gap
        // and no repeat: with three heroes numbered 0, 1, 1, the search for 2 fails.
        DB_Hero* hero = DB_Hero::FindEntity([&](DB_Hero* h) { return h->OrderIndex() == order; });
        ASSERT_NE(hero, nullptr) << "no hero " << order;
        SCOPED_TRACE(hero->name());
        if (order == 0) {
            EXPECT_NE(hero->UnlockEra(), nullptr);  // gates the hero feature
        }
        // A free hero may have any gold cost; one that is not free needs a cost above zero.
        if (!hero->IsFree()) {
            EXPECT_GT(hero->UnlockGoldCost(), 0);
        }
        std::vector<int> nodeOrder;
        // A hero without related nodes may give no list at all. The empty default turns that into
        // a plain failure at the check after the sort.
        for (DB_HeroUpgradeNode* node :
             hero->RelatedHeroUpgradeNodeListUsingHeroRelation().value_or(std::vector<DB_HeroUpgradeNode*>{}))
            nodeOrder.push_back(node->OrderIndex());
        // The relation's own order is not under test, so the numbers are sorted before they are
        // compared.
        std::sort(nodeOrder.begin(), nodeOrder.end());
        ASSERT_FALSE(nodeOrder.empty());
        // Nodes count from 1, unlike heroes, which count from 0. Sorted numbers 1, 2, 2 fail at i
        // = 2, where 3 is expected, so gaps and repeats both show.
        for (size_t i = 0; i < nodeOrder.size(); ++i) EXPECT_EQ(nodeOrder[i], static_cast<int>(i) + 1);
        const auto perma =
            hero->RelatedHeroPermaSkillListUsingHeroRelation().value_or(std::vector<DB_HeroPermaSkill*>{});
        // Every hero needs at least one permanent skill, or the loop below would pass without
        // checking anything.
        ASSERT_FALSE(perma.empty());
        for (DB_HeroPermaSkill* skill : perma) {
            EXPECT_NE(skill->Stat(), nullptr) << skill->name();
            EXPECT_GT(skill->Value(), 0.0f) << skill->name();
        }
    }
}

TEST(SkillsContent, PrestigeStatsTiersAndSettings) {
    Testing::ShippedDatabase shipped;
    // These rows are reached through fixed accessors, so each one is checked for null before use
    // in case the content no longer has it.
    const std::vector<DB_StatPrestige*> stats = {DB_StatPrestige::E_Damage(),
                                                 DB_StatPrestige::E_CritDamage(),
                                                 DB_StatPrestige::E_WeakenedObstacles(),
                                                 DB_StatPrestige::E_DiamondOreCapacity(),
                                                 DB_StatPrestige::E_MoneyStackCapacity(),
                                                 DB_StatPrestige::E_DiamondBreakReward(),
                                                 DB_StatPrestige::E_MoneyBreakReward(),
                                                 DB_StatPrestige::E_2xDiamondChance(),
                                                 DB_StatPrestige::E_x2MoneyChance()};
    // Starts at 0, so tier 0 must exist even if no stat requires a higher one.
    int highestTier = 0;
    for (DB_StatPrestige* stat : stats) {
        ASSERT_NE(stat, nullptr);
        SCOPED_TRACE(stat->name());
        const auto costs = stat->CostTable();
        ASSERT_GE(costs.size(), 2u);
        for (size_t i = 0; i < costs.size(); ++i) {
            // The list is not sorted first, unlike the hero nodes above: the rows must already
            // arrive as levels 1, 2, 3 and so on. A missing level would make the stat count as
            // maxed too early.
            EXPECT_EQ(costs[i]->Level(), static_cast<int>(i) + 1);
            EXPECT_NE(costs[i]->Currency(), nullptr);
        }
        highestTier = std::max(highestTier, stat->RequiredTier());
    }
    // The damage effects find their rows by kind.
    EXPECT_EQ(
        DB_StatPrestige::FindEntity([](DB_StatPrestige* s) { return s->Stat() == DB_StatParameters::E_Damage(); }),
        DB_StatPrestige::E_Damage());
    EXPECT_EQ(DB_StatPrestige::FindEntity(
                  [](DB_StatPrestige* s) { return s->Stat() == DB_StatParameters::E_CriticalDamage(); }),
              DB_StatPrestige::E_CritDamage());
    // Lower tiers are needed as well as the highest: if some stat requires tier 2, then tiers 0, 1
    // and 2 must all have a row.
    for (int tier = 0; tier <= highestTier; ++tier)
        EXPECT_NE(DB_PrestigeTier::FindEntity([&](DB_PrestigeTier* t) { return t->TierIndex() == tier; }), nullptr)
            << "tier " << tier;
    ASSERT_NE(DB_PrestigeConfig::E_Default(), nullptr);
    // An interval of zero or less would give no usable spacing between prestiges.
    EXPECT_GT(DB_PrestigeConfig::E_Default()->LevelIntervalForPrestige(), 0);
}

TEST(SkillsContent, BlessingsAndPets) {
    Testing::ShippedDatabase shipped;
    // Both settings tables are looked up by this row name, so renaming the row in the content
    // fails here.
    EXPECT_NE(DB_BlessingsSettings::GetEntity("Default"), nullptr);
    EXPECT_NE(DB_BlessingsCardSettings::GetEntity("Default"), nullptr);
    // The stats a blessing may raise; the names must match exactly.
    const std::set<std::string> boosted = {"Damage", "Income", "TroopCount"};
    ASSERT_GT(DB_Blessings::CountEntities(), 0);
    Testing::ForEveryRow<DB_Blessings>([&](DB_Blessings* blessing) {
        SCOPED_TRACE(blessing->name());
        ASSERT_NE(blessing->Stat(), nullptr);
        EXPECT_EQ(boosted.count(blessing->Stat()->name()), 1u);
        EXPECT_NE(blessing->PriceCurrency(), nullptr);
        const auto levels = blessing->BlessingLevelTable();
        ASSERT_FALSE(levels.empty());
        // Level rows must come in list order from 1 without gaps, as with the prestige costs.
        for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i]->Level(), static_cast<int>(i) + 1);
    });
    for (DB_PetSettings* pet : {DB_PetSettings::E_5DayPet(), DB_PetSettings::E_7DayPet()}) {
        ASSERT_NE(pet, nullptr);
        EXPECT_GT(pet->CooldownHour(), 0.0f);
        // Being active is player state that is saved, so shipped content has to start with it off.
        EXPECT_FALSE(pet->IsPetActive());
    }
}

}  // namespace
}  // namespace Vexa::Data
