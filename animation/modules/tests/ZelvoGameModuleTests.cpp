// The game's own clip modules: the jump arc, the text clips, the one-shot feedback clips and the
// shader float.
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "animation/ZelvoTimelineBuilder.h"
#include "animation/modules/game/ZelvoEffectClips.h"
#include "animation/modules/game/ZelvoJumpToTarget.h"
#include "animation/modules/game/ZelvoSetActive.h"
#include "animation/modules/game/ZelvoShaderFloatController.h"
#include "animation/modules/game/ZelvoTextClips.h"
#include "animation/tests/ZelvoTestSupport.h"
#include "platform/canvas/RectTransform.h"

namespace Qd::Zelvo::Testing {
namespace {

using namespace Vexa::Core::CustomZelvoModules;

// Counts the log lines of one type that contain a text, while alive.
struct LogCounter {
    // The handler captures this, so a counter must stay at the address where it was built. Both
    // the type and the text have to match for a line to count.
    LogCounter(engine::LogType type, std::string text) {
        sub = engine::Debug::logMessageReceived().Subscribe(
            [this, type, text](const std::string& message, const std::string&, engine::LogType t) {
                if (t == type && message.find(text) != std::string::npos) ++count;
            });
    }
    // Without this the log would go on calling a handler whose object is gone.
    ~LogCounter() { engine::Debug::logMessageReceived().Unsubscribe(sub); }
    int count = 0;
    engine::Subscription sub = 0;
};

// Evaluates one clip without a player. The same clip is passed again from call to call, so whether
// it is inside its span carries over between scrubs.
void Scrub(const std::shared_ptr<ZelvoClip>& clip, float t) {
    const ZelvoClipList list{clip};
    ZelvoClipsPlayUtility::EvaluateForce(&list, t);
}

TEST(ZelvoJumpToTarget, ArcsToTheHeightAtTheMiddleAndLandsAtBothEnds) {
    ZelvoScene scene;
    auto* jumper = engine::GameObject::Create("jumper")->transform();
    auto clip = std::make_shared<ZelvoJumpToTarget>();
    clip->Targets().AddTarget(jumper);
    SetZelvoFromTo(clip->Position, glm::vec3(0), glm::vec3(10, 0, 0), Linear());
    SetZelvoFromTo(clip->Height(), 2.f, 2.f, Linear());
    struct Case {
        float t;
        glm::vec3 expected;
    };
    // The path gives x = 10 * t and the arc y = 2 * sin(pi * t), so 0.5 gives 5 and 2. The last
    // case stops just short of 1 to stay inside the span; the lift left there is about 0.0006,
    // well under the tolerance.
    for (const Case c : {Case{0.f, {0, 0, 0}}, Case{0.5f, {5, 2, 0}}, Case{0.9999f, {10, 0, 0}}}) {
        Scrub(clip, c.t);
        EXPECT_NEAR(jumper->position().x, c.expected.x, 1e-2f) << c.t;
        EXPECT_NEAR(jumper->position().y, c.expected.y, 1e-2f) << c.t;
    }
    // A "by" end is the authored end itself, not the current position plus it.
    Scrub(clip, 1.f);
    // The scrub to 1 left the span, so the next one enters again and takes x = 3 as its start.
    // Halfway from 3 to 10 is 6.5; an end of 3 + 10 would give 8.
    jumper->SetPosition({3, 0, 0});
    SetZelvoFromCurrent(clip->Position, ZelvoInterpolationType::FromCurrentByOne, glm::vec3(10, 0, 0), Linear());
    Scrub(clip, 0.5f);
    EXPECT_NEAR(jumper->position().x, 6.5f, 1e-4f);
}

engine::Text* NewText(const std::string& text) {
    auto* go = engine::GameObject::Create<engine::RectTransform>("label");
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
}

TEST(ZelvoTypeWriter, RevealsOneCharacterPerShareOfTheSpan) {
    ZelvoScene scene;
    auto* label = NewText("");
    auto* player = scene.NewPlayer(2.f);
    // Ten characters over 2 s take 0.2 s each. The times used below fall in the middle of a share,
    // 0.3 / 0.2 = 1.5 and 1.9 / 0.2 = 9.5, so rounding cannot tip them into a neighbour.
    auto& writer = AddZelvoClip<ZelvoTypeWriter>(*player, 0.f, 2.f);
    writer.glyphAnimator = label;
    writer.textToShow = "0123456789";
    player->PlayAnimation();
    scene.Step(1, 0.1f);  // set-up hides the text; clip time 0 shows the first character
    EXPECT_EQ(label->visibleText(), "0");
    scene.Step(1, 0.3f);  // 0.3 s: the character of the second 0.2 s share
    EXPECT_TRUE(label->IsCharacterVisible(1));
    EXPECT_FALSE(label->IsCharacterVisible(2));
    scene.Step(1, 1.6f);  // 1.9 s: the last one; those skipped between evaluations stay hidden
    EXPECT_EQ(label->visibleText(), "019");
}

TEST(ZelvoTypeWriter, EmptyTextOrZeroSpanRevealsWithoutFault) {
    struct Case {
        const char* text;
        float duration;
        const char* visibleAtEnd;
    };
    const Case cases[] = {{"", 1.f, ""}, {"abc", 0.f, "abc"}};
    for (const Case& c : cases) {
        ZelvoScene scene;
        // The label starts with other text, so the empty case also shows that set-up replaced it.
        auto* label = NewText("old");
        auto* player = scene.NewPlayer(1.f);
        auto& writer = AddZelvoClip<ZelvoTypeWriter>(*player, 0.f, c.duration);
        writer.glyphAnimator = label;
        writer.textToShow = c.text;
        player->PlayAnimation();
        scene.Step(3, 0.5f);
        EXPECT_EQ(player->PlayState(), Qd_PlayState::Stopped);
        const std::string visible = label->visibleText();
        // The empty text has to match exactly. The zero-length clip reveals by progress, and which
        // characters come up depends on where it is evaluated, so one visible character is enough.
        EXPECT_TRUE(visible == c.visibleAtEnd || (c.duration == 0.f && !visible.empty())) << c.text;
    }
}

TEST(ZelvoSetText, ForwardKeepsTheNewTextBackwardRestoresTheOld) {
    for (Qd_PlayDirection direction : {Qd_PlayDirection::Forward, Qd_PlayDirection::Backward}) {
        ZelvoScene scene;
        auto* label = NewText("before");
        auto* player = scene.NewPlayer(1.f);
        player->SetDefaultPlayDirection(direction);
        // The span from 0.25 to 0.75 sits in the middle of the 1 s timeline, so half a second of
        // play is inside it in both directions and another half second is past it.
        auto& set = AddZelvoClip<ZelvoSetText>(*player, 0.25f, 0.5f);
        set.glyphText = label;
        set.textToSet = "after";
        player->PlayAnimation();
        scene.Step(2, 0.5f);
        EXPECT_EQ(label->text(), "after");
        scene.Step(2, 0.5f);
        EXPECT_EQ(label->text(), direction == Qd_PlayDirection::Forward ? "after" : "before");
    }
}

TEST(ZelvoGameModules, MissingPartsAreReportedAndNeverFault) {
    ZelvoScene scene;
    auto* player = scene.NewPlayer(1.f);
    auto& particles = AddZelvoClip<ZelvoParticleSystem>(*player, 0.f, 0.5f);
    particles.Targets();  // no targets: still played, with one warning per entry
    auto& shader = AddZelvoClip<ZelvoShaderFloatController>(*player, 0.f, 1.f);
    shader.Target = engine::GameObject::Create("plain")->transform();  // neither image nor renderer

    std::string error;
    // These are bare temporaries with no reference set, so each answers from its own test before
    // the base check is reached.
    EXPECT_TRUE(ZelvoSound().HasError(error));
    EXPECT_EQ(error, "AudioSource is not assigned");
    EXPECT_TRUE(ZelvoSetText().HasError(error));
    EXPECT_EQ(error, "Text is not set");
    EXPECT_TRUE(ZelvoTypeWriter().HasError(error));
    EXPECT_EQ(error, "GLYPH is not set");
    EXPECT_TRUE(ZelvoUIParticles().HasError(error));
    EXPECT_EQ(error, "Particle Image is not set");

    // Both counters must exist before playback starts, because they hear only what is logged while
    // they are subscribed.
    LogCounter noTargets(engine::LogType::Warning, "No targets found for ZelvoParticleSystem.");
    LogCounter noMaterial(engine::LogType::Error, "Material is not assigned or found on the target.");
    player->PlayAnimation();
    scene.Step(3, 0.25f);  // evaluations at 0, 0.25 and 0.5
    EXPECT_EQ(noTargets.count, 0) << "a clip without targets reports an error and is not played";
    EXPECT_EQ(noMaterial.count, 3) << "once per evaluation";
    EXPECT_EQ(shader.CurrentMaterial(), nullptr);
}

TEST(ZelvoGameModules, HapticAndSetActiveActAtTheirSteps) {
    ZelvoScene scene;
    // The records are not part of the scene, so entries from an earlier test would upset the
    // counts below.
    sdk::Haptics::ClearRecords();
    auto* player = scene.NewPlayer(1.f);
    auto& haptic = AddZelvoClip<Vexa::Core::Scripts::CustomZelvoModules::ZelvoHaptic>(*player, 0.5f, 0.1f);
    haptic.Preset = sdk::HapticPreset::HeavyImpact;
    auto* box = engine::GameObject::Create("box");
    auto& active = AddZelvoClip<ZelvoSetActive>(*player, 0.25f, 0.25f);
    active.Targets().AddTarget(box->transform());
    active.activeOnInit = ZelvoSetActive::ActiveType::Disabled;
    active.activeOnEnter = ZelvoSetActive::ActiveType::Enabled;
    active.activeOnExit = ZelvoSetActive::ActiveType::Disabled;

    // The first step evaluates at 0 and the next ones at 0.25, 0.5 and 0.75, so each step after it
    // lands on or past one edge of a span.
    player->PlayAnimation();
    scene.Step(1, 0.25f);
    EXPECT_FALSE(box->activeSelf()) << "init";
    scene.Step(1, 0.25f);
    EXPECT_TRUE(box->activeSelf()) << "entered at 0.25";
    EXPECT_TRUE(sdk::Haptics::records().empty());
    scene.Step(1, 0.25f);
    ASSERT_EQ(sdk::Haptics::records().size(), 1u) << "entered at 0.5";
    EXPECT_TRUE(box->activeSelf()) << "0.5 is still inside the span";
    scene.Step(1, 0.25f);
    EXPECT_FALSE(box->activeSelf()) << "left at 0.75";
    EXPECT_EQ(sdk::Haptics::records()[0].preset, sdk::HapticPreset::HeavyImpact);
}

}  // namespace
}  // namespace Qd::Zelvo::Testing
