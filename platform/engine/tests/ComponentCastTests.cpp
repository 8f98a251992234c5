#include "platform/engine/ComponentCast.h"

#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

// An interface beside the component base, so the cast moves the pointer.
struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Padding {
    virtual ~Padding() = default;
    long pad[3] = {};
};
class Button : public Padding, public Behaviour, public Clickable {};
class FancyButton : public Button {};
class Label : public Behaviour {};

// The kept offset gives what a dynamic_cast gives, for each object of a type and for the types
// that derive from it, and a type that is not a T stays not one.
TEST(ComponentCast, GivesWhatADynamicCastGivesForEveryObjectOfAType) {
    testing::Harness h;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    Button* a = first->AddComponent<Button>();
    Label* label = first->AddComponent<Label>();
    FancyButton* b = second->AddComponent<FancyButton>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the kept offsets
        SCOPED_TRACE(pass);
        for (Component* c : {static_cast<Component*>(a), static_cast<Component*>(b), static_cast<Component*>(label)}) {
            EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c));
            EXPECT_EQ(ComponentCast<Button>(c), dynamic_cast<Button*>(c));
            EXPECT_EQ(ComponentCast<const Behaviour>(static_cast<const Component*>(c)),
                      dynamic_cast<const Behaviour*>(c));
        }
        EXPECT_EQ(ComponentCast<Clickable>(label), nullptr);
        EXPECT_EQ(first->GetComponent<Clickable>(), static_cast<Clickable*>(a));
        EXPECT_EQ(second->GetComponent<Clickable>(), static_cast<Clickable*>(b));
        EXPECT_EQ(second->GetComponent<Label>(), nullptr);
    }
    EXPECT_EQ(ComponentCast<Button>(static_cast<Component*>(nullptr)), nullptr);
    second->GetComponent<Clickable>()->clicks = 3;
    EXPECT_EQ(b->clicks, 3) << "the cast reaches the object's own part";
}

// More types than the cast keeps close at hand, cast in turns so they push each other out: each
// cast still gives what a dynamic_cast gives.
template <int N>
class Numbered : public std::conditional_t<N % 3 == 0, Button, Behaviour> {};

template <int... N>
void AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Numbered<N>>(), ...);
}

TEST(ComponentCast, ManyTypesCastInTurnsStayRight) {
    testing::Harness h;
    GameObject* go = GameObject::Create("many");
    AddNumbered(go, std::make_integer_sequence<int, 40>{});
    for (int pass = 0; pass < 3; ++pass) {
        for (Component* c : go->components()) {
            ASSERT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c)) << pass;
            ASSERT_EQ(ComponentCast<Behaviour>(c), dynamic_cast<Behaviour*>(c)) << pass;
            ASSERT_EQ(ComponentCast<Label>(c), nullptr) << pass;
        }
    }
}

}  // namespace
}  // namespace engine::test
