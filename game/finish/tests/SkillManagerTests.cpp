/*
 * Tests how the skill manager turns experience, passive skills and active skills into the state of
 * a run, against an in-memory set of tables. The fixture fills those tables with events, stats,
 * settings and rarities, and each test adds the skill rows it needs. Results are read back from
 * the rows of in-level stats, from the manager's counters, from raised events and from the log.
 * Clearing the skills, directly or through the level start event, must undo what a run has
 * gathered. The last test covers the card that displays a skill and flies into a slot.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/core/DB_Currency.h"
#include "data/core/DB_CurrencyBalance.h"
#include "data/core/CoreCalculators.h"
#include "data/core/DB_EventBus.h"
#include "data/core/DB_GameSettings.h"
#include "data/skills/DB_Hero.h"
#include "data/skills/DB_SkillRarity.h"
#include "data/skills/DB_SkillsActive.h"
#include "data/skills/DB_SkillsPassive.h"
#include "data/weapons/DB_StatParameters.h"
#include "data/weapons/DB_StatsPlayerInLevel.h"
#include "game/finish/SkillCard.h"
#include "game/finish/SkillManager.h"
#include "game/boot/WalletManager.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/engine/Transform.h"
#include "game/runner/GameSpeedBonusModel.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/Database.h"
#include "platform/tabledb/Table.h"

using Vexa::Game::Managers::SkillManager;

namespace {

// Builds the tables first and the managers on top of them. Rows are made through static calls that
// take no database, so they all depend on the current database being set.
class SkillFixture : public ::testing::Test {
protected:
    SkillFixture() {
        engine::Application::SetIsPlaying(true);
        // The tables have to be registered on this database before it becomes current and rows are
        // added.
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        Vexa::Core::Data::RegisterCoreCalculators();
        for (const char* key :
             {"OnLevelStart", "OnLevelFinish", "OnPlayerFireRateUpdate", "OnPlayerCriticalMultiplierUpdate"}) {
            // Event rows are looked up by name later, as with OnPlayerCriticalMultiplierUpdate, so
            // they must exist before anything listens to them or triggers them.
            tabledb::Table* bus = DB_EventBus::MetaDefault();
            bus->CreateRow({}, nullptr, [bus, key](tabledb::Row* r) {
                bus->NameField()->SetValueRaw(*r, tabledb::Value{std::string(key)});
            });
        }
        engine::GameObject::Create("EventManager")->AddComponent<Vexa::Core::Managers::EventManager>();
        for (const char* stat : {"FireRate", "Damage", "CriticalDamage", "PierceShotChance", "GameSpeed", "TroopCount"})
            DB_StatParameters::NewEntity([&](DB_StatParameters* r) { r->Setname(stat); });
        settings = DB_GameSettings::NewEntity([](DB_GameSettings* r) { r->Setname("Default"); });
        // These are running totals, not the cost of each step: going from Common to Rare takes 60
        // - 30 = 30. The constant set is made twice as large, so a test can tell which set was
        // read.
        const int thresholds[] = {10, 30, 60, 100, 150};
        for (int i = 0; i < 5; ++i)
            DB_SkillRarity::NewEntity([&](DB_SkillRarity* r) {
                r->Setname(Names[i]);
                r->SetXPThreshold(thresholds[i]);
                r->SetConstantXPThreshold(thresholds[i] * 2);
            });
        // Created last, when the event manager, stats, settings and rarities are already in place.
        skills = engine::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    }
    ~SkillFixture() override {
        engine::Application::SetIsPlaying(false);
        // Unset here because db is destroyed right after this body, which would leave the current
        // database pointing at a dead object.
        tabledb::Database::SetCurrent(nullptr);
    }

    static DB_StatParameters* Stat(const std::string& name) { return DB_StatParameters::GetEntity(name); }
    static DB_SkillRarity* Rarity(const std::string& name) { return DB_SkillRarity::GetEntity(name); }
    // Returns -1 when the stat has no row, which keeps "never written" apart from a row that was
    // reset to 0.
    static float InLevel(const std::string& stat) {
        DB_StatsPlayerInLevel* row =
            DB_StatsPlayerInLevel::FindEntity([&](DB_StatsPlayerInLevel* r) { return r->Stat() == Stat(stat); });
        return row ? row->Value() : -1.f;
    }
    // Adds a new row on each call, even for a repeated name. Keep the returned pointer to apply or
    // remove the same skill again.
    static DB_SkillsPassive* Passive(const std::string& name, const std::string& stat, float value,
                                     eSkillValueEffectType type, const std::string& rarity = "Rare") {
        return DB_SkillsPassive::NewEntity([&](DB_SkillsPassive* r) {
            r->Setname(name);
            r->SetStat(Stat(stat));
            r->SetValue(value);
            r->SetEffectType(type);
            r->SetRarity(Rarity(rarity));
        });
    }
    // A value of 0 stands for "not set in the table"; some skills then fall back to an amount of
    // their own, as Add Bullet and Add Weapon do below.
    static DB_SkillsActive* Active(const std::string& name, int value = 0, const std::string& rarity = "Rare") {
        return DB_SkillsActive::NewEntity([&](DB_SkillsActive* r) {
            r->Setname(name);
            r->SetValue(value);
            r->SetRarity(Rarity(rarity));
        });
    }
    static std::vector<std::string> NamesOf(const std::vector<DB_ViewSkills*>& list) {
        std::vector<std::string> names;
        for (DB_ViewSkills* s : list) names.push_back(s->name());
        return names;
    }

    // The order must match the thresholds in the constructor and the index used by
    // GetRarityByIndex, where 4 is Legendary.
    static constexpr const char* Names[5] = {"Base", "Common", "Rare", "Epic", "Legendary"};
    engine::testing::Harness h;
    // Declared after the harness, so it is destroyed before it.
    tabledb::Database db;
    DB_GameSettings* settings = nullptr;
    SkillManager* skills = nullptr;
};

}  // namespace

// Follows experience from ignored input through the rail steps to a new cycle, then switches the
// threshold set.
TEST_F(SkillFixture, ExperienceAddsUpAndRailStepsAddOneRarityEach) {
    int raised = 0;
    skills->ActionCleaningZoneXPAdded.Subscribe([&](float, engine::Transform*, int) { ++raised; });
    // Zero and negative amounts neither change the total nor raise the event, so listeners need
    // not filter them.
    skills->AddCleaningZoneXP(0.f, nullptr, 5);
    skills->AddCleaningZoneXP(-3.f, nullptr, 5);
    EXPECT_EQ(raised, 0);
    EXPECT_FLOAT_EQ(skills->CurrentXP(), 0.f);

    // Steps 0 to 3 add 10, 20, 30 and 40, the gaps between the thresholds, which makes 100.
    for (int step = 0; step < 4; ++step) skills->AddRailSlideSegmentProgress(step);
    EXPECT_FLOAT_EQ(skills->CurrentXP(), 100.f);  // up to the Epic total
    // The fill is not a plain share of the experience: 100 of 150 would be about 0.67, while the
    // bar stands at 0.75.
    EXPECT_FLOAT_EQ(skills->ConvertXPToVisualFill(skills->CurrentXP()), 0.75f);
    EXPECT_EQ(raised, 4);

    skills->ResetCleaningZoneXPForNewCycle();
    EXPECT_FLOAT_EQ(skills->ConvertXPToVisualFill(skills->CurrentXP()), 0.f);

    // The setting takes effect on the next read, with no restart of the manager. The list has a
    // leading 0 before the five rarity totals, so it is one longer than the number of rarities.
    settings->SetCleaningAreaConstantThreshold(true);
    EXPECT_EQ(SkillManager::GetRarityXPThresholds(), (std::vector<float>{0.f, 20.f, 60.f, 120.f, 200.f, 300.f}));
    EXPECT_EQ(SkillManager::GetRarityByIndex(4), Rarity("Legendary"));
    EXPECT_EQ(SkillManager::GetRarityByIndex(5), nullptr);
}

// Checks how each effect type lands in the in-level row, which skills are refused, and that the
// clear sets the rows back.
TEST_F(SkillFixture, PassiveSkillsWriteTheRunStatsAndTheClearTakesThemBack) {
    float modifier = 0.f;
    // Kept in a variable because the same listener is handed to StopListening at the end. The
    // payload must hold a float under "modifier": a missing key or another type would throw.
    Vexa::Core::EventListener listener = [&](const Vexa::Core::EventPayload* p) {
        modifier = std::any_cast<float>(p->at("modifier"));
    };
    Vexa::Core::Managers::EventManager::StartListening(
        DB_EventBus::GetEntity(std::string("OnPlayerCriticalMultiplierUpdate")), listener);

    skills->ApplyPassiveSkill(Passive("Crit", "CriticalDamage", 1.5f, eSkillValueEffectType::Multiply));
    // A multiplier is stored as a percentage gain: (1.5 - 1) * 100 = 50. The event carries that
    // same converted number.
    EXPECT_FLOAT_EQ(InLevel("CriticalDamage"), 50.f);
    EXPECT_FLOAT_EQ(modifier, 50.f);

    DB_SkillsPassive* rate = Passive("Rate", "FireRate", 10.f, eSkillValueEffectType::Percent);
    skills->ApplyPassiveSkill(rate);
    // Applying the same row twice stacks, 10 + 10 = 20, and one removal takes back one application
    // only.
    skills->ApplyPassiveSkill(rate);
    EXPECT_FLOAT_EQ(InLevel("FireRate"), 20.f);
    EXPECT_FLOAT_EQ(skills->PassiveModifier(Stat("FireRate")), 20.f);
    skills->RemovePassiveSkill(rate);
    EXPECT_FLOAT_EQ(InLevel("FireRate"), 10.f);

    engine::testing::LogCapture log;
    skills->ApplyPassiveSkill(Passive("Troops", "TroopCount", 2.f, eSkillValueEffectType::Plus));
    EXPECT_TRUE(log.Contains("[SkillManager] Skill stat TroopCount is not yet supported."));
    EXPECT_FLOAT_EQ(InLevel("TroopCount"), -1.f);  // no row made for it
    DB_SkillsPassive* statless = Passive("Statless", "FireRate", 7.f, eSkillValueEffectType::Plus);
    // The stat is taken away after creation. Had the skill still counted for FireRate, the row
    // would read 17 and not 10.
    statless->SetStat(nullptr);
    skills->ApplyPassiveSkill(statless);
    EXPECT_TRUE(log.Contains("[SkillManager] Skill Statless names no stat; it changes nothing."));
    EXPECT_FLOAT_EQ(InLevel("FireRate"), 10.f);

    skills->ApplyPassiveSkill(Passive("Speed", "GameSpeed", 1.2f, eSkillValueEffectType::Multiply));
    EXPECT_TRUE(SkillManager::HasPassiveGameSpeedSkill());
    // The runner-boost step starts at x2 and blends the whole bonus in; at x1 none of it.
    EXPECT_FLOAT_EQ(SkillManager::GetPassiveGameSpeedBlendMultiplier(), 1.2f);
    // Only the boost step changes here, not the skill, so the multiplier has to be worked out from
    // the current step on each call.
    Vexa::Game::Managers::GameSpeedBonusModel::SetRunnerBoostStep(Vexa::Game::Managers::eVIPRunnerBoostStep::X1);
    EXPECT_FLOAT_EQ(SkillManager::GetPassiveGameSpeedBlendMultiplier(), 1.f);

    skills->ClearAllSkills();
    // The rows remain and hold 0; a deleted row would make InLevel return -1.
    for (const char* stat : {"CriticalDamage", "FireRate", "GameSpeed"}) EXPECT_FLOAT_EQ(InLevel(stat), 0.f) << stat;
    EXPECT_FALSE(SkillManager::HasPassiveGameSpeedSkill());
    // The listener writes to a local variable by reference, so it must be gone before the test
    // returns.
    Vexa::Core::Managers::EventManager::StopListening(
        DB_EventBus::GetEntity(std::string("OnPlayerCriticalMultiplierUpdate")), listener);
}

// Separates three stages: which skills are in the pool, which of them the run still allows, and
// what a draw really grants.
TEST_F(SkillFixture, PoolHoldsUnlockedSkillsOfTheRarityAndTheFiltersApplyTheRunsRules) {
    Passive("Rare Damage", "Damage", 5.f, eSkillValueEffectType::Percent);
    Passive("Epic Damage", "Damage", 9.f, eSkillValueEffectType::Percent, "Epic");
    DB_SkillsActive* doubleShot = Active("Double Shot");
    Active("Triple Shot");
    Active("Add Troop");
    DB_Hero* hero = DB_Hero::NewEntity([](DB_Hero* r) { r->Setname("Hero"); });
    Active("Burn Shot")->SetHeroOwner(hero);  // its hero is not equipped

    std::vector<DB_ViewSkills*> pool = SkillManager::GetSkillsByRarity(Rarity("Rare"));
    // Epic Damage is left out by its rarity and Burn Shot by its hero. Passive skills come before
    // active ones, so the expected order matters.
    EXPECT_EQ(NamesOf(pool), (std::vector<std::string>{"Rare Damage", "Double Shot", "Triple Shot", "Add Troop"}));

    skills->TestGrantShot("doubleshot", "DoubleShot");
    ASSERT_EQ(skills->AcquiredSkillsCount(), 1);
    EXPECT_EQ(skills->AcquiredSkills()[0], doubleShot);
    const std::vector<DB_ViewSkills*> filtered =
        skills->FilterOutMutualExclusionSkills(skills->FilterOutClaimedUniqueSkills(pool));
    // Double Shot is dropped because it is already held, and Triple Shot because it cannot be
    // combined with it.
    EXPECT_EQ(NamesOf(filtered), (std::vector<std::string>{"Rare Damage", "Add Troop"}));

    engine::testing::LogCapture log;
    for (int i = 0; i < 6; ++i) skills->GrantRandomSkill(Rarity("Rare"));  // Add Troop may come again
    // One granted shot plus six draws makes 7. Only two skills are left to draw from, so the list
    // must hold repeats, and the check below holds whatever the random order was.
    EXPECT_EQ(skills->AcquiredSkillsCount(), 7);
    for (DB_ViewSkills* s : skills->AcquiredSkills()) EXPECT_NE(s->name(), "Triple Shot");
    // No row has this rarity, so the draw ends with a log line and grants nothing.
    skills->GrantRandomSkill(Rarity("Legendary"));
    EXPECT_TRUE(log.Contains("No unlocked skills found for rarity: Legendary"));
}

TEST_F(SkillFixture, ActiveSkillsRaiseTheRunCountersUntilTheClear) {
    skills->ApplyActiveSkill(Active("Add Bullet", 0));
    skills->ApplyActiveSkill(Active("Add Orb", 2));
    // Add Bullet has no value and counts as 1, Add Orb adds its 2, and both go into the same
    // counter.
    EXPECT_EQ(SkillManager::ExtraBulletsPerShot(), 3);
    DB_SkillsActive* meteor = Active("Meteor Shower", 30);
    EXPECT_TRUE(SkillManager::IsMeteorShowerSkill(meteor));
    DB_SkillsActive* held = nullptr;
    // The row exists and is recognised, but it was never granted, so the lookup must fail: being
    // in the table is not the same as being held.
    EXPECT_FALSE(skills->TryGetAcquiredMeteorShowerSkill(held));

    engine::testing::LogCapture log;
    skills->ApplyActiveSkill(Active("Mystery"));
    EXPECT_TRUE(log.Contains("[SkillManager] Unknown skill type for: Mystery"));
    // With a value of 0 the amount comes from the rarity, and Legendary has none, so the skill is
    // reported.
    skills->ApplyActiveSkill(Active("Add Weapon", 0, "Legendary"));
    EXPECT_TRUE(log.Contains("Add Weapon: set Value in DB or use Common/Rare/Epic rarity. Unsupported: Legendary"));

    skills->ClearAllSkills();
    EXPECT_EQ(SkillManager::ExtraBulletsPerShot(), 0);
}

// A currency card drawn without its currency's wallet row is kept and logged as unpaid instead of
// throwing out of the draw; with the row it pays. Walked for every currency a card grants.
TEST_F(SkillFixture, ACurrencyCardWithoutItsWalletRowIsLoggedAndTheDrawGoesOn) {
    auto* wallet = engine::GameObject::Create("WalletManager")->AddComponent<Vexa::Game::Managers::WalletManager>();
    struct Case {
        const char* card;
        const char* currency;
    };
    for (const Case c : {Case{"Cash Donation", "Cash"}, Case{"Get Diamonds", "Diamond"}}) {
        SCOPED_TRACE(c.card);
        // The currency exists but has no balance row yet, which is the state the first draw is
        // meant to meet.
        DB_Currency* currency = DB_Currency::NewEntity([&](DB_Currency* r) { r->Setname(c.currency); });
        DB_SkillsActive* card = Active(c.card, 25, "Epic");
        engine::testing::LogCapture log;
        // This card is the only Epic skill at this point, which makes the random draw predictable.
        skills->GrantRandomSkill(Rarity("Epic"));
        EXPECT_TRUE(log.ErrorMentions(std::string("No wallet row for ") + c.currency));
        ASSERT_FALSE(skills->AcquiredSkills().empty());
        EXPECT_EQ(skills->AcquiredSkills().back(), card);

        DB_CurrencyBalance* row =
            DB_CurrencyBalance::NewEntity([&](DB_CurrencyBalance* r) { r->SetCurrency(currency); });
        skills->GrantRandomSkill(Rarity("Epic"));
        EXPECT_EQ(wallet->GetBalance(currency), row);
        // The first draw is not paid later: two draws of 25 leave 25, not 50.
        EXPECT_EQ(row->Amount(), 25);
        // Without a rarity the card leaves the Epic pool, so the next round can draw only its own
        // card.
        card->SetRarity(nullptr);
    }
}

// Checks that a running effect cannot be started again, that the cooldown outlasts it, and that a
// clear resets both.
TEST_F(SkillFixture, ExplosiveSlowMotionRunsOnceAndWaitsOutItsCooldown) {
    ASSERT_TRUE(skills->TryApplyExplosiveSlowMotion());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    EXPECT_FALSE(skills->TryApplyExplosiveSlowMotion());
    h.StepSeconds(2.1f);
    EXPECT_FALSE(skills->IsExplosiveSlowMotionActive());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(skills->TryApplyExplosiveSlowMotion());  // 20 s from the start
    // 2.1 + 19 = 21.1 seconds since the start, past the 20. Counted from the end of the effect, 19
    // would still be too short.
    h.StepSeconds(19.f);
    ASSERT_TRUE(skills->TryApplyExplosiveSlowMotion());
    skills->ClearAllSkills();  // a clear mid slow-motion restores the time scale
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    // The physics step is checked along with the time scale, since both have to be back at their
    // normal values.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
    // Succeeds at once, so the clear drops the cooldown as well as the effect.
    EXPECT_TRUE(skills->TryApplyExplosiveSlowMotion());
}

TEST_F(SkillFixture, LevelStartClearsTheRunsSkills) {
    skills->ApplyPassiveSkill(Passive("Rate", "FireRate", 10.f, eSkillValueEffectType::Percent));
    // The row has to exist before the grant, which looks the shot up in the table.
    Active("Double Shot");
    skills->TestGrantShot("doubleshot", "DoubleShot");
    ASSERT_EQ(skills->AcquiredSkillsCount(), 1);
    // Goes through the event and not through ClearAllSkills, so it also proves that the manager
    // listens for the level start.
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelStart());
    EXPECT_TRUE(skills->AcquiredSkills().empty());
    EXPECT_FLOAT_EQ(InLevel("FireRate"), 0.f);
}

// Covers the text for each kind of value, then the flight with missing and with valid transforms.
TEST_F(SkillFixture, SkillCardShowsTheValueLineAndFliesIntoItsSlot) {
    engine::GameObject* object = engine::GameObject::Create<engine::RectTransform>("Card");
    SkillCard* card = object->AddComponent<SkillCard>();
    card->txtValue =
        engine::GameObject::Create<engine::RectTransform>("Value", object->transform())->AddComponent<engine::Text>();
    // The value line depends on effect type and skill: a percentage, a factor, or the amount by
    // rarity when the table value is 0, as for Add Weapon at Epic.
    struct Case {
        DB_ViewSkills* skill;
        const char* line;  // nullptr: hidden
    } cases[] = {
        {Passive("P", "Damage", 15.f, eSkillValueEffectType::Percent), "+15%"},
        {Passive("M", "Damage", 1.5f, eSkillValueEffectType::Multiply), "x1.5"},
        {Active("Add Weapon", 0, "Epic"), "+15"},
        {Active("Add Troop", 0, "Epic"), nullptr},
    };
    for (const auto& c : cases) {
        card->Setup(c.skill);
        EXPECT_EQ(card->txtValue->gameObject()->activeSelf(), c.line != nullptr) << c.skill->name();
        // A hidden line has no expected text, and comparing a string with a null pointer would be
        // undefined.
        if (c.line) {
            EXPECT_EQ(card->txtValue->text(), c.line) << c.skill->name();
        }
    }

    engine::testing::LogCapture log;
    int landed = 0;
    // Without transforms there is no flight, yet the callback comes at once, so whoever waits for
    // the landing can go on.
    card->AnimateToContainer(nullptr, nullptr, nullptr, [&] { ++landed; });
    EXPECT_EQ(landed, 1);
    EXPECT_TRUE(log.Contains("[SkillCard] Cannot animate: required transforms are null."));

    // The cast is valid because the object was created with a RectTransform as its transform.
    auto* start =
        static_cast<engine::RectTransform*>(engine::GameObject::Create<engine::RectTransform>("Start")->transform());
    engine::Transform* slot = engine::GameObject::Create<engine::RectTransform>("Slot")->transform();
    slot->SetPosition(glm::vec3(100.f, 50.f, 0.f));
    engine::Transform* centre = engine::GameObject::Create<engine::RectTransform>("Centre")->transform();
    card->AnimateToContainer(start, slot, centre, [&] { ++landed; });
    // Checked before any time has passed: the card is enlarged as the flight begins and is back at
    // 1 on landing.
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.2f);
    h.StepSeconds(1.5f);
    EXPECT_EQ(landed, 2);
    // The card ends as a child of the slot, and having a child is what marks a slot as taken in
    // SkillCardContainer.
    EXPECT_EQ(object->transform()->parent(), slot);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1.f);
}
