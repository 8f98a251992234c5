/*
 * Subscribes listeners to the event manager, publishes, and compares the recorded calls in content
 * and order. Events are found either by type or by a text key, and a key can hold listeners
 * without an argument next to listeners that take one. Most tests share a recorder whose handlers
 * append to a single list, so the list shows which handler ran, with what value and when. The
 * final test lets a component's listener interfaces decide what gets subscribed.
 */
#include "core/shared/Qd_EventsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared/IQd_EventListener.h"
#include "core/shared/Qd_EventAutoRegister.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

struct BaseEvent {
    int value = 0;
};
struct DerivedEvent : BaseEvent {};

// Each handler adds its own prefix, so one list is enough to tell the handlers apart and to see
// their order.
struct Recorder {
    std::vector<std::string> calls;
    void OnBase(const BaseEvent& e) { calls.push_back("base " + std::to_string(e.value)); }
    void OnDerived(const DerivedEvent& e) { calls.push_back("derived " + std::to_string(e.value)); }
    void OnInt(const int& v) { calls.push_back("int " + std::to_string(v)); }
    void OnText(const std::string& v) { calls.push_back("text " + v); }
    void OnSimple() { calls.push_back("simple"); }
};

class EventsFixture : public ::testing::Test {
protected:
    engine::testing::Harness harness;  // the reset clears every map
    Recorder r;
};

TEST_F(EventsFixture, TypedEventsAreKeyedByTheTypeArgument) {
    Qd_EventsManager::Subscribe<BaseEvent>({&r, &Recorder::OnBase});
    Qd_EventsManager::Subscribe<DerivedEvent>({&r, &Recorder::OnDerived});
    DerivedEvent e;
    e.value = 4;
    // The type argument alone selects the listeners. The object is a DerivedEvent, but published
    // as BaseEvent it reaches only the base handler, and publishing it as DerivedEvent does not
    // reach the base handler as well.
    Qd_EventsManager::Publish<BaseEvent>(e);
    Qd_EventsManager::Publish<DerivedEvent>(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"base 4", "derived 4"}));
}

TEST_F(EventsFixture, UnsubscribeRemovesTheLastOccurrenceAndDropsEmptyEntries) {
    std::vector<int> order;
    const Qd_Action<const int&> first(&order, [&](const int&) { order.push_back(1); });
    const Qd_Action<const int&> second(&r, [&](const int&) { order.push_back(2); });
    Qd_EventsManager::Subscribe<int>(first);
    Qd_EventsManager::Subscribe<int>(second);
    Qd_EventsManager::Subscribe<int>(first);
    // The list is first, second, first. Removing the last occurrence leaves 1, 2, whereas removing
    // the earliest one would leave 2, 1.
    Qd_EventsManager::Unsubscribe<int>(first);
    Qd_EventsManager::Publish<int>(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    Qd_EventsManager::Unsubscribe<int>(first);
    Qd_EventsManager::Unsubscribe<int>(second);
    // The entry goes away with its last listener, so HasTypedEvent is true only while somebody is
    // subscribed.
    EXPECT_FALSE(Qd_EventsManager::HasTypedEvent<int>());
    Qd_EventsManager::Unsubscribe<int>(second);  // no entry: nothing happens
}

TEST_F(EventsFixture, ListenersChangedDuringDispatchAffectOnlyLaterPublishes) {
    int late = 0;
    const Qd_Action<> lateListener(&late, [&] { ++late; });
    // This listener adds another one while its own event is being dispatched. The running publish
    // does not reach the addition, so late is still 0. The second publish calls it once and adds a
    // second copy, which again has to wait.
    Qd_EventsManager::Subscribe("tick", Qd_Action<>(&r, [&] { Qd_EventsManager::Subscribe("tick", lateListener); }));
    Qd_EventsManager::Publish("tick");
    EXPECT_EQ(late, 0);
    Qd_EventsManager::Publish("tick");
    EXPECT_EQ(late, 1);
}

TEST_F(EventsFixture, GenericKeyKeepsTheArgumentTypeOfItsFirstSubscription) {
    // The first subscription with an argument ties the key to int. Listeners without an argument
    // are kept separately and do not affect that type.
    Qd_EventsManager::Subscribe<int>("score", {&r, &Recorder::OnInt});
    Qd_EventsManager::Subscribe("score", {&r, &Recorder::OnSimple});

    try {
        Qd_EventsManager::Subscribe<std::string>("score", {&r, &Recorder::OnText});
        ADD_FAILURE() << "a second argument type was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Key 'score' is already registered with a different parameter type.");
    }
    try {
        // Unsubscribing with the wrong type throws too, though with a different message from
        // subscribing. Publishing with the wrong type does not throw.
        Qd_EventsManager::Unsubscribe<std::string>("score", {&r, &Recorder::OnText});
        ADD_FAILURE() << "a mismatched unsubscribe was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Key 'score' is not registered with Action<string>.");
    }

    Qd_EventsManager::Publish<std::string>("score", "x");  // generic list skipped, simple still runs
    Qd_EventsManager::Publish<int>("score", 7, false);     // simple listeners not reached
    Qd_EventsManager::Publish<int>("score", 8);
    // The text publish adds only "simple", the second publish only "int 7", and the third adds
    // "int 8" before "simple", since listeners with an argument run ahead of those without.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"simple", "int 7", "int 8", "simple"}));
}

