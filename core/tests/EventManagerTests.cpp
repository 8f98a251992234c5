/*
 * Exercises the static EventManager bus with rows of an event table: subscription, dispatch,
 * payloads, failures and the scoped form of listening. The fixture loads two event rows from
 * inline JSON and puts a bus on a scene object, since starting to listen and raising need a live
 * bus. Recording listeners append names to a shared list, which tests compare after raising an
 * event, so both the calls made and their order are checked.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "data/Tables.h"
#include "data/core/DB_EventBus.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"
#include "platform/tabledb/ContentLoader.h"
#include "platform/tabledb/Database.h"

using Vexa::Core::EventListener;
using Vexa::Core::EventPayload;
using Vexa::Core::Managers::EventManager;

namespace {

// A database holding the event rows, and the bus on a scene object.
class EventBusTest : public testing::Test {
protected:
    EventBusTest() {
        engine::Debug::SetEchoToStderr(false);
        // Order matters: the tables are registered before the JSON is loaded, and the rows are
        // looked up after that.
        data::RegisterTables(db);
        tabledb::Database::SetCurrent(&db);
        tabledb::ContentLoader::LoadTexts(
            db, {{"EventBus.json",
                  R"({"table": "EventBus", "rows": [{"name": "OnLevelLoad"}, {"name": "OnLevelStart"}]})"}});
        levelLoad = DB_EventBus::E_OnLevelLoad();
        levelStart = DB_EventBus::E_OnLevelStart();
        engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    }
    // The current database is a global pointer while db belongs to this fixture, so the pointer is
    // cleared before db is destroyed.
    ~EventBusTest() override { tabledb::Database::SetCurrent(nullptr); }

    // A listener that appends its name to calls.
    EventListener Recording(const std::string& name) {
        // Every call builds a new listener, even for the same name, and the bus does not treat two
        // of them as equal. To unsubscribe, a test has to keep the listener it passed in.
        return [this, name](const EventPayload*) { calls.push_back(name); };
    }

    engine::testing::Harness harness;
    tabledb::Database db;
    DB_EventBus* levelLoad = nullptr;
    DB_EventBus* levelStart = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, ListenersRunInSubscriptionOrderPerEvent) {
    ASSERT_NE(levelLoad, nullptr);
    const EventListener a = Recording("a"), b = Recording("b"), other = Recording("other");
    EventManager::StartListening(levelLoad, a);
    EventManager::StartListening(levelLoad, b);
    EventManager::StartListening(levelLoad, a);  // the same callback twice runs twice
    EventManager::StartListening(levelStart, other);
    EventManager::TriggerEvent(levelLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));

    calls.clear();
    EventManager::StopListening(levelLoad, a);               // removes the last occurrence only
    EventManager::StopListening(levelLoad, Recording("a"));  // a new callback was never subscribed
    EventManager::TriggerEvent(levelLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventBusTest, RaisingWithoutListenersDoesNothing) {
    EventManager::TriggerEvent(levelStart);
    const EventListener a = Recording("a");
    EventManager::StartListening(levelStart, a);
    EventManager::StopListening(levelStart, a);
    EventManager::TriggerEvent(levelStart);
    EventManager::StopListening(levelLoad, a);  // no entry: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, ADispatchCallsTheListAsItWasWhenRaised) {
    const EventListener second = Recording("second");
    const EventListener late = Recording("late");
    // Changes the list in the middle of a dispatch: second is removed and late is added, yet this
    // raise still calls second and does not call late. The change takes effect at the next raise.
    const EventListener first = [&](const EventPayload*) {
        calls.push_back("first");
        EventManager::StopListening(levelLoad, second);
        EventManager::StartListening(levelLoad, late);
    };
    EventManager::StartListening(levelLoad, first);
    EventManager::StartListening(levelLoad, second);
    EventManager::TriggerEvent(levelLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    // Without this, first would run again in the next raise and subscribe late a second time.
    EventManager::StopListening(levelLoad, first);
    EventManager::TriggerEvent(levelLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, PayloadIsPassedUnchangedAndMayBeNull) {
    std::vector<const EventPayload*> seen;
    const EventListener a = [&](const EventPayload* p) { seen.push_back(p); };
    const EventListener b = [&](const EventPayload* p) { seen.push_back(p); };
    EventManager::StartListening(levelLoad, a);
    EventManager::StartListening(levelLoad, b);
    // The literal is stored in a std::any as int, so the any_cast below must name exactly int.
    const EventPayload payload{{"LevelIndex", 4}};
    EventManager::TriggerEvent(levelLoad, payload);
    EventManager::TriggerEvent(levelLoad);
    ASSERT_EQ(seen.size(), 4u);
    // Equal addresses show that both listeners get the raiser's own payload, not a copy. A
    // listener that keeps the pointer depends on the lifetime of the raiser's object.
    EXPECT_EQ(seen[0], &payload);
    EXPECT_EQ(seen[1], &payload);
    EXPECT_EQ(std::any_cast<int>(seen[0]->at("LevelIndex")), 4);
    // A raise without a payload passes null, so a listener must check before it reads.
    EXPECT_EQ(seen[2], nullptr);
    EXPECT_EQ(seen[3], nullptr);
}

// A raise is a plain nested call, not a queued one: inner finishes before outer returns, and so
// lands ahead of after.
TEST_F(EventBusTest, NestedRaisesRunInsideTheDispatch) {
    const EventListener inner = Recording("inner");
    const EventListener outer = [&](const EventPayload*) {
        calls.push_back("outer");
        EventManager::TriggerEvent(levelStart);
    };
    EventManager::StartListening(levelLoad, outer);
    EventManager::StartListening(levelStart, inner);
    EventManager::StartListening(levelLoad, Recording("after"));
    EventManager::TriggerEvent(levelLoad);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "after"}));
}

// The bus lets the exception through: listeners further down the order are not called, and the
// code that raised the event receives it.
TEST_F(EventBusTest, AFailingListenerEndsTheDispatchAndReachesTheRaiser) {
    EventManager::StartListening(levelLoad, [](const EventPayload*) { throw std::runtime_error("listener failed"); });
    EventManager::StartListening(levelLoad, Recording("after"));
    EXPECT_THROW(EventManager::TriggerEvent(levelLoad), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, NullRowsAndAMissingBusAreRefused) {
    const EventListener a = Recording("a");
    EXPECT_THROW(EventManager::StartListening(nullptr, a), std::invalid_argument);
    EXPECT_THROW(EventManager::TriggerEvent(nullptr), std::invalid_argument);
    EXPECT_THROW(EventManager::StopListening(nullptr, a), std::invalid_argument);

    engine::DestroyImmediate(EventManager::Current()->gameObject());
    // std::invalid_argument derives from std::logic_error, so a valid row is passed here to leave
    // the missing bus as the cause.
    EXPECT_THROW(EventManager::StartListening(levelLoad, a), std::logic_error);
    EXPECT_THROW(EventManager::TriggerEvent(levelLoad), std::logic_error);
    // Stopping is quiet without a bus, so clean-up code may run after the bus has gone. Even a
    // null row passes, though it throws while a bus exists.
    EXPECT_NO_THROW(EventManager::StopListening(levelLoad, a));
    EXPECT_NO_THROW(EventManager::StopListening(nullptr, a));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, AScopedListeningEndsWithItsHolderOrWithTheBus) {
    const EventListener a = Recording("a");
    {
        const engine::ScopedSubscription held = EventManager::Listen(levelLoad, a);
        EventManager::TriggerEvent(levelLoad);
    }
    EventManager::TriggerEvent(levelLoad);  // gone with its holder
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    // The listeners here are temporaries, so the holder is the test's one handle for ending the
    // subscription.
    engine::ScopedSubscription reset = EventManager::Listen(levelLoad, Recording("b"));
    engine::ScopedSubscription kept = EventManager::Listen(levelStart, Recording("c"));
    reset.Reset();
    EventManager::TriggerEvent(levelLoad);
    EventManager::TriggerEvent(levelStart);
    // The a is left over from the first part. The missing b shows that Reset ended that
    // subscription early, and c that the other holder was untouched.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));

    engine::DestroyImmediate(EventManager::Current()->gameObject());
    EXPECT_FALSE(kept.Active());
    kept.Reset();  // the bus went first: nothing to undo, nothing touched
}

}  // namespace
