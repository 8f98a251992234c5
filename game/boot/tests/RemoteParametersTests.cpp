/*
 * Checks how remote values reach the settings rows, mostly by writing remote-config.json, running
 * the start-up routine of a RemoteConfigSo on the fixture's host until it ends, and then comparing
 * rows and log lines. Other tests skip the fetch and hand JSON text straight to
 * RemoteParameters::ApplyOne. DebugFetch, the statics of RemoteParameters and the fetch settings
 * of the SDK outlive a single round. Tests that loop over cases therefore set up the state they
 * depend on before each start, clear the log just before the run, and switch DebugFetch off at the
 * end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/shop/DB_TestDevices.h"
#include "data/skills/DB_SkillDamageConfig.h"
#include "game/boot/RemoteConfigSo.h"
#include "game/boot/RemoteListParams.h"
#include "game/boot/RemoteParameters.h"
#include "game/boot/tests/RemoteFixture.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/RemoteConfig.h"

namespace {

using Vexa::Core::Data::Remote::RemoteParam;
using Vexa::Core::Data::Remote::RemoteParameters;
using Vexa::Core::Data::SO::RemoteConfigSo;

class RemoteParametersTest : public RemoteFixture {
protected:
    // Runs the start-up routine to its end; returns the real seconds it took.
    float RunStartup() {
        const float started = engine::Time::realtimeSinceStartup();
        engine::Coroutine c = host->StartCoroutine(asset.DOInitialization());
        // Gives up after 1800 steps. EXPECT lets the function go on and return the time even then,
        // which an ASSERT could not do in a function that returns a value.
        EXPECT_TRUE(h.StepUntil([&] { return !engine::RoutineScheduler::IsRunning(c); }, 60 * 30));
        return engine::Time::realtimeSinceStartup() - started;
    }
    // Every AdSettings field as one text, to see that nothing else moved.
    std::string AdRow() const {
        // AdFreeDays is not part of the text: the tests change that field and check it on its own,
        // while this text has to stay equal.
        return std::to_string(ads->Enabled()) + ads->name() + std::to_string(ads->InterstitialEnabled()) +
               std::to_string(ads->BannerEnabled()) + "|" + std::to_string(ads->InterstitialFirstCooldown()) + "|" +
               std::to_string(ads->InterstitialCooldown()) + "|" + std::to_string(ads->AdFreeLevels()) + "|" +
               std::to_string(ads->AdFreePlaytimeMinutes()) + "|" + std::to_string(ads->AutoBidSystem());
    }

    // Used by RunStartup. Tests that need a new asset for each case create a local one and start
    // its routine themselves.
    RemoteConfigSo asset;
};

TEST_F(RemoteParametersTest, OneChangedFieldChangesExactlyThatFieldAfterStartup) {
    // A group's value is itself JSON text inside a string, hence the escaped quotes. ConfigVer is
    // plain text and not a group.
    WriteDataFile("remote-config.json", R"({"AdSettings": "{\"AdFreeDays\": 3}", "ConfigVer": "v7"})");
    const std::string before = AdRow();
    const int unitsBefore = DB_AdUnits::CountEntities();
    RunStartup();
    EXPECT_EQ(ads->AdFreeDays(), 3);
    EXPECT_EQ(AdRow(), before);
    EXPECT_EQ(DB_AdUnits::CountEntities(), unitsBefore);
    EXPECT_EQ(game->RemoteConfigVersion(), "v7");
    // ConfigVer did change the version in the game row, yet it does not appear among the applied
    // keys; only the group does.
    EXPECT_EQ(RemoteParameters::AppliedKeys(), std::vector<std::string>{"AdSettings"});
    // GameSettings is absent from the file, which is a normal outcome: it is logged and the row
    // keeps its values.
    EXPECT_TRUE(LogHas("[RemoteParameters] [GameSettings] no remote value, keeping baked-in defaults"));
    EXPECT_TRUE(LogHas("Remote Config applied. LastFetchStatus=Success"));
}

// A group is applied as a whole or not at all when its text cannot be read, and one bad group must
// not stop the others.
TEST_F(RemoteParametersTest, MalformedGroupIsSkippedWithLogAndLaterGroupsStillApply) {
    struct Case {
        const char* name;
        const char* adSettings;  // the broken "AdSettings" value
    };
    // Enabled is true in the fixture, so the valid "Enabled": false beside a bad member would show
    // up in AdRow if the group were applied halfway. 4294967296 is 2 to the power of 32, which cut
    // down to 32 bits would pass unnoticed as 0.
    const Case cases[] = {
        {"not json", "{AdFreeDays: 3"},
        {"not an object", "[1, 2]"},
        {"wrong member type", R"({"AdFreeDays": "three", "Enabled": false})"},
        {"fraction for an int", R"({"Enabled": false, "AdFreeDays": 2.5})"},
        {"int out of range", R"({"Enabled": false, "AdFreeDays": 4294967296})"},
    };
    RemoteConfigSo::DebugFetch = true;  // every start fetches the file anew
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = AdRow();
        const int days = ads->AdFreeDays();
        // The broken text goes in as a string value, so dump() escapes it and the file as a whole
        // stays valid JSON. Only the inner text of AdSettings is bad, and RunnerSettings is there
        // to prove that the run went on.
        nlohmann::json file = {{"AdSettings", c.adSettings}, {"RunnerSettings", R"({"MoveSpeed": 12.5})"}};
        WriteDataFile("remote-config.json", file.dump());
        ClearLog();
        RemoteConfigSo fresh;
        // Together with the new asset this keeps the outcome of the previous case from counting in
        // this one.
        RemoteParameters::ResetStatics();
        engine::Coroutine run = host->StartCoroutine(fresh.DOInitialization());
        ASSERT_TRUE(h.StepUntil([&] { return !engine::RoutineScheduler::IsRunning(run); }, 600));
        EXPECT_EQ(AdRow(), before);
        EXPECT_EQ(ads->AdFreeDays(), days);
        EXPECT_TRUE(LogHas("[RemoteParameters] [AdSettings] apply failed, keeping defaults: ")) << c.name;
        EXPECT_TRUE(LogHas("[RunnerSettings] applied"));
        EXPECT_FLOAT_EQ(runner->MoveSpeed(), 12.5f);
        // Without this the 12.5 of this round would satisfy the check of the next round even if
        // RunnerSettings were no longer applied.
        runner->SetMoveSpeed(0.f);
    }
    RemoteConfigSo::DebugFetch = false;
}

// Start-up has to end in time whatever the fetch does, and a value is applied only if the fetch
// came back within the budget.
TEST_F(RemoteParametersTest, FetchOutcomesNeverHoldStartupBeyondItsBudget) {
    struct Case {
        const char* name;
        // Seconds until the fetch answers; the negative value is used for a fetch that never does.
        float latency;
        const char* failure;
        const char* warning;  // empty: none
        bool applied;
    };
    const Case cases[] = {
        {"fails", 0.2f, "network down", "Fetch failed: network down, activating last cached/baked values", false},
        {"never answers", -1.f, "", "Fetch", false},
        {"slower than the budget", 9.f, "", "Fetch", false},
        {"quick", 0.5f, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to 1 before each start, so a 9 afterwards can only come from this round's fetch.
        ads->SetAdFreeDays(1);
        WriteDataFile("remote-config.json", R"({"AdSettings": "{\"AdFreeDays\": 9}"})");
        sdk::RemoteConfig::SetFetchLatency(c.latency);
        sdk::RemoteConfig::SetFetchFailure(c.failure);
        RemoteConfigSo::DebugFetch = true;  // no minimum interval between the cases
        ClearLog();
        RemoteConfigSo fresh;
        const float started = engine::Time::realtimeSinceStartup();
        engine::Coroutine run = host->StartCoroutine(fresh.DOInitialization());
        ASSERT_TRUE(h.StepUntil([&] { return !engine::RoutineScheduler::IsRunning(run); }, 60 * 20));
        // This holds for the 9 second fetch and for the one that never answers too, so the routine
        // has to stop waiting by itself. The 0.2 seconds are tolerance.
        EXPECT_LE(engine::Time::realtimeSinceStartup() - started, RemoteConfigSo::FETCH_BUDGET_SECONDS + 0.2f);
        // True in all four cases: it says that values can be read after start-up, not that the
        // fetch succeeded.
        EXPECT_TRUE(RemoteParameters::RemoteAvailable());
        EXPECT_EQ(ads->AdFreeDays(), c.applied ? 9 : 1);
        // Looks at the first character, so an empty warning takes the other branch, where the log
        // must hold no problems at all.
        if (*c.warning) {
            EXPECT_TRUE(LogHas(c.warning));
        } else {
            EXPECT_TRUE(capture->Problems().empty());
        }
    }
    RemoteConfigSo::DebugFetch = false;
}

// In-app defaults of the SDK must not pass for remote values. Neither the 4 days nor the version
// "baked" may reach a row: the days stay at 1 and the version reads "default".
TEST_F(RemoteParametersTest, OnlyValuesFromTheRemoteSideCount) {
    sdk::RemoteConfig::SetDefaults({{"AdSettings", R"({"AdFreeDays": 4})"}, {"ConfigVer", "baked"}});
    // The call is harmless this early, but it does replace the fixture's version "shipped" with
    // "default".
    RemoteParameters::ApplyAll();  // before start-up: nothing is readable yet
    EXPECT_EQ(game->RemoteConfigVersion(), "default");
    RunStartup();  // no remote-config.json: only in-app defaults
    EXPECT_EQ(ads->AdFreeDays(), 1);
    EXPECT_EQ(game->RemoteConfigVersion(), "default");
    EXPECT_TRUE(LogHas("[AdSettings] no remote value, keeping baked-in defaults"));
}

// A player's saved money must not be overwritten by remote start amounts, whereas the regeneration
// rules apply with or without a save.
TEST_F(RemoteParametersTest, CurrencyBalancesApplyOnlyWithoutASave) {
    // Regens entries are matched by the name of their balance, so "Energy" finds the row named
    // EnergyRegen. Ruby has no balance row and Cash has no regeneration row; both are skipped with
    // a log line and the call still succeeds.
    const std::string currency =
        R"({"Balances": [{"name": "Cash", "Amount": 5000}, {"name": "Ruby", "Amount": 1}],
            "Regens": [{"balance": "Energy", "MaxBalance": 8, "CycleDuration": 15.5, "AmountPerCycle": 2},
                       {"balance": "Cash", "MaxBalance": 1}]})";
    struct Case {
        bool saveExists;
        std::int64_t cash;
    };
    for (const Case c : {Case{false, 5000}, Case{true, 100}}) {
        SCOPED_TRACE(c.saveExists);
        cash->SetAmount(100);
        RemoteParameters::ResetStatics();
        std::filesystem::remove(h.dataFolder() / "SaveData.json");
        // The file holds an empty object, so its mere presence is what counts as a save here.
        if (c.saveExists) WriteDataFile("SaveData.json", "{}");
        ClearLog();
        ASSERT_TRUE(RemoteParameters::ApplyOne("Currency", currency));
        // Without a save Cash goes from 100 to 5000; with one it stays at 100.
        EXPECT_EQ(cash->Amount(), c.cash);
        EXPECT_EQ(energyRegen->MaxBalance(), 8);
        EXPECT_FLOAT_EQ(energyRegen->CycleDuration(), 15.5f);
        EXPECT_EQ(energyRegen->AmountPerCycle(), 2);
        // With a save the balances are not gone through at all, so the line about Ruby has to be
        // missing. The regeneration line below is expected in both cases.
        EXPECT_EQ(LogHas("[Currency] unknown balance 'Ruby', skipped"), !c.saveExists);
        EXPECT_TRUE(LogHas("[Currency] no regen for balance 'Cash', skipped"));
    }
}

// A value of the right type that its meaning does not allow is refused by name; the value in the
// table stays and the other members of the group still apply.
TEST_F(RemoteParametersTest, OutOfRangeValuesKeepTheBakedValue) {
    // The fixture has no skill damage row, so the tick case brings its own, with 0.5 as the value
    // that must survive.
    DB_SkillDamageConfig* burn = DB_SkillDamageConfig::NewEntity([](DB_SkillDamageConfig* r) {
        r->Setname("BurnShot");
        r->SetDoTTick(0.5f);
    });
    struct Case {
        const char* what;
        const char* remote;  // the remote-config.json text
        const char* warning;
        // Called after the start-up run, so it reads the rows as they are then. It checks the
        // refused member and, where the group has others, that those arrived.
        std::function<bool()> kept;
    };
    // In the first case the cycle of 0 is refused and 30 stays, while MaxBalance still moves from
    // 5 to 8. The limits are tested near their edges: a fire rate of exactly -100 is refused
    // because it must be above -100, and a move speed of 2.5 passes where 0.1 does not, because it
    // must be above 2. The case that passes has an empty warning, which LogHas finds in any log
    // that is not empty.
    const Case cases[] = {
        {"regeneration cycle 0",
         R"({"Currency": "{\"Regens\": [{\"balance\": \"Energy\", \"MaxBalance\": 8, \"CycleDuration\": 0, \"AmountPerCycle\": 2}]}"})",
         "CycleDuration 0 refused: it must be above 0 minutes",
         [&] { return energyRegen->CycleDuration() == 30.f && energyRegen->MaxBalance() == 8; }},
        {"regeneration cycle -600 and maximum -1",
         R"({"Currency": "{\"Regens\": [{\"balance\": \"Energy\", \"MaxBalance\": -1, \"CycleDuration\": -600.0, \"AmountPerCycle\": 2}]}"})",
         "MaxBalance -1 refused",
         [&] {
             // Two members of the same entry are refused, and the third still moves from 1 to 2.
             return energyRegen->CycleDuration() == 30.f && energyRegen->MaxBalance() == 5 &&
                    energyRegen->AmountPerCycle() == 2;
         }},
        {"energy balance -5",
         R"({"Currency": "{\"Balances\": [{\"name\": \"Energy\", \"Amount\": -5}, {\"name\": \"Cash\", \"Amount\": 70}]}"})",
         "Amount -5 refused", [&] { return energy->Amount() == 5 && cash->Amount() == 70; }},
        {"negative cooldown and ad-free days",
         R"({"AdSettings": "{\"InterstitialCooldown\": -30, \"AdFreeDays\": -2, \"Enabled\": false}"})",
         "member 'InterstitialCooldown' is -30",
         [&] { return ads->InterstitialCooldown() == 60 && ads->AdFreeDays() == 1 && !ads->Enabled(); }},
        {"negative prompt count", R"({"CloudSave": "{\"PromptEveryNLevels\": -4, \"PromptFirstLevel\": 6}"})",
         "member 'PromptEveryNLevels' is -4",
         [&] { return cloud->PromptEveryNLevels() == 0 && cloud->PromptFirstLevel() == 6; }},
        {"damage-over-time tick 0",
         R"({"SkillDamage": "{\"Configs\": [{\"name\": \"BurnShot\", \"DoTTick\": 0.0, \"DoTDuration\": 3.5}]}"})",
         "'BurnShot' DoTTick 0 refused", [&] { return burn->DoTTick() == 0.5f && burn->DoTDuration() == 3.5f; }},
        {"huge fire rate, slide speed kept apart",
         R"({"RunnerSettings": "{\"FireRateMultiplier\": 3e38, \"SlideSpeed\": 2.5}"})",
         "which must be above -100 and at most 1000; refused, 0.0 stays",
         [&] { return runner->FireRateMultiplier() == 0.f && runner->SlideSpeed() == 2.5f; }},
        {"loop percent that takes every health away, increment kept apart",
         R"({"GameSettings": "{\"LoopThresholdMultiplier\": -100, \"GateVirtualSegmentIncrement\": 5}"})",
         "member 'LoopThresholdMultiplier' is -100, which must not be below 0; refused, 600 stays",
         [&] { return game->LoopThresholdMultiplier() == 600 && game->GateVirtualSegmentIncrement() == 5; }},
        {"fire rate that stops the weapons", R"({"RunnerSettings": "{\"FireRateMultiplier\": -100}"})",
         "member 'FireRateMultiplier' is -100.0", [&] { return runner->FireRateMultiplier() == 0.f; }},
        {"huge move speed", R"({"RunnerSettings": "{\"MoveSpeed\": 3e38}"})",
         "which must be above 2 and at most 50; refused, 8.0 stays", [&] { return runner->MoveSpeed() == 8.f; }},
        {"crawling move speed", R"({"RunnerSettings": "{\"MoveSpeed\": 0.1}"})",
         "which must be above 2 and at most 50; refused, 8.0 stays", [&] { return runner->MoveSpeed() == 8.f; }},
        {"move speed of a thousandth",
         R"({"RunnerSettings": "{\"MoveSpeed\": 0.001, \"MoveSpeedOnCleaning\": 1e-30}"})",
         "which must be above 2 and at most 50; refused, 4.0 stays",
         [&] { return runner->MoveSpeed() == 8.f && runner->MoveSpeedOnCleaning() == 4.f; }},
        {"slow but playable move speed", R"({"RunnerSettings": "{\"MoveSpeed\": 2.5}"})", "",
         [&] { return runner->MoveSpeed() == 2.5f; }},
        {"stopped and backward squads",
         R"({"RunnerSettings": "{\"MoveSpeed\": 0, \"MoveSpeedOnCleaning\": -4, \"SlideSpeedOnCleaning\": 0.5}"})",
         "member 'MoveSpeedOnCleaning' is -4.0, which must be above 2 and at most 50",
         [&] {
             // Both move speeds are refused, 0 as well as -4, while the slide speed of 0.5 from
             // the same group arrives.
             return runner->MoveSpeed() == 8.f && runner->MoveSpeedOnCleaning() == 4.f &&
                    runner->SlideSpeedOnCleaning() == 0.5f;
         }},
    };
    RemoteConfigSo::DebugFetch = true;  // every start fetches the file anew
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share their rows, so the values they compare with are put back first.
        // Otherwise a MaxBalance of 8 from one case would still be there in the next. A new case
        // on another field needs its reset here if an earlier one changes it.
        energyRegen->SetCycleDuration(30.f);
        energyRegen->SetMaxBalance(5);
        energyRegen->SetAmountPerCycle(1);
        energy->SetAmount(5);
        ads->SetInterstitialCooldown(60);
        ads->SetAdFreeDays(1);
        ads->SetEnabled(true);
        cloud->SetPromptEveryNLevels(0);
        runner->SetMoveSpeed(8.f);
        runner->SetMoveSpeedOnCleaning(4.f);
        runner->SetSlideSpeed(1.5f);
        runner->SetFireRateMultiplier(0.f);
        game->SetLoopThresholdMultiplier(600);
        RemoteParameters::ResetStatics();
        // Balances are applied only without a save, so the case with the energy amount of -5 would
        // not reach its check if this file existed.
        std::filesystem::remove(h.dataFolder() / "SaveData.json");
        WriteDataFile("remote-config.json", c.remote);
        ClearLog();
        RunStartup();
        EXPECT_TRUE(c.kept());
        EXPECT_TRUE(LogHas(c.warning));
        // Unlike a value of the wrong type, a value out of range does not fail its group.
        EXPECT_TRUE(LogHas("] applied")) << "the group itself applied";
    }
    RemoteConfigSo::DebugFetch = false;
}

TEST_F(RemoteParametersTest, ListGroupsCreateAndDeleteOnlyWhereTheyMay) {
    // The fixture starts with rewarded_main and banner_main. banner_main is matched by name and
    // updated, inter_new is created and rewarded_main, which the list leaves out, is removed: two
    // units remain and one removal is logged.
    ASSERT_TRUE(RemoteParameters::ApplyOne(
        "AdUnits", R"({"Units": [{"name": "banner_main", "UnitType": 2, "DRDId": "ca-1", "IsActive": true},
                                 {"name": "inter_new", "UnitType": 1}]})"));
    auto units = DB_AdUnits::FindEntities();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->name(), "banner_main");
    EXPECT_EQ(units[0]->DRDId(), "ca-1");
    EXPECT_EQ(units[1]->UnitType(), eAdUnitType::Interstitial);
    EXPECT_TRUE(LogHas("[AdUnits] removed 1 unit(s) absent from remote list"));

    ClearLog();
    // An empty list is a valid list and removes both units. Sent once more it has nothing left to
    // remove, so no removal is logged.
    EXPECT_TRUE(RemoteParameters::ApplyOne("AdUnits", R"({"Units": []})"));
    EXPECT_EQ(DB_AdUnits::CountEntities(), 0);
    EXPECT_TRUE(LogHas("removed 2 unit(s)"));
    ClearLog();
    EXPECT_TRUE(RemoteParameters::ApplyOne("AdUnits", R"({"Units": []})"));
    EXPECT_FALSE(LogHas("removed"));

    // Devices are matched by IDFA without regard to case: "abcd-ef" and "ABCD-EF" are the same
    // device, although the names differ. The row "gone" is not listed and is deleted, and the
    // entry with an empty IDFA creates no row.
    DB_TestDevices* kept = DB_TestDevices::NewEntity([](DB_TestDevices* r) {
        r->Setname("old");
        r->SetIDFA("abcd-ef");
    });
    DB_TestDevices::NewEntity([](DB_TestDevices* r) { r->SetIDFA("gone"); });
    ASSERT_TRUE(RemoteParameters::ApplyOne(
        "TestDevices", R"({"Devices": [{"name": "QA phone", "IDFA": "ABCD-EF"}, {"name": "no id", "IDFA": ""}]})"));
    ASSERT_EQ(DB_TestDevices::CountEntities(), 1);
    // Compares pointers, since the row has to be updated in place and not deleted and created
    // anew.
    EXPECT_EQ(DB_TestDevices::GetEntity(0), kept);
    EXPECT_EQ(kept->name(), "QA phone");
    EXPECT_EQ(kept->IDFA(), "ABCD-EF");
}

// An ad unit type the ad manager has no slots for refuses the whole list at start-up: the shipped
// units stay as they were (one listed, one not) and the groups after it still apply.
TEST_F(RemoteParametersTest, AdUnitTypeOutsideItsListKeepsEveryShippedUnit) {
    DB_AdUnits* banner = DB_AdUnits::FindEntity([](DB_AdUnits* u) { return u->name() == "banner_main"; });
    ASSERT_NE(banner, nullptr);
    // Sets a known type, so that the check after the run can tell an untouched unit from an
    // overwritten one.
    banner->SetUnitType(eAdUnitType::Banner);
    WriteDataFile("remote-config.json",
                  nlohmann::json{{"AdUnits", R"({"Units": [{"name": "banner_main", "UnitType": 3, "DRDId": "x"}]})"},
                                 {"RunnerSettings", R"({"MoveSpeed": 12.5})"}}
                      .dump());
    RunStartup();
    // rewarded_main is not in the list, so a list that was applied in part would have removed it
    // and left one unit.
    ASSERT_EQ(DB_AdUnits::CountEntities(), 2);
    EXPECT_EQ(banner->UnitType(), eAdUnitType::Banner);
    // The refused entry carries the DRDId "x"; the empty text shows that its other members were
    // not written either.
    EXPECT_EQ(banner->DRDId(), "");
    EXPECT_TRUE(
        LogHas("[RemoteParameters] [AdUnits] apply failed, keeping defaults: [AdUnits] member 'UnitType' "
               "must be 0 (Rewarded), 1 (Interstitial) or 2 (Banner)"));
    EXPECT_FALSE(LogHas("removed"));
    EXPECT_FLOAT_EQ(runner->MoveSpeed(), 12.5f);
}

// Zero is a legal divisor here and means switched off; only values below 0 are refused.
TEST_F(RemoteParametersTest, PartExperienceDampingCanBeSwitchedOffButNotTurnedNegative) {
    struct Case {
        const char* what;
        const char* remote;  // the remote-config.json text
        float divisor;       // the row's value afterwards
        const char* warning;
    };
    const Case cases[] = {
        {"switched off", R"({"GameSettings": "{\"CollectedPartXpTroopDivisor\": 0}"})", 0.f, ""},
        {"stronger", R"({"GameSettings": "{\"CollectedPartXpTroopDivisor\": 1.5}"})", 1.5f, ""},
        {"negative", R"({"GameSettings": "{\"CollectedPartXpTroopDivisor\": -1}"})", 0.25f,
         "member 'CollectedPartXpTroopDivisor' is -1.0, which must not be below 0; refused, 0.25 stays"},
    };
    RemoteConfigSo::DebugFetch = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from 0.25, the value the refused -1 has to leave in place and the
        // warning has to name.
        game->SetCollectedPartXpTroopDivisor(0.25f);
        RemoteParameters::ResetStatics();
        WriteDataFile("remote-config.json", c.remote);
        ClearLog();
        RunStartup();
        EXPECT_FLOAT_EQ(game->CollectedPartXpTroopDivisor(), c.divisor);
        EXPECT_TRUE(LogHas(c.warning));
        EXPECT_TRUE(LogHas("[GameSettings] applied"));
    }
    RemoteConfigSo::DebugFetch = false;
}

// ApplyOne returns false and logs the reason for an unknown key, for empty text and for JSON that
// does not fit the group.
TEST_F(RemoteParametersTest, ApplyOneRefusesUnknownKeysAndEmptyText) {
    EXPECT_FALSE(RemoteParameters::ApplyOne("Nope", "{}"));
    EXPECT_TRUE(LogHas("unknown remote config key 'Nope'"));
    EXPECT_FALSE(RemoteParameters::ApplyOne("AdSettings", ""));
    EXPECT_TRUE(LogHas("[AdSettings] empty JSON, nothing applied"));
    // The text is valid JSON, but the name is a number where text is needed. The message differs
    // from the one at start-up, which says "keeping defaults".
    EXPECT_FALSE(RemoteParameters::ApplyOne("GateConfig", R"({"Configs": [{"name": 3}]})"));
    EXPECT_TRUE(LogHas("[GateConfig] apply failed, DB untouched: "));
}

// Needs neither engine nor database, so it is a plain test without the fixture.
TEST(RemoteParamJson, DecimalsAreRoundedToFourPlaces) {
    struct Case {
        nlohmann::ordered_json value;
        const char* text;
    };
    // 0.1f turned into a double is about 0.100000001, which only rounding brings back to 0.1.
    // -3.14159 becomes -3.1416, a whole number loses its ".0", and text that looks like a number
    // is left alone. The ordered type keeps members in the order they were added.
    const Case cases[] = {
        {nlohmann::ordered_json{{"f", 0.1f}}, R"({"f":0.1})"},
        {nlohmann::ordered_json{{"f", 0.30000001}}, R"({"f":0.3})"},
        {nlohmann::ordered_json{{"f", 2.0}}, R"({"f":2})"},
        {nlohmann::ordered_json{{"f", -3.14159}}, R"({"f":-3.1416})"},
        {nlohmann::ordered_json{{"i", 12}, {"s", "1.23456"}}, R"({"i":12,"s":"1.23456"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteParam::ToCompactJson(c.value), c.text) << c.text;
}

// 2.1 has no exact float value, so it comes back as 2.1 only because the export rounds. The
// members the JSON does not name are exported as well, with the 0 they hold in the fixture's row.
TEST_F(RemoteParametersTest, ExportReadsBackWhatApplyWrote) {
    ASSERT_TRUE(RemoteParameters::ApplyOne("RunnerSettings", R"({"MoveSpeed": 2.1, "FireRateMultiplier": 1.25})"));
    // Stays empty if no group has the key, and the comparison below then fails.
    std::string exported;
    for (const auto& c : RemoteParameters::ExportGroups())
        if (c.Key == "RunnerSettings") exported = c.Json;
    EXPECT_EQ(
        exported,
        R"({"MoveSpeed":2.1,"SlideSpeed":0,"MoveSpeedOnCleaning":0,"SlideSpeedOnCleaning":0,"FireRateMultiplier":1.25})");
    EXPECT_NE(RemoteParameters::ExportAll().find("=== RunnerSettings  ("), std::string::npos);
}

}  // namespace
