/*
 * Tests two state machines: one whose states are objects with guards and hooks, and a simpler one
 * that holds plain values. In the first, a change asks both guards, runs exit on the old state and
 * enter on the new one, and then tells listeners, with the new state before the old. The hooks
 * write to a journal owned by the fixture, so the order across two states can be compared as one
 * list. In the second, a change is a comparison followed by a notification, and force skips the
 * comparison.
 */
#include "core/shared/QdStateMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/shared/QdSimpleStateMachine.h"

namespace Qd {
namespace {

// A state that writes every hook into a shared journal.
struct JournalState : IQdState<JournalState> {
    JournalState(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
    // The guards answer from flags and write nothing, so an empty journal after a refused change
    // proves that no hook ran.
    bool CanEnterState(JournalState*) override { return canEnter; }
    bool CanExitState(JournalState*) override { return canExit; }
    void OnEnterState(JournalState* from) override { journal.push_back("enter " + name + " from " + Name(from)); }
    void OnExitState(JournalState* to) override { journal.push_back("exit " + name + " to " + Name(to)); }
    void OnUpdateState() override { journal.push_back("update " + name); }
    static std::string Name(JournalState* s) { return s ? s->name : "none"; }

    std::string name;
    std::vector<std::string>& journal;
    bool canEnter = true;
    bool canExit = true;
};

struct MachineFixture {
    std::vector<std::string> journal;
    // Both states hold a reference to journal, so it has to be declared before them.
    JournalState a{"A", journal}, b{"B", journal};
};

TEST(QdStateMachine, ChangeRunsHooksThenNotifiesNewFirst) {
    MachineFixture f;
    std::vector<std::pair<JournalState*, JournalState*>> heard;
    QdStateMachine<JournalState> machine(
        &f.a, [&](JournalState* now, JournalState* before) { heard.emplace_back(now, before); });
    EXPECT_EQ(machine.CurrentState(), &f.a);
    EXPECT_EQ(machine.LastState(), nullptr);
    EXPECT_TRUE(heard.empty());  // the constructor's listener misses the initial state

    EXPECT_TRUE(machine.SetNewState(&f.b));
    machine.UpdateStateMachine();
    // The first entry comes from the constructor, which enters the initial state with no
    // predecessor.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"enter A from none", "exit A to B", "enter B from A", "update B"}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(&f.b, &f.a));
    EXPECT_EQ(machine.LastState(), &f.a);
}

TEST(QdStateMachine, GuardsRefuseUnlessForced) {
    MachineFixture f;
    QdStateMachine<JournalState> machine(&f.a);
    f.journal.clear();

    // Each guard is closed alone first, so either one is shown to be enough for a refusal.
    f.b.canEnter = false;
    EXPECT_FALSE(machine.SetNewState(&f.b));
    f.b.canEnter = true;
    f.a.canExit = false;
    EXPECT_FALSE(machine.SetNewState(&f.b));
    EXPECT_TRUE(f.journal.empty());
    EXPECT_EQ(machine.CurrentState(), &f.a);

    // a still refuses to exit at this point, so the forced change overrides both guards at once.
    f.b.canEnter = false;
    EXPECT_TRUE(machine.SetNewState(&f.b, true));
    EXPECT_EQ(f.journal, (std::vector<std::string>{"exit A to B", "enter B from A"}));

    // Force does not extend to null: the machine keeps its current state.
    EXPECT_FALSE(machine.SetNewState(nullptr, true));
    EXPECT_EQ(machine.CurrentState(), &f.b);
}

// Naming the current state again is a full change, so a state can be restarted this way. The
// simple machine below ignores a repeat unless forced.
TEST(QdStateMachine, SameStateAgainExitsEntersAndNotifies) {
    MachineFixture f;
    QdStateMachine<JournalState> machine(&f.a);
    std::vector<std::pair<JournalState*, JournalState*>> heard;
    machine.OnChange([&](JournalState* now, JournalState* before) { heard.emplace_back(now, before); });
    f.journal.clear();
    EXPECT_TRUE(machine.SetNewState(&f.a));
    EXPECT_EQ(f.journal, (std::vector<std::string>{"exit A to A", "enter A from A"}));
    EXPECT_EQ(heard, (std::vector<std::pair<JournalState*, JournalState*>>{{&f.a, &f.a}}));
}

TEST(QdStateMachine, RefusedInitialStateLeavesTheMachineEmpty) {
    MachineFixture f;
    f.a.canEnter = false;
    QdStateMachine<JournalState> machine(&f.a);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // Updating without a current state does nothing, so owners need no check before the call.
    machine.UpdateStateMachine();
    EXPECT_TRUE(f.journal.empty());
}

TEST(QdSimpleStateMachine, ConstructorNotifiesAndRepeatsNeedForce) {
    std::vector<std::pair<int, int>> heard;
    QdSimpleStateMachine<int> machine(0, [&](int now, int before) { heard.emplace_back(now, before); });
    machine.SetNewState(0);
    machine.SetNewState(0, true);
    machine.SetNewState(3);
    // The first pair is the constructor's own notification, the plain repeat adds none, the forced
    // repeat adds the second pair, and the change to 3 adds the last.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {3, 0}}));
    EXPECT_EQ(machine.LastState(), 0);
    EXPECT_EQ(machine.CurrentState(), 3);
}

TEST(QdSimpleStateMachine, EmptyReferenceStateAlwaysChanges) {
    int calls = 0;
    QdSimpleStateMachine<std::shared_ptr<std::string>> machine(nullptr, [&](const auto&, const auto&) { ++calls; });
    machine.SetNewState(nullptr);
    // One call from the constructor and one from setting null over null: an empty value is never
    // treated as a repeat.
    EXPECT_EQ(calls, 2);
    auto text = std::make_shared<std::string>("run");
    machine.SetNewState(text);
    machine.SetNewState(text);  // same non-empty value: nothing
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(machine.CurrentState(), text);
}

}  // namespace
}  // namespace Qd
