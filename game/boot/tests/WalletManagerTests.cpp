/*
 * Checks how the wallet changes currency balances and how it pays regeneration over time, against
 * real table rows and an engine clock that the tests move by hand. The fixture records the
 * wallet's add, spend and set actions as short strings, so that a test can compare both the amount
 * left and what listeners were told. Regeneration tests set the time of the last update, move the
 * clock and then run a pass, either directly or through the wallet's own coroutine. As used here,
 * Energy gains 1 per 30 minutes up to 5.
 */
#include <limits>
#include <stdexcept>

#include "game/boot/tests/SaveFixture.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

namespace {

using Vexa::Game::Managers::WalletManager;

// Subscribes to the three wallet actions after MakeWallet and turns each call into text, for
// example "add Cash 3", where 3 is the particle count. Tests that care about events clear the list
// after their own setup.
class WalletManagerTest : public SaveFixture {
protected:
    WalletManagerTest() {
        MakeWallet();
        wallet->ActionBalanceAdd.Subscribe([this](DB_CurrencyBalance* row, engine::GameObject*, int particles, bool) {
            events.push_back("add " + row->name() + " " + std::to_string(particles));
        });
        wallet->ActionBalanceSpend.Subscribe(
            [this](DB_CurrencyBalance* row) { events.push_back("spend " + row->name()); });
        wallet->ActionBalanceSet.Subscribe([this](DB_CurrencyBalance* row) { events.push_back("set " + row->name()); });
    }
    std::vector<std::string> events;
};

TEST_F(WalletManagerTest, AddSpendSetChangeTheRowAndRaiseTheirAction) {
    // One row per operation: the starting amount, the call, the amount expected afterwards and the
    // exact events in order. An empty event list means that the call must stay silent.
    struct Case {
        const char* what;
        std::int64_t start;
        std::function<void(WalletManager&)> op;
        std::int64_t expected;
        std::vector<std::string> events;
    };
    // The int64 limits show that sums saturate instead of wrapping: max - 1 plus 10 stays at max,
    // and 5 minus the lowest value ends at max. An add without a particle count reports 5.
    // Spending 7 from 5 leaves 0 and raises no event, while spending 4 from 4 also leaves 0 but
    // does raise one.
    const std::vector<Case> cases{
        {"add",
         10,
         [](WalletManager& w) { w.AddBalance(Currency("Cash"), 5, "test", "test", nullptr, 3); },
         15,
         {"add Cash 3"}},
        {"add saturates at the top",
         std::numeric_limits<std::int64_t>::max() - 1,
         [](WalletManager& w) { w.AddBalance(Currency("Cash"), 10, "test", "test"); },
         std::numeric_limits<std::int64_t>::max(),
         {"add Cash 5"}},
        {"negative add saturates at the bottom",
         std::numeric_limits<std::int64_t>::min() + 1,
         [](WalletManager& w) { w.AddBalance(Currency("Cash"), -10, "test", "test"); },
         std::numeric_limits<std::int64_t>::min(),
         {"add Cash 5"}},
        {"spend", 10, [](WalletManager& w) { w.SpendBalance(Currency("Cash"), 4, "test", "test"); }, 6, {"spend Cash"}},
        {"spend everything",
         4,
         [](WalletManager& w) { w.SpendBalance(Currency("Cash"), 4, "test", "test"); },
         0,
         {"spend Cash"}},
        {"spend below zero leaves 0 silently",
         5,
         [](WalletManager& w) { w.SpendBalance(Currency("Cash"), 7, "test", "test"); },
         0,
         {}},
        {"spend of the lowest amount does not wrap",
         5,
         [](WalletManager& w) { w.SpendBalance(Currency("Cash"), std::numeric_limits<std::int64_t>::min(), "t", "t"); },
         std::numeric_limits<std::int64_t>::max(),
         {"spend Cash"}},
        {"set writes any value", 5, [](WalletManager& w) { w.SetBalance(Currency("Cash"), -3); }, -3, {"set Cash"}},
        {"set of a null currency does nothing", 5, [](WalletManager& w) { w.SetBalance(nullptr, 9); }, 5, {}},
    };
    for (const Case& c : cases) {
        Set("Cash", c.start);
        // Cleared after the starting amount is set, so that the comparison sees just the events of
        // the operation.
        events.clear();
        c.op(*wallet);
        EXPECT_EQ(Get("Cash"), c.expected) << c.what;
        EXPECT_EQ(events, c.events) << c.what;
    }
}

// A currency that no balance row points at is a caller error for add and spend, which throw before
// any action is raised. GetBalance answers the same case with null instead.
TEST_F(WalletManagerTest, AddAndSpendWithoutBalanceRowThrowAndChangeNothing) {
    DB_Currency* orphan = DB_Currency::NewEntity([](DB_Currency* row) { row->Setname("Gold"); });
    EXPECT_THROW(wallet->AddBalance(orphan, 1, "t", "t"), std::invalid_argument);
    EXPECT_THROW(wallet->SpendBalance(orphan, 1, "t", "t"), std::invalid_argument);
    EXPECT_EQ(wallet->GetBalance(orphan), nullptr);
    EXPECT_TRUE(events.empty());
}

// A currency's balance, and a balance's regeneration, are the first rows in table order that
// point at it, as a walk of the table finds them, whatever changed the rows since the last look.
TEST_F(WalletManagerTest, BalancesAndRegenerationsFollowEveryChangeOfTheRows) {
    DB_Currency* gold = DB_Currency::NewEntity([](DB_Currency* row) { row->Setname("Gold"); });
    Set("Cash", 7);
    // Taken while Cash holds 7; the amount is then changed to 99, so the load at the end of the
    // list has something visible to bring back.
    const std::string saved = Vexa::Core::Data::PlayerDataSo::GetSaveBytes();
    Set("Cash", 99);
    DB_CurrencyBalance* second = nullptr;
    auto* balances = DB_CurrencyBalance::MetaDefault();
    // The changes build on each other and must run in this order. Once the second Cash balance has
    // been put first and then repointed to Gold, Gold has two balances and must answer with that
    // one, while Cash falls back to its original row.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing yet", [] {}},
        {"a balance made for a new currency", [&] { DB_CurrencyBalance::NewEntity()->SetCurrency(gold); }},
        {"a second balance for Cash, after the first",
         [&] { (second = DB_CurrencyBalance::NewEntity())->SetCurrency(Currency("Cash")); }},
        {"the second put first",
         [&] {
             balances->ReorderRows({second, Balance("Cash")});
         }},
        {"the first repointed to Gold", [&] { second->SetCurrency(gold); }},
        {"a regeneration moved to Cash", [&] { energyRegen->SetBalance(Balance("Cash")); }},
        {"a balance deleted", [&] { balances->DeleteRow(Balance("Diamond")); }},
        {"a save loaded over the rows", [&] { Vexa::Core::Data::PlayerDataSo::LoadFromBytes(saved); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        for (const char* name : {"Cash", "Diamond", "Water", "Energy", "Gold"}) {
            DB_Currency* currency = Currency(name);
            // The expected answer is searched afresh from the table after each change, so a lookup
            // the wallet remembered from before the change would show up as a mismatch.
            DB_CurrencyBalance* walked =
                DB_CurrencyBalance::FindEntity([&](DB_CurrencyBalance* b) { return b->Currency() == currency; });
            EXPECT_EQ(wallet->GetBalance(currency), walked) << name;
            if (walked == nullptr) continue;
            // A spend restarts the regeneration of the balance found, if any: the one a walk finds.
            DB_CurrencyRegeneration* regen =
                DB_CurrencyRegeneration::FindEntity([&](DB_CurrencyRegeneration* r) { return r->Balance() == walked; });
            if (regen == nullptr) continue;
            // Five minutes back, so that a restarted clock differs from one left alone; the amount
            // is then set to the maximum, because a spend restarts the clock from a full balance.
            regen->SetLastUpdateTime(engine::DateTime::Now() - engine::TimeSpan::FromMinutes(5));
            walked->SetAmount(regen->MaxBalance());
            wallet->SpendBalance(currency, 1, "t", "t");
            EXPECT_EQ(regen->LastUpdateTime(), engine::DateTime::Now()) << name;
        }
    }
    // This also shows that the load put the regeneration link back: were it still on Cash, the
    // loop would have filled Cash to the maximum and spent 1, leaving 4 instead of 7.
    EXPECT_EQ(Get("Cash"), 7) << "the loaded save's amount";
}

// While a balance is below its maximum a cycle is already running, and a spend must not throw away
// the time gathered in it. From a full balance no cycle runs, so the spend itself starts one.
TEST_F(WalletManagerTest, SpendFromFullBalanceRestartsTheClockOnly) {
    const engine::DateTime old = engine::DateTime::Now();
    energyRegen->SetLastUpdateTime(old);
    // Moves the clock away from the stored time, so that "unchanged" and "restarted at now" are
    // different values.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(10));
    Set("Energy", 3);  // below the maximum of 5: the clock stands
    wallet->SpendBalance(Currency("Energy"), 1, "t", "t");
    EXPECT_EQ(energyRegen->LastUpdateTime(), old);
    Set("Energy", 5);  // full: the first cycle starts at the spend
    wallet->SpendBalance(Currency("Energy"), 1, "t", "t");
    EXPECT_EQ(energyRegen->LastUpdateTime(), engine::DateTime::Now());
}

// Whole cycles are paid and the clock then restarts at now, which drops the remainder: 100 minutes
// pay 3 and lose 10 minutes. After 160 minutes 5 cycles are due, but from 2 there is room for 3.
// When nothing is paid the stored time must stay, or short visits would keep pushing the next
// payment away.
TEST_F(WalletManagerTest, RegenerationPaysWholeCyclesUpToTheMaximum) {
    struct Case {
        const char* what;
        std::int64_t amount;
        double minutesAway;  // negative: the clock was moved back
        std::int64_t expected;
        bool clockRestarted;
    };
    const std::vector<Case> cases{
        {"long absence pays only the room up to the maximum", 2, 160, 5, true},
        {"days away still stop at the maximum", 0, 60 * 24 * 30, 5, true},
        {"rest of a cycle is lost", 0, 100, 3, true},
        {"one cycle after 45 minutes", 0, 45, 1, true},
        {"less than a cycle pays nothing", 0, 29, 0, false},
        {"clock moved back pays nothing", 0, -500, 0, false},
        {"full balance pays nothing", 5, 600, 5, false},
        {"over the maximum stays there", 10, 600, 10, false},
    };
    for (const Case& c : cases) {
        const engine::DateTime start = engine::DateTime::Now();
        energyRegen->SetLastUpdateTime(start);
        Set("Energy", c.amount);
        // Advance takes the positive minutes, and MoveBack takes the size of a negative value.
        if (c.minutesAway >= 0) engine::Clock::Advance(engine::TimeSpan::FromMinutes(c.minutesAway));
        else engine::Clock::MoveBack(engine::TimeSpan::FromMinutes(-c.minutesAway));
        wallet->ProcessAllRegenerationRows();
        EXPECT_EQ(Get("Energy"), c.expected) << c.what;
        EXPECT_EQ(energyRegen->LastUpdateTime() == engine::DateTime::Now(), c.clockRestarted) << c.what;
        if (!c.clockRestarted) {
            EXPECT_EQ(energyRegen->LastUpdateTime(), start) << c.what;
        }
    }
}

// The stored time lies 60 minutes ahead. The passes run at 30, 60 and 90 minutes: the first is too
// early, the second finds no time elapsed and the third finds one full cycle.
TEST_F(WalletManagerTest, ClockInTheFutureWaitsUntilItIsReached) {
    Set("Energy", 0);
    energyRegen->SetLastUpdateTime(engine::DateTime::Now().AddMinutes(60));
    for (int pass = 0; pass < 3; ++pass) {
        engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
        wallet->ProcessAllRegenerationRows();
    }
    EXPECT_EQ(Get("Energy"), 1) << "only the cycle after the stored time is paid";
}

// 65 minutes hold two whole cycles, so the first pass pays 2 and restarts the clock; the next 30
// minutes then pay 1 more.
TEST_F(WalletManagerTest, LoopRunsAtStartUpAndEveryGameSecond) {
    Set("Energy", 0);
    Set("Water", 40);
    energyRegen->SetLastUpdateTime(engine::DateTime::Now().AddMinutes(-65));
    wallet->StartCoroutine(wallet->DOInitialization());
    EXPECT_EQ(Get("Energy"), 2) << "the first pass runs at once";
    h.Step(2);
    EXPECT_EQ(Get("Water"), 0) << "one frame later all Water is spent";
    EXPECT_TRUE(log.HasLine("[Wallet Manager] WaterCurrency reset to 0 (was 40)"));
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
    // Just over one game second, enough for the loop to come round once more.
    h.StepSeconds(1.1f);
    EXPECT_EQ(Get("Energy"), 3);
    // The disabled wallet's loop ends.
    wallet->SetEnabled(false);
    // Another cycle falls due here, but no pass is left to pay it, so Energy stays at 3.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(30));
    h.StepSeconds(2.f);
    EXPECT_EQ(Get("Energy"), 3);
}

TEST_F(WalletManagerTest, OneFailingRowDoesNotStopTheOthers) {
    // A Gold row whose balance links no currency throws when paid; the Diamond row after it in
    // table order is still paid, and the loop's next pass runs again.
    DB_CurrencyBalance* goldBalance =
        DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance* row) { row->Setname("Gold"); });
    // Makes a regeneration of 1 per minute up to 3 that starts at the current time, named after
    // its balance.
    auto regenerate = [](DB_CurrencyBalance* balance) {
        return DB_CurrencyRegeneration::NewEntity([&](DB_CurrencyRegeneration* row) {
            row->Setname(balance->name());
            row->SetBalance(balance);
            row->SetMaxBalance(3);
            row->SetCycleDuration(1.f);
            row->SetAmountPerCycle(1);
            row->SetLastUpdateTime(engine::DateTime::Now());
        });
    };
    regenerate(goldBalance);
    regenerate(Balance("Diamond"));
    Set("Diamond", 0);
    // Two minutes are two cycles, so Diamond goes from 0 to 2; one more minute later brings it to
    // its maximum of 3.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(2));
    ClearLog();
    wallet->ProcessAllRegenerationRows();
    EXPECT_EQ(Get("Diamond"), 2);
    ASSERT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_NE(log.Problems()[0].find("Error in ProcessRegenerationRow"), std::string::npos);
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(1));
    wallet->ProcessAllRegenerationRows();
    EXPECT_EQ(Get("Diamond"), 3);
}

// The era reset empties Cash and Water through spends but leaves Energy at 4, and Diamond, already
// at 0, raises nothing. A level load then raises the set action for the four balances in table
// order.
TEST_F(WalletManagerTest, EraResetAndLevelLoadRefresh) {
    Set("Cash", 100);
    Set("Diamond", 0);
    Set("Water", 7);
    Set("Energy", 4);
    wallet->ResetAllCurrenciesForNewEra();
    EXPECT_EQ(Get("Cash"), 0);
    EXPECT_EQ(Get("Water"), 0);
    EXPECT_EQ(Get("Energy"), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"spend Cash", "spend Water"}));
    EXPECT_TRUE(log.HasLine("[Wallet Manager] Currency Coin reset to 0 for new era (was 100)"));
    events.clear();
    Vexa::Core::Managers::EventManager::TriggerEvent(DB_EventBus::E_OnLevelLoad(),
                                                     Vexa::Core::EventPayload{{"LevelIndex", 3}});
    EXPECT_EQ(events, (std::vector<std::string>{"set Cash", "set Diamond", "set Water", "set Energy"}));
}

}  // namespace
