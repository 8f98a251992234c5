/*
 * Plays sounds from small hand-made lists and checks which route each one takes. A plain entry
 * sounds as a one-shot on the shared audio source, while a looping or pitch-stepped entry gets a
 * player of its own. Tests build a component from a list, play by type, then read the outcome from
 * the Qd_SoundManager instance, which holds both the shared source and the active players. That
 * instance serves every component made in a test, so tests that make several clean up between
 * passes.
 */
#include "game/boot/SoundManager.h"

#include <optional>
#include <vector>

#include "game/testing/BootFixture.h"
#include "platform/engine/Time.h"

namespace Vexa::Game::Managers {
namespace {

using Type = SoundManager::SoundType;

// Building a component takes its list of entries by move. All entries made by Entry share the one
// clip below, so they differ only in type, volume, loop and pitch step.
class SoundManagerTest : public BootFixture {
protected:
    SoundManager* Make(std::vector<SoundManager::SoundData> list) {
        return engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>(std::move(list));
    }
    SoundManager::SoundData Entry(Type type, float volume = 1.f, bool loop = false, float pitchStep = 0.f) {
        return SoundManager::SoundData{type, engine::Ref<engine::AudioClip>(&clip), volume, loop, pitchStep};
    }
    Qd::Qd_SoundManager* Shared() { return Qd::Qd_SoundManager::Instance(); }
    // The pitch of the player handed out last.
    float LastPlayerPitch() { return Shared()->ActivePlayers().back()->AudioSource()->pitch(); }

