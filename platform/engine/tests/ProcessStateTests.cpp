#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/testing/Harness.h"

namespace engine::test {
namespace {

struct Named {
    explicit Named(std::string n) : name(std::move(n)) {}
    ~Named() { std::fprintf(stderr, "gone %s\n", name.c_str()); }
    std::string name;
};

// Reads a state in its destructor, as components that unsubscribe or unregister there do.
class ReadsStateWhenDestroyed : public Behaviour {
public:
    ~ReadsStateWhenDestroyed() override { std::fprintf(stderr, "object read %s\n", state->name.c_str()); }
    Named* state = nullptr;
};

// The child exits with the object still in its scene and nothing reset: what a program that
// returns from main without resetting the engine does.
[[noreturn]] void ExitWithAnObjectLive() {
    testing::Harness harness(std::filesystem::path(::testing::TempDir()) / "vexa-process-state-exit");
    Named& first = ProcessState::Make<Named>("first");
    Named& second = ProcessState::Make<Named>("second");
    (void)first;
    GameObject::Create("holder")->AddComponent<ReadsStateWhenDestroyed>()->state = &second;
    App::AddResetHook([&second] { std::fprintf(stderr, "reset with %s\n", second.name.c_str()); });
    App::Step(1.f / 60);
    std::exit(0);
}

TEST(ProcessStateDeathTest, AtExitTheEngineResetsAndReleasesObjectsBeforeStatesGoNewestFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithAnObjectLive(), ::testing::ExitedWithCode(0),
                "reset with second\n(.*\n)?object read second\n(.*\n)*gone second\n(.*\n)*gone first\n");
    std::error_code ec;  // the child's data folder: it exits without removing it
    std::filesystem::remove_all(std::filesystem::path(::testing::TempDir()) / "vexa-process-state-exit", ec);
}

TEST(ProcessState, EveryMakeIsItsOwnState) {
    int& a = ProcessState::Make<int>(1);
    int& b = ProcessState::Make<int>(1);
    EXPECT_NE(&a, &b);
    b = 2;
    EXPECT_EQ(a, 1);
}

}  // namespace
}  // namespace engine::test
