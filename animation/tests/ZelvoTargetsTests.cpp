/*
 * Checks what a target list lets in and how it reports what is missing. Null and destroyed targets
 * are turned away when added, yet an entry destroyed later stays in the list, and the error checks
 * find it when asked. Each test sets up a ZelvoScene before creating objects.
 */
#include "animation/ZelvoTargets.h"

#include <gtest/gtest.h>

#include "animation/tests/ZelvoTestSupport.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/LogCapture.h"

namespace Qd::Zelvo::Testing {
namespace {

engine::Transform* NewTarget(const char* name) { return engine::GameObject::Create(name)->transform(); }

std::vector<engine::Transform*> Entries(const ZelvoTargets<engine::Transform>& targets) {
    std::vector<engine::Transform*> out;
    for (const auto& t : targets.GetTargets()) out.push_back(t.get());
    return out;
}

TEST(ZelvoTargets, OnlyPresentTargetsAreAddedAndRepeatsKept) {
    ZelvoScene scene;
    auto* a = NewTarget("a");
    auto* gone = NewTarget("gone");
    // Only the object is destroyed; the local pointer stays non-null, so adding it is a different
    // case from adding nullptr.
    engine::DestroyImmediate(gone->gameObject());
    ZelvoTargets<engine::Transform> targets;

    targets.AddTarget(nullptr);
    targets.AddTarget(gone);
    EXPECT_TRUE(targets.GetTargets().empty()) << "absent and destroyed targets are not added";
    // Three go in and two come out: the null is dropped, the repeated entry survives in order.
    const std::vector<engine::Transform*> given{a, nullptr, a};
    targets.SetTargets(&given);
    EXPECT_EQ(Entries(targets), (std::vector<engine::Transform*>{a, a}));
    targets.SetTargets(nullptr);
    EXPECT_EQ(Entries(targets), (std::vector<engine::Transform*>{a, a})) << "no list changes nothing";
}

TEST(ZelvoTargets, IndexOutOfRangeLogsAndReturnsNothing) {
    ZelvoScene scene;
    // The capture has to exist before the first bad lookup, whose line is expected below.
    engine::testing::LogCapture log;
    ZelvoTargets<engine::Transform> targets;
    EXPECT_EQ(targets.GetTargetAt(0), nullptr);
    EXPECT_TRUE(log.HasLine("Index 0 is out of range for targets list (Count: 0). Cannot get target."));
    auto* a = NewTarget("a");
    targets.AddTarget(a);
    EXPECT_EQ(targets.GetTargetAt(0), a);
    EXPECT_EQ(targets.GetTargetAt(-1), nullptr);
    // With one entry only index 0 is valid, so 1 is the first index past the end.
    EXPECT_EQ(targets.GetTargetAt(1), nullptr);
    EXPECT_TRUE(log.HasLine("Index -1 is out of range for targets list (Count: 1). Cannot get target."));
    EXPECT_TRUE(log.HasLine("Index 1 is out of range for targets list (Count: 1). Cannot get target."));
}

TEST(ZelvoTargets, ErrorsNameAnEmptyListOrAnAbsentEntry) {
    ZelvoScene scene;
    ZelvoTargets<engine::Transform> targets;
    std::string error;
    EXPECT_TRUE(targets.HasError(error));
    EXPECT_EQ(error, "Direct targets are not set.");
    EXPECT_TRUE(targets.HasErrors(error));
    EXPECT_EQ(error, "Direct targets are not set or contain null entries.");

    auto* a = NewTarget("a");
    auto* b = NewTarget("b");
    const std::vector<engine::Transform*> given{a, b};
    targets.SetTargets(&given);
    EXPECT_FALSE(targets.HasError(error));
    // The string still held the message from the empty list; a passing check clears it.
    EXPECT_EQ(error, "");
    // Destroyed after it was accepted, so the entry remains and now counts as null.
    engine::DestroyImmediate(b->gameObject());
    EXPECT_TRUE(targets.HasError(error));
    EXPECT_EQ(error, "Direct targets contain null entries.");
    EXPECT_TRUE(targets.HasErrors(error));
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