    // The clip is shorter than the 0.5 s pauses used in the burst test and must outlive the
    // entries, which only refer to it.
    engine::AudioClip clip{"click", 0.3f};
};

TEST_F(SoundManagerTest, OneShotWithoutPitchStepPlaysOnTheSharedSource) {
    struct Case {
        float entryVolume;
        std::optional<float> customVolume;
        float heard;
    };
    // A custom volume replaces the entry's volume instead of scaling it: 0.25 is heard, not 0.7
    // times 0.25, which would be 0.175.
    for (const Case& c : std::vector<Case>{{0.7f, std::nullopt, 0.7f}, {0.7f, 0.25f, 0.25f}}) {
        SoundManager* sounds = Make({Entry(Type::UIButtonClick, c.entryVolume)});
        // Both passes use the same source, so it is stopped first to keep the earlier shot out of
        // the count of one.
        Shared()->SharedAudioSource()->Stop();
        if (c.customVolume) sounds->PlaySound(Type::UIButtonClick, *c.customVolume);
        else sounds->PlaySound(Type::UIButtonClick);
        const auto shots = Shared()->SharedAudioSource()->playingOneShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip.get(), &clip);
        EXPECT_FLOAT_EQ(shots[0].volumeScale, c.heard);
        EXPECT_TRUE(Shared()->ActivePlayers().empty());
        engine::DestroyImmediate(sounds->gameObject());
    }
    EXPECT_TRUE(Problems().empty());
}

TEST_F(SoundManagerTest, BurstsClimbOnePitchStepPerPlayUntilAPause) {
    // The pitch is 1 plus 0.1 for each earlier play in the burst, so the fifth play is at 1.4.
    // Gaps of 0.5 s keep the burst going, while the 1.5 s gap before the sixth play ends it and
    // the pitch returns to 1.
    SoundManager* sounds = Make({Entry(Type::CollectCoin, 1.f, false, 0.1f)});
    std::vector<float> pitches;
    for (int i = 0; i < 5; ++i) {
        sounds->PlaySound(Type::CollectCoin);
        pitches.push_back(LastPlayerPitch());
        h.Step(1, 0.5f);
    }
    h.Step(1, 1.0f);  // 1.5 s after the fifth play
    sounds->PlaySound(Type::CollectCoin);
    pitches.push_back(LastPlayerPitch());
    const std::vector<float> expected{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.0f};
    ASSERT_EQ(pitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-5f) << "play " << i;

    // No time passes before this play, so it counts as the second of the new burst and climbs to
    // 1.1.
    sounds->PlaySound(Type::CollectCoin);
    EXPECT_NEAR(LastPlayerPitch(), 1.1f, 1e-5f);
    // An explicit reset ends the burst as a pause does, so the next play is back at 1.0 although
    // no time has gone by.
    sounds->ResetRapidPlayTracking();
    sounds->PlaySound(Type::CollectCoin);
    EXPECT_NEAR(LastPlayerPitch(), 1.0f, 1e-5f);
    // Every play here had a pitch step and so its own player. Even those at pitch 1.0 must not
    // fall back to the shared source.
    EXPECT_TRUE(Shared()->SharedAudioSource()->playingOneShots().empty());
}

TEST_F(SoundManagerTest, ALoopRestartsOnANewPlayerAndStopsWhenAsked) {
    // The entry has a pitch step of 0.5 as well as the loop flag. Loops must ignore the step, so
    // the pitch stays at 1 on the first play and on the immediate replay.
    SoundManager* sounds = Make({Entry(Type::PressureWater, 0.8f, true, 0.5f)});
    sounds->PlaySound(Type::PressureWater);
    Qd::Qd_AudioPlayer* first = Shared()->ActivePlayers().back().get();
    EXPECT_TRUE(first->AudioSource()->loop());
    EXPECT_FLOAT_EQ(first->AudioSource()->volume(), 0.8f);
    EXPECT_FLOAT_EQ(first->AudioSource()->pitch(), 1.f);
    h.Step(60);  // a loop outlasts its clip
    EXPECT_TRUE(first->IsPlaying());

    sounds->PlaySound(Type::PressureWater, 0.4f);
    Qd::Qd_AudioPlayer* second = Shared()->ActivePlayers().back().get();
    EXPECT_NE(second, first);
    // Only one loop per type may sound at a time, so starting the new one stops the old one. The
    // custom volume of 0.4 again replaces the entry's 0.8.
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FLOAT_EQ(second->AudioSource()->volume(), 0.4f);
    EXPECT_FLOAT_EQ(second->AudioSource()->pitch(), 1.f);

    sounds->StopSound(Type::PressureWater);
    EXPECT_FALSE(second->IsPlaying());
    sounds->StopSound(Type::PressureWater);  // nothing recorded any more

    sounds->PlaySound(Type::PressureWater);
    Qd::Qd_AudioPlayer* third = Shared()->ActivePlayers().back().get();
    // The loop runs on a player held by the shared manager, not by this object, so the component
    // has to stop it when it is destroyed.
    engine::DestroyImmediate(sounds->gameObject());
    EXPECT_FALSE(third->IsPlaying());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(SoundManagerTest, RefusalsWarnAndPlayNothing) {
    struct Case {
        const char* what;
        bool soundOn;
        bool withClip;
        std::vector<std::string> warnings;
    };
    // The first case has no entry either, yet expects silence: the sound switch is tested before
    // the list is searched. With sound on, a missing entry and a missing clip each have their own
    // warning.
    const std::vector<Case> cases{
        {"sound off, no entry", false, false, {}},
        {"no entry", true, false, {"SoundManager: Sound type 'HitGate' not found in database."}},
        {"no clip", true, true, {"SoundManager: AudioClip not assigned for sound type 'LevelComplete'."}},
    };
    for (const Case& c : cases) {
        ClearLog();
        settings->SetIsSoundOn(c.soundOn);
        // Marked as a loop, so a play that was not refused would show up among the active players.
        SoundManager::SoundData clipless{Type::LevelComplete, {}, 1.f, true, 0.f};
        SoundManager* sounds = Make({clipless});
        sounds->PlaySound(c.withClip ? Type::LevelComplete : Type::HitGate);
        sounds->PlaySound(c.withClip ? Type::LevelComplete : Type::HitGate, 0.5f);
        std::vector<std::string> expected;
        // Each case plays twice, with and without a custom volume, so each warning is expected
        // twice in a row.
        for (const std::string& w : c.warnings) expected.insert(expected.end(), {w, w});
        EXPECT_EQ(Problems(), expected) << c.what;
        EXPECT_TRUE(Shared()->ActivePlayers().empty()) << c.what;
        EXPECT_TRUE(Shared()->SharedAudioSource()->playingOneShots().empty()) << c.what;
        engine::DestroyImmediate(sounds->gameObject());
    }
}

TEST_F(SoundManagerTest, WithoutTheSettingsRowOrDatabaseNothingPlays) {
    SoundManager* sounds = Make({Entry(Type::UIButtonClick)});
    // Renaming the row means the default settings can no longer be found by name. After that the
    // database itself is taken away. Both plays must end quietly, without a sound or a warning.
    settings->Setname("Other");
    sounds->PlaySound(Type::UIButtonClick);
    tabledb::Database::SetCurrent(nullptr);
    sounds->PlaySound(Type::UIButtonClick);
    EXPECT_TRUE(Shared()->SharedAudioSource()->playingOneShots().empty());
    EXPECT_TRUE(Problems().empty());
}

TEST_F(SoundManagerTest, DuplicateEntriesKeepTheFirst) {
    SoundManager* sounds = Make({Entry(Type::OpenCard, 0.2f), Entry(Type::OpenCard, 0.9f), Entry(Type::ClaimCard)});
    // The warning is already there before anything is played, so duplicates are dealt with when
    // the list is taken in, not on lookup.
    EXPECT_EQ(Problems(),
              std::vector<std::string>{"SoundManager: Duplicate sound type 'OpenCard' found. Keeping first entry."});
    sounds->PlaySound(Type::OpenCard);
    // Hearing 0.2 rather than 0.9 confirms that the first of the two entries is the one in use.
    EXPECT_FLOAT_EQ(Shared()->SharedAudioSource()->playingOneShots().at(0).volumeScale, 0.2f);
}

}  // namespace
}  // namespace Vexa::Game::Managers
