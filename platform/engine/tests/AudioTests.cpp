/*
 * Drives audio sources frame by frame through the engine harness and checks when they start, hold
 * and end, then checks a mixer's parameters and group lookup without stepping frames. The source
 * tests share a fixture that supplies a live engine, a one-second clip and a source with no clip
 * assigned, so each test assigns one when it needs it. Playback moves on only when the harness
 * steps, which makes every expected time a count of frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/Harness.h"

namespace engine {
namespace {

// A quarter second is exact in binary, so summed frame times carry no rounding error, and four
// frames make up the fixture's one-second clip.
constexpr float kDt = 0.25f;

// Members initialise in declaration order: the harness must come first because the object and
// source are created inside the engine it sets up. The last two pointers are borrowed; only the
// clip is owned here.
struct AudioFixture {
    testing::Harness h;
    std::unique_ptr<AudioClip> clip = std::make_unique<AudioClip>("Click", 1.f);
    GameObject* go = GameObject::Create("Speaker");
    AudioSource* source = go->AddComponent<AudioSource>();
    // The echo switch is global. Restoring it in the destructor covers a test that leaves early
    // through a failed ASSERT.
    AudioFixture() { Debug::SetEchoToStderr(false); }
    ~AudioFixture() { Debug::SetEchoToStderr(true); }
};

TEST(AudioSource, PlaysForTheClipsLengthOverPitchOnTheUnscaledClock) {
    struct Case {
        float pitch;
        bool loop;
        int framesPlaying;  // frames of 0.25 s after which it still plays; -1: never stops
    };
    // Playing time is length over the pitch's magnitude: at pitch 2 the clip lasts 0.5 s, two
    // frames, so it still plays after one; at 0.5 it lasts eight frames, so after seven. Pitch -1
    // lasts as long as 1, while pitch 0 never reaches an end.
    const Case cases[] = {{1.f, false, 3},  {2.f, false, 1}, {0.5f, false, 7},
                          {-1.f, false, 3}, {1.f, true, -1}, {0.f, false, -1}};
    for (const auto& c : cases) {
        AudioFixture f;
        Time::SetTimeScale(0.f);  // audio does not follow the game's time scale
        f.source->SetClip(f.clip.get());
        f.source->SetPitch(c.pitch);
        f.source->SetLoop(c.loop);
        f.source->Play();
        // Twenty frames are 5 s, five times the clip's length, standing in for "never stops".
        const int limit = c.framesPlaying < 0 ? 20 : c.framesPlaying;
        for (int i = 0; i < limit; ++i) {
            f.h.Step(1, kDt);
            ASSERT_TRUE(f.source->isPlaying()) << "pitch " << c.pitch << " frame " << i;
        }
        f.h.Step(1, kDt);
        EXPECT_EQ(f.source->isPlaying(), c.framesPlaying < 0) << "pitch " << c.pitch << " loop " << c.loop;
        Time::SetTimeScale(1.f);
    }
}

TEST(AudioSource, PauseHoldsTheTimeAndStopEndsEverything) {
    AudioFixture f;
    f.source->SetClip(f.clip.get());
    f.source->Play();
    f.h.Step(2, kDt);
    f.source->Pause();
    EXPECT_FALSE(f.source->isPlaying());
    // Two seconds pass while paused, twice the clip's length, so a clock that kept running could
    // not still read 0.5.
    f.h.Step(8, kDt);
    EXPECT_FLOAT_EQ(f.source->time(), 0.5f);
    f.source->UnPause();
    EXPECT_TRUE(f.source->isPlaying());
    f.h.Step(1, kDt);
    EXPECT_FLOAT_EQ(f.source->time(), 0.75f);

    // The clip is at 0.75 s, still short of its end, so Stop has both a playing clip and a
    // one-shot to end.
    f.source->PlayOneShot(f.clip.get(), 0.5f);
    EXPECT_EQ(f.source->playingOneShots().size(), 1u);
    f.source->Stop();
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_TRUE(f.source->playingOneShots().empty());
    EXPECT_EQ(f.source->clip(), f.clip.get());
}

TEST(AudioSource, OneShotsPlayOverTheClipWithoutChangingIt) {
    AudioFixture f;
    auto longClip = std::make_unique<AudioClip>("Long", 2.f);
    f.source->PlayOneShot(f.clip.get());
    f.source->PlayOneShot(longClip.get(), 3.f);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.source->clip(), nullptr);
    // After 1.25 s the one-second shot has expired and been dropped, while the two-second one
    // remains.
    f.h.Step(5, kDt);
    const auto shots = f.source->playingOneShots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip.get(), longClip.get());
    // The scale of a one-shot is kept above 1, unlike the source's own volume, which is clamped to
    // 0 to 1.
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 3.f);
}

TEST(AudioSource, SettingsAreClampedAndBadCallsAreLoggedNotFatal) {
    AudioFixture f;
    int warnings = 0;
    const auto id = Debug::logMessageReceived().Subscribe(
        [&](const std::string&, const std::string&, LogType type) { warnings += type == LogType::Warning; });
    f.source->SetVolume(2.f);
    EXPECT_FLOAT_EQ(f.source->volume(), 1.f);
    f.source->SetVolume(-1.f);
    EXPECT_FLOAT_EQ(f.source->volume(), 0.f);
    f.source->SetPitch(9.f);
    EXPECT_FLOAT_EQ(f.source->pitch(), 3.f);
    f.source->SetSpatialBlend(0.5f);
    EXPECT_FLOAT_EQ(f.source->spatialBlend(), 0.5f);
    // No clip is set, so this logs one warning and the null one-shot a second; the total of two
    // also shows that the clamping setters log none.
    f.source->Play();
    f.source->PlayOneShot(nullptr);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(warnings, 2);
    // The handler refers to a local counter, so it must be removed before the test returns.
    Debug::logMessageReceived().Unsubscribe(id);

    AudioClip bad("Bad", -3.f);
    EXPECT_FLOAT_EQ(bad.length(), 0.f);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioFixture f;
    f.source->SetClip(f.clip.get());
    f.source->SetLoop(true);
    // The source was first enabled without a clip, so it takes an off and on cycle to make it
    // start by itself.
    f.go->SetActive(false);
    EXPECT_FALSE(f.source->isPlaying());
    f.go->SetActive(true);
    EXPECT_TRUE(f.source->isPlaying());
    // Silence after the next cycle shows both that the flag is read on enabling and that disabling
    // ended the earlier playback instead of suspending it.
    f.source->SetPlayOnAwake(false);
    f.go->SetActive(false);
    f.go->SetActive(true);
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioMixer, ExposedParametersAndGroups) {
    testing::Harness h;
    Debug::SetEchoToStderr(false);
    AudioMixer mixer("Main");
    mixer.ExposeParameter("Volume", 0.f);
    // Starts away from the expected 0, so the check proves that GetFloat wrote to it.
    float value = 1.f;
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, 0.f);
    EXPECT_TRUE(mixer.SetFloat("Volume", -80.f));
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, -80.f);
    // NaN is refused and the earlier -80 stays; clearing then brings back the 0 given when the
    // parameter was exposed.
    EXPECT_FALSE(mixer.SetFloat("Volume", std::nanf("")));
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, -80.f);
    EXPECT_TRUE(mixer.ClearFloat("Volume"));
    EXPECT_TRUE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, 0.f);

    EXPECT_FALSE(mixer.SetFloat("Pitch", 1.f));
    // A marker value: a failed lookup must leave the caller's variable untouched.
    value = 7.f;
    EXPECT_FALSE(mixer.GetFloat("Pitch", value));
    EXPECT_FLOAT_EQ(value, 7.f);

    AudioMixerGroup* sfx = mixer.AddGroup("SFX");
    // Adding an existing name returns the same group, which sits under the master group and is
    // found by its path from there.
    EXPECT_EQ(mixer.AddGroup("SFX"), sfx);
    EXPECT_EQ(mixer.FindGroup("Master/SFX"), sfx);
    EXPECT_EQ(mixer.FindGroup("Master"), mixer.masterGroup());
    EXPECT_EQ(mixer.masterGroup()->audioMixer(), &mixer);
    EXPECT_EQ(mixer.FindGroup("Music"), nullptr);
    Debug::SetEchoToStderr(true);
}

}  // namespace
}  // namespace engine
