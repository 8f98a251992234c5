/*
 * Drives the craft queue through simulated time and checks what a craft leaves behind: a flying
 * icon, a reserved slot, a landing event and a written inventory row. Typically a test fills the
 * permanent inventory, queues crafts, steps the clock until the queue stops processing, then reads
 * rows, widgets and the captured log. The fixture records merges and landings through
 * subscriptions, so tests can check their order as well as the end state. Timing matters: several
 * tests change the inventory or destroy an icon at a chosen moment between queueing and landing.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "game/inventory/tests/SlotBarFixture.h"

using Perm = DB_PlayerWeaponInventory;
using Temp = DB_PlayerWeaponInventoryTemporary;

namespace {

// Subscribes on construction, so events fired while a test steps the clock are recorded along with
// their order.
struct CraftQueueFixture : SlotBarFixture {
    // One entry for each merge event, holding the slots of the merged rows, so two merges would
    // show as two entries.
    std::vector<std::vector<int>> permanentMerges;
    // Weapon and slot of each landing, in the order the events fire. The slot is the one the icon
    // aimed at, which can differ from the row written.
    std::vector<std::pair<std::string, int>> landings;

    CraftQueueFixture() {
        merge->ActionWeaponsMergedPermanent.Subscribe(
            [this](DB_Weapons*, DB_Weapons*, int, const std::vector<Perm*>& rows) {
                // Plain indices are kept instead of row pointers, so the record does not depend on
                // the rows after the event.
                std::vector<int> slots;
                for (auto* r : rows) slots.push_back(r->RowIndex());
                permanentMerges.push_back(slots);
            });
        // The first five characters of a test weapon's name are a prefix, so "Test A" is recorded
        // as "A".
        queue->ActionWeaponLanded.Subscribe(
            [this](DB_Weapons* w, int slot) { landings.emplace_back(w->name().substr(5), slot); });
    }

    // Follows the queue's icon order, so {1, 2, 3} means the first icon in the list aims at slot
    // 1.
    std::vector<int> Targets() const {
        std::vector<int> targets;
        for (const auto& icon : queue->FlyingIcons()) targets.push_back(icon->CurrentTargetSlot());
        return targets;
    }
};

TEST_F(CraftQueueFixture, QuickCraftsAimBehindTheFilledSlotsAndAreWrittenOnlyAfterLanding) {
    Fill<Perm>({"B", "", "", "", ""});
    // One filled row leaves slot 1 as the next free one. Each queued craft reserves its own slot,
    // so the three icons do not share a target.
    for (int i = 0; i < 3; ++i) queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    EXPECT_EQ(Targets(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue->HasPendingOperations());
    EXPECT_EQ(queue->ReservedSlotCount(), 3);
    // Reserved slots no longer count as empty: 40 slots less 1 filled less 3 reserved gives 36.
    EXPECT_EQ(queue->EmptySlotCount(), 40 - 1 - 3);

    // Mid-flight (the flight takes about 1.4 s) nothing is written yet.
    h.StepSeconds(1.0f);
    EXPECT_EQ(Slots<Perm>(4), (std::vector<std::string>{"B", "", "", ""}));
    // The reservation shows only in the queue's slot state; the row of slot 2 is still empty at
    // this point.
    EXPECT_EQ(queue->GetSlotState(2)->State, WeaponOperationManager::eSlotState::Reserved);

    // 0.5 s to the centre, 0.4 s there, 0.5 s to the slot: landed by about 1.4 s.
    EXPECT_TRUE(landings.empty());
    EXPECT_TRUE(h.StepUntil([&] { return landings.size() == 3; }, 36));
    // A separate wait from the one for the landings, as the queue can still be processing when the
    // third icon lands.
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    // One merge check over all three writes: the triple of A becomes B in slot 1.
    EXPECT_EQ(permanentMerges, (std::vector<std::vector<int>>{{1, 2, 3}}));
    EXPECT_EQ(Slots<Perm>(4), (std::vector<std::string>{"B", "B", "", ""}));
    EXPECT_EQ(landings, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"A", 2}, {"A", 3}}));
    EXPECT_EQ(queue->QueuedOperationCount(), 0);
    EXPECT_EQ(queue->FlyingIconCount(), 0);
    EXPECT_FALSE(queue->HasPendingOperations());
}

// Both cases share one fixture. Fill replaces the rows left by the case before, so the craft lands
// behind the new content: slot 0 for an empty bar, slot 2 after B and C.
TEST_F(CraftQueueFixture, LandedIconIsHandedToItsSlotAtTheSlotsScale) {
    struct Case {
        const char* what;
        std::vector<std::string> before;
        int slot;
        float scale;
    };
    const Case cases[] = {
        {"the first slot draws larger", {}, 0, 1.2f},
        {"any other slot at 1", {"B", "C"}, 2, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill<Perm>(c.before);
        queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
        ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
        engine::GameObject* icon = IconIn(c.slot);
        ASSERT_NE(icon, nullptr);
        // The icon found in the slot and the one the widget keeps track of have to be the same
        // object.
        EXPECT_EQ(Widget(c.slot)->SpawnedIcon(), icon);
        EXPECT_EQ(Widget(c.slot)->DisplayedWeapon(), Weapon("A"));
        EXPECT_FLOAT_EQ(icon->transform()->localScale().x, c.scale);
        // A zero local position shows that the icon sits exactly on its holder, not where a flight
        // tween happened to end.
        EXPECT_EQ(icon->transform()->localPosition(), glm::vec3(0.f));
        EXPECT_EQ(Weapon("A"), Perm::GetEntity(c.slot)->Weapon());
    }
}

TEST_F(CraftQueueFixture, FullBarAimsAtTheLastSlotAndTheWeaponGoesToANewRow) {
    std::vector<std::string> full;
    // Forty different names keep three of a kind from forming, so no merge can free a slot during
    // the test.
    for (int i = 0; i < 40; ++i) full.push_back("X" + std::to_string(i));
    Fill<Perm>(full);
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    // Forty filled rows would put the next slot at 40; the aim is held to the last index, 39.
    EXPECT_EQ(Targets(), (std::vector<int>{39}));
    // The queued craft still counts against the capacity: 40 slots less 40 filled less 1 reserved
    // gives -1. Code that reads this count must not assume it is zero or more.
    EXPECT_EQ(queue->EmptySlotCount(), -1);
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    // Slot 39 lies past a bar of five: the icon goes quietly, the weapon is still written.
    EXPECT_EQ(LogsWith("Target slot 39 is past the bar, destroying icon").size(), 1u);
    EXPECT_TRUE(LogsWith("UI not found").empty());
    // The new row goes behind the existing forty, at index 40, although the icon aimed at 39.
    ASSERT_EQ(Perm::CountEntities(), 41);
    EXPECT_EQ(Perm::GetEntity(40)->Weapon(), Weapon("A"));
}

// Every way a craft icon finds no holder for its slot, in the slot flight, in a re-aim during it
// and on landing: a slot past the bar's last widget is the bar's own size and goes quietly; a
// slot of the bar without its widget or holder, a bar without slots or none at all is missing UI
// and is warned.
// Either way the icon goes and the weapon is written.
enum class NoHolder {
    PastTheBar,
    ReAimedPastTheBar,
    SlotWithoutHolder,
    SlotMissing,
    ReAimedToSlotWithoutHolder,
    BarWithoutSlots,
    NoBar
};

struct NoHolderCase {
    const char* what;
    NoHolder kind;
    // Both the slot the landing event reports and the row the weapon is written to; the two agree
    // in these cases.
    int landedIn;
    // The exact warnings expected, in the order they are logged; empty when the icon goes quietly.
    std::vector<std::string> warnings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's text in its
// messages instead of raw bytes.
void PrintTo(const NoHolderCase& c, std::ostream* os) { *os << c.what; }

// The slot number is fixed at 1 because the cases that expect this line start with one filled row,
// which makes slot 1 the target.
const std::string kSlotFlightWarning = "[WeaponOperationManager] Target slot 1 UI not found!";
const std::string kLandingWarning = "[WeaponOperationManager] Target slot UI not found, destroying icon";

class IconWithoutAHolder : public CraftQueueFixture, public ::testing::WithParamInterface<NoHolderCase> {
protected:
    // The bar as the case has it before the craft is queued.
    void Before(NoHolder kind) {
        // The number of filled rows sets the first target: five rows aim at 5, just past the bar,
        // three aim at 3 and one aims at 1.
        switch (kind) {
            case NoHolder::PastTheBar: Fill<Perm>({"B", "C", "D", "X", "Y"}); break;
            case NoHolder::ReAimedPastTheBar:
            case NoHolder::ReAimedToSlotWithoutHolder: Fill<Perm>({"B", "C", "D"}); break;
            case NoHolder::SlotWithoutHolder:
                Fill<Perm>({"B"});
                // The widget stays in the bar's list and only its holder is gone, unlike the next
                // case, where the widget itself is missing.
                Widget(1)->imgParent = nullptr;
                break;
            case NoHolder::SlotMissing:
                Fill<Perm>({"B"});
                // The entry is nulled and not erased, so the bar keeps its length and slot 1 still
                // belongs to it. That makes this missing UI rather than a slot past the bar.
                bar->weaponSlots[1] = nullptr;
                break;
            case NoHolder::BarWithoutSlots:
                Fill<Perm>({"B"});
                bar->weaponSlots.clear();
                break;
            case NoHolder::NoBar:
                Fill<Perm>({"B"});
                // Destroyed at once and not at the end of the frame, so the bar is already gone
                // when the craft is queued.
                engine::DestroyImmediate(bar->gameObject());
                break;
        }
    }
    // What changes once the slot flight has begun, then the queue re-aims.
    void InFlight(NoHolder kind) {
        // Five filled rows move the target from 3 to 5; in the branch below, a single filled row
        // moves it from 3 to 1.
        if (kind == NoHolder::ReAimedPastTheBar) {
            Fill<Perm>({"B", "C", "D", "X", "Y"});
        } else if (kind == NoHolder::ReAimedToSlotWithoutHolder) {
            Widget(1)->imgParent = nullptr;
            Fill<Perm>({"B"});
        } else {
            // The other cases are fully set up by Before, so the queue is not told to re-aim.
            return;
        }
        queue->NotifySlotsChanged();
    }
};

TEST_P(IconWithoutAHolder, GoesAndItsWeaponIsWritten) {
    const NoHolderCase& c = GetParam();
    Before(c.kind);
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    // Copied out of the list, so the icon can still be asked for its state after the queue has
    // dropped it.
    const auto icon = queue->FlyingIcons().front();
    // This reference turns false once the object is destroyed, which is how the check after the
    // landing sees that the icon is gone.
    engine::Ref<engine::GameObject> iconObject(icon->IconTransform()->gameObject());
    // Landed is accepted too, so the wait also ends for an icon that is not seen in flight between
    // two steps.
    ASSERT_TRUE(h.StepUntil([&] { return icon->IsInFlight() || icon->IsLanded(); }, 120));
    InFlight(c.kind);
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    EXPECT_EQ(landings, (std::vector<std::pair<std::string, int>>{{"A", c.landedIn}}));
    EXPECT_FALSE(iconObject) << "the icon outlived its landing";
    EXPECT_EQ(Perm::GetEntity(c.landedIn)->Weapon(), Weapon("A"));
    std::vector<std::string> warnings;
    // Plain log lines are left out: the notice about a slot past the bar also contains "Target
    // slot", and counting it would break the cases that expect no warnings.
    for (size_t i = 0; i < log.lines.size(); ++i)
        if (log.types[i] != engine::LogType::Log && log.lines[i].find("Target slot") != std::string::npos)
            warnings.push_back(log.lines[i]);
    EXPECT_EQ(warnings, c.warnings);
}

// Cases with two warnings lack the holder both when the slot flight begins and on landing. The
// icon re-aimed to slot 1 starts its flight towards slot 3, which has a holder, so it warns only
// on landing.
INSTANTIATE_TEST_SUITE_P(
    EveryLookup, IconWithoutAHolder,
    ::testing::Values(
        NoHolderCase{"aimed past the bar", NoHolder::PastTheBar, 5, {}},
        NoHolderCase{"re-aimed past the bar in its slot flight", NoHolder::ReAimedPastTheBar, 5, {}},
        NoHolderCase{"a slot of the bar without its holder",
                     NoHolder::SlotWithoutHolder,
                     1,
                     {kSlotFlightWarning, kLandingWarning}},
        NoHolderCase{
            "a slot missing from the bar's list", NoHolder::SlotMissing, 1, {kSlotFlightWarning, kLandingWarning}},
        NoHolderCase{"re-aimed in its slot flight to a slot without its holder",
                     NoHolder::ReAimedToSlotWithoutHolder,
                     1,
                     {kLandingWarning}},
        NoHolderCase{"a bar without slots", NoHolder::BarWithoutSlots, 1, {kSlotFlightWarning, kLandingWarning}},
        NoHolderCase{"no slot bar", NoHolder::NoBar, 1, {kSlotFlightWarning, kLandingWarning}}),
    [](const ::testing::TestParamInfo<NoHolderCase>& param) {
        // Only letters and digits are kept, because GoogleTest rejects spaces and punctuation in
        // names: "no slot bar" becomes "noslotbar". The names must still differ from each other
        // after that.
        std::string name;
        // The cast matters because isalnum is undefined for negative char values.
        for (const char* p = param.param.what; *p != 0; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// An icon aimed past the bar while a merge has already emptied slots in it (the queue re-aims
// only later) is aimed again as its slot flight begins, and lands in the bar.
TEST_F(CraftQueueFixture, IconAimedPastTheBarBeforeSlotsWereEmptiedFliesIntoTheBar) {
    Fill<Perm>({"B", "C", "D", "E"});
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    // The gap keeps the two flights apart: the first icon leaves the centre at about 0.9 s and
    // lands at 1.4 s, the second leaves at about 1.5 s, when the first weapon is already written.
    h.StepSeconds(0.6f);
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    ASSERT_EQ(Targets(), (std::vector<int>{4, 5}));
    // Rows emptied as a merge's write empties them, before either icon leaves the centre.
    h.StepSeconds(0.1f);
    // No NotifySlotsChanged call follows, so only the check at the start of the slot flight can
    // correct an aim.
    Fill<Perm>({"B", "C"});
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    // The first kept its slot in the bar; the second, re-aimed behind the first one written.
    EXPECT_EQ(landings, (std::vector<std::pair<std::string, int>>{{"A", 4}, {"A", 3}}));
    EXPECT_TRUE(LogsWith("UI not found").empty());
    EXPECT_TRUE(LogsWith("past the bar").empty());
    // The event names the aimed slot, while the weapon goes to the first free row. B and C fill 0
    // and 1, so the first A is written to row 2 although it landed at 4, and the second goes to
    // row 3.
    EXPECT_EQ(Slots<Perm>(5), (std::vector<std::string>{"B", "C", "A", "A"}));
    EXPECT_NE(IconIn(2), nullptr);
    EXPECT_NE(IconIn(3), nullptr);
    EXPECT_EQ(IconIn(4), nullptr);
}

TEST_F(CraftQueueFixture, CraftWithoutAnIconIsWrittenWithoutItsFlight) {
    Fill<Perm>({"B"});
    queue->QueueCraftOperation(Weapon("Off"), false, false, 0.f);
    // A null weapon is turned away with one error and leaves nothing to write, whereas Off, which
    // has no prefab, logs three errors and stays queued.
    queue->QueueCraftOperation(nullptr, false, false, 0.f);
    const std::vector<std::string> expected = {"[WeaponOperationManager] No prefab found for weapon: Test Off",
                                               "[WeaponOperationManager] Failed to create weapon icon!",
                                               "[WeaponOperationManager] Failed to create flying icon for Op",
                                               "[WeaponOperationManager] Weapon is null!"};
    std::vector<std::string> errors;
    // Only the start of a line is compared, so text may follow the fixed part. The order of the
    // errors counts as well.
    for (const std::string& line : log.lines)
        for (const std::string& e : expected)
            if (line.rfind(e, 0) == 0) errors.push_back(e);
    EXPECT_EQ(errors, expected);
    // The paid craft is not lost: it is written once the queue runs, with no icon to wait for.
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    EXPECT_EQ(queue->QueuedOperationCount(), 0);
    EXPECT_EQ(WeaponOperationManager::GetCurrentFilledSlotCount(), 2);
    EXPECT_EQ(Slots<Perm>(2), (std::vector<std::string>{"B", "Off"}));
}

TEST_F(CraftQueueFixture, FreedSlotsReAimTheIconsStillInTheAir) {
    Fill<Perm>({"B", "C", "D", "", ""});
    // Two A's are one short of a merge, so the final rows still show both.
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    EXPECT_EQ(Targets(), (std::vector<int>{3, 4}));
    // Still on the way to the centre: the new targets wait for the slot flight.
    Fill<Perm>({"B"});
    queue->NotifySlotsChanged();
    EXPECT_EQ(Targets(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_NE(IconIn(1), nullptr);
    EXPECT_NE(IconIn(2), nullptr);
}

TEST_F(CraftQueueFixture, TapPlayBatchSpreadsItsCentreStopsSymmetrically) {
    struct Case {
        int count;
        float spacing;
        std::vector<float> offsets;
    };
    // Offsets follow (i - (count - 1) / 2) * spacing. For 4 crafts at 100, index 0 gives -1.5 *
    // 100 = -150 and index 3 gives 150. A count of 0 queues nothing.
    const Case cases[] = {
        {1, 100.f, {0.f}},
        {3, 100.f, {-100.f, 0.f, 100.f}},
        {4, 100.f, {-150.f, -50.f, 50.f, 150.f}},
        {2, 40.f, {-20.f, 20.f}},
        {0, 100.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Has to be set before the batch is queued, as the offsets are read from the operations
        // straight afterwards.
        queue->tapPlayBonusCenterSpreadFallback = c.spacing;
        queue->QueueTapPlayBonusCraftBatch(Weapon("A"), c.count, true);
        std::vector<float> offsets;
        for (const auto& op : queue->Operations()) offsets.push_back(op->CenterGatherOffsetX);
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_FALSE(queue->HasPendingTapPlayBonusOperations());
        // Draining the queue keeps this case's operations out of the list the next case reads.
        ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    }
}

TEST_F(CraftQueueFixture, LevelStartWithCraftsInFlightRefreshesTheBarOnceIdle) {
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    // With a craft in the air, the level start only notes that a refresh is owed; the queue going
    // idle is what sets it off.
    merge->OnLevelStart(nullptr);
    EXPECT_EQ(LogsWith("[MergeManager] OnLevelStart: ops in flight").size(), 1u);
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    EXPECT_EQ(LogsWith("[MergeManager] OnWeaponOperationsIdle: refreshing equipment bar after in-flight ops.").size(),
              1u);

    // Nothing in flight at the next start: no deferred refresh.
    merge->OnLevelFinish(nullptr);
    merge->OnLevelStart(nullptr);
    queue->TryRefreshSlotsWhenIdle();
    // The log is cumulative, so a count still at 1 means the second start added no line.
    EXPECT_EQ(LogsWith("[MergeManager] OnLevelStart: ops in flight").size(), 1u);
    EXPECT_EQ(LogsWith("[MergeManager] OnWeaponOperationsIdle").size(), 1u);
}

TEST_F(CraftQueueFixture, IconLostOnTheWayStillLandsAndItsWeaponIsWritten) {
    struct Case {
        const char* what;
        float after;
    };
    // 0.2 s falls within the 0.5 s move to the centre. 1.1 s is after the centre stop, which ends
    // at about 0.9 s, and before the landing at about 1.4 s.
    const Case cases[] = {{"on the way to the centre", 0.2f}, {"on the way to the slot", 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill<Perm>({"B"});
        queue->QueueCraftOperation(Weapon("C"), false, false, 0.f);
        h.StepSeconds(c.after);
        ASSERT_EQ(queue->FlyingIcons().size(), 1u);
        // Only the game object is destroyed. The queue keeps its operation, so the flight has to
        // run to its end with nothing to move.
        engine::Destroy(queue->FlyingIcons()[0]->IconTransform()->gameObject());
        ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
        EXPECT_EQ(Slots<Perm>(2), (std::vector<std::string>{"B", "C"}));
        // The idle queue's refresh draws the slot from the table again.
        EXPECT_NE(IconIn(1), nullptr);
    }
}

TEST_F(CraftQueueFixture, SlotStatesShowFilledAndReservedSlots) {
    Fill<Perm>({"B"});
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    using State = WeaponOperationManager::eSlotState;
    const std::vector<WeaponOperationManager::SlotStateInfo> states = queue->GetAllSlotStates();
    ASSERT_EQ(states.size(), 40u);
    struct Expect {
        int slot;
        State state;
        std::string name;
        int queuePosition;
    };
    // Queue positions count from 1, and -1 means no icon aims at the slot. A reserved slot shows
    // "-" as its name because its weapon is not written yet.
    const Expect expected[] = {{0, State::Filled, "Test B", -1},
                               {1, State::Reserved, "-", 1},
                               {2, State::Reserved, "-", 2},
                               {3, State::Empty, "-", -1},
                               {39, State::Empty, "-", -1}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.slot);
        EXPECT_EQ(states[static_cast<size_t>(e.slot)].State, e.state);
        EXPECT_EQ(states[static_cast<size_t>(e.slot)].WeaponName, e.name);
        EXPECT_EQ(states[static_cast<size_t>(e.slot)].TargetingIconQueue, e.queuePosition);
    }
    // The last valid index is 39; one past it gives an empty optional instead of a state.
    EXPECT_FALSE(queue->GetSlotState(40).has_value());
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
}

TEST_F(CraftQueueFixture, PassThatFailsDoesNotStopLaterCrafts) {
    bool armed = false;
    queue->ActionSlotStatesUpdated.Subscribe([&](const auto&) {
        if (!armed) return;
        // Disarmed before the throw, so the listener fails exactly once and later passes run
        // through.
        armed = false;
        throw std::runtime_error("listener failed");
    });
    Fill<Perm>({"B", ""});
    queue->QueueCraftOperation(Weapon("C"), false, false, 0.f);
    ASSERT_TRUE(h.StepUntil([&] { return Perm::GetEntity(1)->Weapon() != nullptr; }, 300));
    // Armed only after C is in row 1, so the exception strikes the remainder of the pass and not
    // the write itself.
    armed = true;
    // The queue has to leave its processing state although the pass was cut short, or D below
    // would wait behind a pass that never ends.
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 10));
    EXPECT_FALSE(armed);
    queue->QueueCraftOperation(Weapon("D"), false, false, 0.f);
    ASSERT_TRUE(h.StepUntil([&] { return WeaponOperationManager::GetCurrentFilledSlotCount() == 3; }, 300));
    EXPECT_EQ(Slots<Perm>(3), (std::vector<std::string>{"B", "C", "D"}));
}

}  // namespace

TEST_F(CraftQueueFixture, IconReAimedLateInItsSlotFlightLandsOnTime) {
    Fill<Perm>({"B", "C", "D", "", ""});
    queue->QueueCraftOperation(Weapon("A"), false, false, 0.f);
    ASSERT_EQ(Targets(), (std::vector<int>{3}));
    const auto icon = queue->FlyingIcons().front();
    // 0.5 s to the centre and 0.4 s there; then 0.45 s of the 0.5 s slot flight.
    ASSERT_TRUE(h.StepUntil([&] { return icon->IsInFlight(); }, 120));
    // Counted from the moment the slot flight is seen to begin, which leaves about 0.05 s of it to
    // run.
    h.StepSeconds(0.45f);
    ASSERT_TRUE(landings.empty());
    Fill<Perm>({"B"});
    queue->NotifySlotsChanged();
    ASSERT_EQ(icon->CurrentTargetSlot(), 1);
    // The slot flight still ends with its own scale tween, and the landing snaps the icon into
    // slot 1 instead of waiting out the 0.3 s re-aim move.
    h.StepSeconds(0.1f);
    EXPECT_EQ(landings, (std::vector<std::pair<std::string, int>>{{"A", 1}}));
    ASSERT_TRUE(h.StepUntil([&] { return !queue->IsProcessing(); }, 300));
    EXPECT_EQ(Widget(1)->SpawnedIcon(), IconIn(1));
    EXPECT_EQ(IconIn(1)->transform()->localPosition(), glm::vec3(0.f));
    EXPECT_EQ(Slots<Perm>(2), (std::vector<std::string>{"B", "A"}));
}
