/*
 * Checks the regeneration calculators and the row form of ComputeRefill on one small pair of rows.
 * The fixture freezes the clock and links a balance of 4 to a regeneration row with a maximum of
 * 10. Each test then changes the amount, the link or the update time and reads the result again.
 */
#include "data/core/BalanceRegenerationCalculators.h"

#include <string>

#include "data/core/DB_CurrencyBalance.h"
#include "data/core/DB_CurrencyRegeneration.h"
#include "data/core/tests/TableFixture.h"
#include "platform/engine/Clock.h"

using namespace Vexa::Game::Managers::BalanceRegeneration;
using engine::DateTime;
using engine::TimeSpan;

namespace {

class BalanceRegenerationCalculators : public TableFixture {
protected:
    BalanceRegenerationCalculators() {
        // RemainingTime reads DateTime::Now itself, so the exact comparisons below need a clock
        // that stands still.
        engine::Clock::Set(DateTime(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        now = DateTime::Now();
        energy = DB_CurrencyBalance::NewEntity([](DB_CurrencyBalance* row) {
            row->Setname("Energy");
            row->SetAmount(4);
        });
        regen = DB_CurrencyRegeneration::NewEntity([&](DB_CurrencyRegeneration* row) {
            row->Setname("Energy Regeneration");
            row->SetBalance(energy);
            row->SetMaxBalance(10);
            row->SetCycleDuration(6.0f);
            row->SetAmountPerCycle(1);
            // 13 minutes is two full 6-minute cycles and one minute more, which makes the next
            // refill overdue as well.
            row->SetLastUpdateTime(now - TimeSpan::FromMinutes(13));
        });
    }

    DateTime now;
    DB_CurrencyBalance* energy = nullptr;
    DB_CurrencyRegeneration* regen = nullptr;
};

}  // namespace

TEST_F(BalanceRegenerationCalculators, ComputedFieldsOfARow) {
    EXPECT_TRUE(regen->IsGenerating());
    // The update time is now - 13 minutes; adding the 6-minute cycle gives now - 7.
    EXPECT_EQ(std::any_cast<DateTime>(regen->NextGenerationTime()), now - TimeSpan::FromMinutes(7));
    EXPECT_EQ(std::any_cast<TimeSpan>(regen->RemainingTime()), TimeSpan::FromMinutes(-7));
    // At 10 of 10 the balance is no longer below its maximum, so regeneration stops.
    energy->SetAmount(10);
    EXPECT_FALSE(regen->IsGenerating());
    // The text form of the next time reads back as the same moment.
    const DateTime next = std::any_cast<DateTime>(regen->NextGenerationTime());
    EXPECT_EQ(DateTime::Parse(next.ToIsoString()), next);
}

TEST_F(BalanceRegenerationCalculators, RowsOfAnotherTableAndRowsWithoutBalance) {
    // A balance row stands in the context where a regeneration row is expected, so the cast gives
    // null and each calculator returns its fallback.
    const tabledb::CalcContext other{energy, nullptr};
    EXPECT_FALSE(std::any_cast<bool>(CalculateIsRegenerating::Get(other)));
    EXPECT_FALSE(std::any_cast<bool>(CalculateNextGenerationTime::Get(other)));
    EXPECT_EQ(std::any_cast<std::string>(CalculateRemainingTime::Get(other)), "0s");

    int errors = 0;
    const auto id = engine::Debug::logMessageReceived().Subscribe(
        [&](const std::string& line, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error && line.find("links no balance") != std::string::npos) ++errors;
        });
    regen->SetBalance(nullptr);
    EXPECT_FALSE(regen->IsGenerating());
    EXPECT_EQ(ComputeRefill(*regen, now), RefillStep{});
    engine::Debug::logMessageReceived().Unsubscribe(id);
    // One error comes from reading IsGenerating and one from ComputeRefill, since each looks up
    // the balance for itself.
    EXPECT_EQ(errors, 2);
}

TEST_F(BalanceRegenerationCalculators, RefillReadsTheRowAndItsBalance) {
    // 13 minutes of 6-minute cycles: two cycles, the 13th minute lost.
    EXPECT_EQ(ComputeRefill(*regen, now), (RefillStep{true, 2}));
    // Two cycles would pay 2, but just 1 is missing.
    energy->SetAmount(9);
    EXPECT_EQ(ComputeRefill(*regen, now), (RefillStep{true, 1}));
    // An update time in the future counts as no cycles, so nothing is paid and the clock is not
    // restarted.
    regen->SetLastUpdateTime(now + TimeSpan::FromMinutes(30));
    EXPECT_EQ(ComputeRefill(*regen, now), RefillStep{});
}
