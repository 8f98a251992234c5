// The clips' diagnostic lines and their random draws, played by a player as the game plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/ZelvoAction.h"
#include "animation/ZelvoRandom.h"
#include "animation/modules/ZelvoSetActions.h"
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/ZelvoClipScale.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "core/shared/Qd_Debug.h"
#include "platform/engine/Random.h"

namespace Qd::Zelvo::Testing {
namespace {

using Modules::ZelvoClipScale;

// Collects the library's debug lines while it lives.
struct DebugLines {
    // The listener captures this, so the object must stay at one address while it is registered.
    // Messages arrive as string views and are copied into owned strings, because the views need
    // not outlive the call. Lines and contexts grow together, so equal indexes belong to the same
    // message.
    DebugLines() {
        Qd_Debug::SetListener([this](Qd_Debug::Level, std::string_view message, const void* context) {
            lines.emplace_back(message);
            contexts.push_back(context);
        });
    }
    // The destructor body runs before the vectors are destroyed, so the listener is gone before
    // the storage it writes to.
    ~DebugLines() { Qd_Debug::SetListener({}); }
    std::vector<std::string> lines;
    std::vector<const void*> contexts;
};

// ORs the flags through their integer values and casts the result back. An empty list gives 0, and
// naming a flag twice changes nothing.
ZelvoClipDebugFlag Flags(std::initializer_list<ZelvoClipDebugFlag> flags) {
    std::int32_t bits = 0;
    for (ZelvoClipDebugFlag f : flags) bits |= static_cast<std::int32_t>(f);
    return static_cast<ZelvoClipDebugFlag>(bits);
}

TEST(ZelvoClipDebug, EachLifecycleStepWritesItsLineOnlyUnderItsFlag) {
    using F = ZelvoClipDebugFlag;
    struct Case {
        const char* name;
        ZelvoClipDebugFlag flags;
        std::vector<std::string> expected;
    };
    // The expected lists are in order of occurrence: the loop's completion comes after the clip's
    // exit and before the end of playing. The partial cases show that a flag lets through its own
    // line and no neighbour's.
    const Case cases[] = {
        {"no flag", F::None, {}},
        {"every flag",
         Flags({F::Init, F::Enter, F::Exit, F::StartZelvoPlayer, F::CompleteZelvoPlayer, F::StartTimeline,
                F::CompleteTimeline}),
         {"Init Clip: ZelvoClipScale", "Start Playing Clip: ZelvoClipScale", "Start Loop Clip: ZelvoClipScale",
          "On Enter Clip: ZelvoClipScale", "On Exit Clip: ZelvoClipScale", "Complete Loop Clip: ZelvoClipScale",
          "Complete Playing Clip: ZelvoClipScale"}},
        {"enter and exit only",
         Flags({F::Enter, F::Exit}),
         {"On Enter Clip: ZelvoClipScale", "On Exit Clip: ZelvoClipScale"}},
        {"init and the loop's end",
         Flags({F::Init, F::CompleteTimeline}),
         {"Init Clip: ZelvoClipScale", "Complete Loop Clip: ZelvoClipScale"}},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        // Declared after the scene and before the player and clip, so it hears everything from
        // their creation on, and is destroyed before the scene, whose teardown then adds no lines.
        DebugLines debug;
        ZelvoPlayer* player = scene.NewPlayer(1.f);
        auto* target = engine::GameObject::Create("Target")->transform();
        auto& clip = AddZelvoClip<ZelvoClipScale>(*player, 0.2f, 0.3f, "Scale");
        clip.Targets().AddTarget(target);
        SetZelvoFromTo(clip.Scale(), glm::vec3(1.f), glm::vec3(2.f));
        // Set after the clip is added but before play starts. The init line is still expected, so
        // it has to be written once playing begins.
        clip.SetDebugFlags(c.flags);
        player->PlayAnimation();
        scene.Step(8, 0.2f);
        EXPECT_EQ(debug.lines, c.expected) << c.name;
        // The clip is cast to its ZelvoClip base before becoming a void pointer, since a base
        // subobject can have a different address from the full object and void pointers compare by
        // raw address.
        for (const void* context : debug.contexts)
            EXPECT_EQ(context, static_cast<const void*>(static_cast<const ZelvoClip*>(&clip)))
                << c.name << ": the clip is the context";
        EXPECT_FLOAT_EQ(target->localScale().x, 2.f) << c.name << ": the lines change nothing of the run";
    }
}

TEST(ZelvoClipDebug, ThePlayerWritesItsRunLinesUnderItsFlags) {
    using F = ZelvoPlayerDebugFlags;
    struct Case {
        const char* name;
        ZelvoPlayerDebugFlags flags;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no flag", F::None, {}},
        {"every flag, two passes",
         static_cast<F>(1 | 2 | 4 | 8),
         {"On Start Playing", "On Start Timeline", "On Complete Timeline", "On Start Timeline", "On Complete Timeline",
          "On Complete Playing"}},
        {"the passes only", F::StartTimeline, {"On Start Timeline", "On Start Timeline"}},
    };
    for (const Case& c : cases) {
        ZelvoScene scene;
        DebugLines debug;
        ZelvoPlayer* player = scene.NewPlayer(0.5f);
        player->SetLoopCount(2);
        player->SetDebugFlags(c.flags);
        player->PlayAnimation();
        // Eight steps of 0.2 advance 1.6 in total, which must cover both passes, as the full case
        // also expects the closing line.
        scene.Step(8, 0.2f);
        EXPECT_EQ(debug.lines, c.expected) << c.name;
        for (const void* context : debug.contexts) EXPECT_EQ(context, static_cast<const void*>(player)) << c.name;
    }
}

// An action made in code is named after its display name, or its own type name without the
// namespaces (a readable name, not the compiler's mangled one).
class CountingAction : public ZelvoAction {};

TEST(ZelvoClipDebug, ANewActionIsNamedAfterItsDisplayNameOrItsTypeName) {
    EXPECT_EQ(
        ZelvoAction::CreateInstance<Modules::ZelvoActionSetDuration>(false, ZelvoActionGroup::OnInit)->ActionName(),
        "Set Duration");
    // Enabled and group are passed here as true and OnEnterClip, then read back below to show that
    // creation stores both.
    const auto plain = ZelvoAction::CreateInstance<CountingAction>(true, ZelvoActionGroup::OnEnterClip);
    EXPECT_EQ(plain->ActionName(), "CountingAction");
    EXPECT_TRUE(plain->IsEnabled());
    EXPECT_EQ(plain->ActionGroup(), ZelvoActionGroup::OnEnterClip);
}

// A clip's play chance draws from the clips' own stream: the game's seeded numbers stay where
// they were, and the same seed gives the same passes.
TEST(ZelvoClipDebug, PlayChanceDrawsLeaveTheGameRandomAlone) {
    std::vector<bool> firstRun;
    for (int run = 0; run < 2; ++run) {
        ZelvoScene scene;
        // Both generators are reseeded in each run, with separate seeds. The game's state is
        // captured only after seeding, so any draw from it during the twelve plays would show up
        // as a difference.
        engine::Random::InitState(11);
        ZelvoRandom::InitState(5);
        const engine::Random::State before = engine::Random::state();
        std::vector<bool> passes;
        for (int i = 0; i < 12; ++i) {
            ZelvoPlayer* player = scene.NewPlayer(0.1f);
            Trace trace;
            auto clip = std::make_shared<RecordingClip>(&trace, 0.f, 0.1f);
            clip->SetPlayChance(50);
            player->AddClip(clip);
            player->PlayAnimation();
            scene.Step(2, 0.1f);
            // An Enter in this iteration's own trace means the chance let the clip play; its
            // absence means the clip was skipped.
            passes.push_back(std::find(trace.begin(), trace.end(), "Enter") != trace.end());
        }
        EXPECT_EQ(engine::Random::state(), before) << "run " << run;
        // At a chance of 50, both outcomes must turn up among the twelve, or a chance that is
        // ignored would pass unnoticed.
        EXPECT_NE(std::count(passes.begin(), passes.end(), true), 0);
        EXPECT_NE(std::count(passes.begin(), passes.end(), false), 0);
        // The first run is kept as the reference and the second must match it position by
        // position, not just in its number of plays.
        if (run == 0) firstRun = passes;
        else EXPECT_EQ(passes, firstRun) << "the same seed plays the same passes";
    }
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