TEST_F(EventsFixture, NamedEntriesDisappearWhenTheirListsEmpty) {
    Qd_EventsManager::Subscribe("door", {&r, &Recorder::OnSimple});
    Qd_EventsManager::Subscribe<int>("door", {&r, &Recorder::OnInt});
    Qd_EventsManager::Unsubscribe("door", {&r, &Recorder::OnSimple});
    EXPECT_TRUE(Qd_EventsManager::HasNamedEvent("door"));  // the generic entry remains
    // The action is built anew from the same object and method, and that is enough to match the
    // subscribed one.
    Qd_EventsManager::Unsubscribe<int>("door", {&r, &Recorder::OnInt});
    EXPECT_FALSE(Qd_EventsManager::HasNamedEvent("door"));

    Qd_EventsManager::Subscribe("", {&r, &Recorder::OnSimple});  // the empty key is ordinary
    Qd_EventsManager::Subscribe<int>("", {&r, &Recorder::OnInt});
    // One call removes the key from both maps, with and without an argument.
    Qd_EventsManager::ClearNamedEvent("");
    EXPECT_FALSE(Qd_EventsManager::HasNamedEvent(""));
}

TEST_F(EventsFixture, LogAllEventsListsEveryMap) {
    Qd_EventsManager::Subscribe<BaseEvent>({&r, &Recorder::OnBase});
    // Subscribing the same action twice is not merged. The log shows the difference between its
    // numbers: Count is 1 for the one event type, Listeners is 2.
    Qd_EventsManager::Subscribe<BaseEvent>({&r, &Recorder::OnBase});
    Qd_EventsManager::Subscribe("a", {&r, &Recorder::OnSimple});
    engine::testing::LogCapture log;
    Qd_EventsManager::LogAllEvents();
    // The type is printed without its namespace, and a map with no entries still gets its heading
    // line.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"=== EventManager Subscriptions ===", "[Typed] Count: 1",
                                                     "  Type: BaseEvent \u2192 Listeners: 2", "[Named] Count: 1",
                                                     "  Key: \"a\" \u2192 Listeners: 1", "[Generic Named] Count: 0"}));
}

struct Pickup {
    int amount = 0;
};
struct Hit {
    int damage = 0;
};

// Listens to two event types through two interfaces, so registering it has to find both. Each
// event type has its own OnEvent overload.
class ListeningComponent : public engine::Behaviour, public IQd_EventListener<Pickup>, public IQd_EventListener<Hit> {
public:
    void OnEvent(const Pickup& e) override { seen.push_back("pickup " + std::to_string(e.amount)); }
    void OnEvent(const Hit& e) override { seen.push_back("hit " + std::to_string(e.damage)); }
    std::vector<std::string> seen;
};

TEST_F(EventsFixture, AutoRegisterSubscribesEveryListenedTypeOncePerCall) {
    auto* go = engine::GameObject::Create("listener");
    auto* listener = go->AddComponent<ListeningComponent>();
    auto* plain = go->AddComponent<engine::Behaviour>();

    Qd_EventAutoRegister::RegisterListeners(listener);
    // Registering again adds a second subscription for both event types. The Pickup is therefore
    // heard twice, and each UnregisterListeners call takes away one subscription per type: the
    // first Hit arrives once, the second not at all.
    Qd_EventAutoRegister::RegisterListeners(listener);
    Qd_EventAutoRegister::RegisterListeners(plain);  // no listener interface: left alone
    Qd_EventsManager::Publish<Pickup>(Pickup{3});
    Qd_EventAutoRegister::UnregisterListeners(listener);
    Qd_EventsManager::Publish<Hit>(Hit{5});
    Qd_EventAutoRegister::UnregisterListeners(listener);
    Qd_EventsManager::Publish<Hit>(Hit{6});

    EXPECT_EQ(listener->seen, (std::vector<std::string>{"pickup 3", "pickup 3", "hit 5"}));
    EXPECT_FALSE(Qd_EventsManager::HasTypedEvent<Hit>());
}

}  // namespace
}  // namespace Qd
