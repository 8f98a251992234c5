#include "data/core/EraSlots.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Vexa::Core::Data::CurrentEraSlot;
using Vexa::Core::Data::EraSlot;
using Vexa::Core::Data::NextEraSlot;
using Vexa::Core::Data::PrevEraSlot;

namespace {

// Timelines with 3, 1 and 2 eras, then one whose era list is empty.
const std::vector<int> kEraCounts{3, 1, 2, 0};

int Count(int t) { return kEraCounts[t]; }

struct Case {
    int t, e;
    std::optional<EraSlot> current, next, prev;
};

std::optional<EraSlot> S(int t, int e) { return EraSlot{t, e}; }
constexpr std::nullopt_t none = std::nullopt;

}  // namespace

TEST(EraSlots, CurrentNextAndPreviousAcrossTimelines) {
    const Case cases[] = {
        {0, 0, S(0, 0), S(0, 1), none},  // first era: no previous
        {0, 1, S(0, 1), S(0, 2), S(0, 0)},
        {0, 2, S(0, 2), S(1, 0), S(0, 1)},  // last era of a timeline: next is the next timeline's first
        {1, 0, S(1, 0), S(2, 0), none},     // one-era timeline; previous never crosses back
        {2, 1, S(2, 1), none, S(2, 0)},     // next timeline has no eras
        {0, 3, none, none, S(0, 2)},        // e equal to the era count
        {0, 4, none, none, none},
        {0, -1, none, none, none},
        {3, 0, none, none, none},  // empty era list
        {-1, 0, none, none, none},
        {4, 0, none, none, none},  // past the last timeline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " e=" << c.e);
        EXPECT_EQ(CurrentEraSlot(4, Count, c.t, c.e), c.current);
        EXPECT_EQ(NextEraSlot(4, Count, c.t, c.e), c.next);
        EXPECT_EQ(PrevEraSlot(4, Count, c.t, c.e), c.prev);
    }
}

TEST(EraSlots, LastEraOfLastTimelineHasNoNext) {
    const auto counts = [](int) { return 3; };
    EXPECT_EQ(NextEraSlot(2, counts, 1, 2), std::nullopt);
    EXPECT_EQ(NextEraSlot(2, counts, 0, 2), S(1, 0));
}
