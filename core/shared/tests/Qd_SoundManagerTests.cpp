/*
 * Plays clips through the sound manager and follows its pooled players from being handed out to
 * being returned. Full plays take a player from the pool, which counts as active until it falls
 * silent and goes back, while one-shots go through a single shared source and need no player. The
 * player template has to be registered before the manager is first fetched, because the manager
 * looks for it while setting itself up. Simulated time decides when clips end, so the expected
 * results follow from clip length, pitch and the seconds stepped.
 */
#include "core/shared/Qd_SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/testing/LogCapture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/testing/Harness.h"

namespace Qd {
namespace {

class SoundFixture : public ::testing::Test {
protected:
    // Stands in for the player prefab under the path the manager loads from. Call it before
    // Qd_SoundManager::Instance(), as the lookup happens during that call.
    static void RegisterPlayerTemplate() {
        engine::Prefabs::Register(Qd_SoundManager::AudioPlayerPrefabInResources, [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("Qd_AudioPlayer", parent);
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<Qd_AudioPlayer>();
            return go;
        });
    }
    bool Logged(const std::string& line) const { return log.HasLine(line); }
    // The record points at the fixture's clip and does not own it, so it is usable only while the
    // test runs.
    Qd_AudioClipData Data(int id) const {
        Qd_AudioClipData data;
        data.Clip = clip.get();
        data.Id = id;
        return data;
    }

    engine::testing::Harness h;
    engine::testing::LogCapture log;
    // Half a second long at pitch 1. The timings in the tests below are built on this length.
    std::unique_ptr<engine::AudioClip> clip = std::make_unique<engine::AudioClip>("pop", 0.5f);
};

// The prefab registry lives for the process, so these run before any test registers the template.
TEST_F(SoundFixture, WithoutTemplatesABareManagerStillPlaysOneShots) {
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "Qd_SoundManager");
    EXPECT_TRUE(
        Logged("Qd_SoundManager prefab not found at Resources/Qd_SoundManager. Creating a new instance dynamically."));
    EXPECT_TRUE(Logged("AudioPlayer prefab not found in Resources at path: Qd_AudioPlayer"));

    // Without a template the pool has nothing to create players from: Play logs an error and
    // starts nothing, and Get returns null. Callers of Get have to allow for that.
    manager->Play(Data(3));
    EXPECT_TRUE(Logged("Cannot create new AudioPlayer, prefab is missing!"));
    EXPECT_TRUE(manager->ActivePlayers().empty());
    EXPECT_EQ(manager->AudioPlayerPool()->Get(), nullptr);

    // One-shots do not depend on the pool, so they still work here.
    manager->PlayOneShot(Data(3));
    EXPECT_EQ(manager->SharedAudioSource()->playingOneShots().size(), 1u);
    EXPECT_EQ(Qd_SoundManager::Instance(), manager);
}

TEST_F(SoundFixture, InstanceAdoptsAManagerAlreadyInTheScene) {
    RegisterPlayerTemplate();
    // Added before the first Instance() call, which then finds this manager and does not create
    // another.
    auto* existing = engine::GameObject::Create("Audio")->AddComponent<Qd_SoundManager>();
    EXPECT_EQ(Qd_SoundManager::Instance(), existing);
    EXPECT_NE(existing->AudioPlayerPool(), nullptr);  // initialised on adoption
    EXPECT_FALSE(existing->SharedAudioSource()->loop());
    EXPECT_FALSE(existing->SharedAudioSource()->playOnAwake());
}

TEST_F(SoundFixture, PlayersReturnOnTheFirstFrameAfterTheyFallSilent) {
    RegisterPlayerTemplate();
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    manager->Play(Data(7));
    Qd_AudioClipData placed = Data(7);
    placed.Position = glm::vec3(1, 2, 3);
    placed.Pitch = 2.f;  // ends after 0.25 s
    manager->Play(placed);
    manager->Play(Data(8));
    ASSERT_EQ(manager->ActivePlayers().size(), 3u);
    EXPECT_NE(manager->ActivePlayers()[0].get(), manager->ActivePlayers()[1].get());
    EXPECT_EQ(manager->ActivePlayers()[1]->transform()->position(), glm::vec3(1, 2, 3));

    const auto sevens = manager->GetAudioPlayers(7);
    // Filters the active players by clip id and keeps their order, so the player with id 8 is left
    // out.
    ASSERT_EQ(sevens.size(), 2u);
    EXPECT_EQ(sevens[0], manager->ActivePlayers()[0].get());

    // After 0.3 s only the clip at double pitch is over, since 0.5 / 2 = 0.25. The other two need
    // the full 0.5 s and are back after the second step, at 0.6 s.
    h.StepSeconds(0.3f);
    EXPECT_EQ(manager->ActivePlayers().size(), 2u);  // the fast one is back
    h.StepSeconds(0.3f);
    EXPECT_TRUE(manager->ActivePlayers().empty());
    EXPECT_TRUE(manager->GetAudioPlayers(7).empty());
    EXPECT_EQ(manager->AudioPlayerPool()->CountInactive(), 3);
    // Players rest inactive in the pool, and Get switches them on again before handing them out.
    EXPECT_TRUE(manager->AudioPlayerPool()->Get()->gameObject()->activeSelf());
}

TEST_F(SoundFixture, UnstartedAndStoppedLoopingPlayersReturnNextFrame) {
    RegisterPlayerTemplate();
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    h.Step();
    // A player counts as active from the moment it is taken. If nothing is played on it before the
    // next frame, it goes back, so a caller should take a player and start it in the same frame.
    Qd_AudioPlayer* idle = manager->AudioPlayerPool()->Get();
    Qd_AudioPlayer* looping = manager->AudioPlayerPool()->Get();
    looping->Play(clip.get(), 0.5f);
    looping->AudioSource()->SetLoop(true);
    h.Step();
    EXPECT_FALSE(idle->gameObject()->activeSelf());
    ASSERT_EQ(manager->ActivePlayers().size(), 1u);
    // Two seconds are four lengths of the clip, so only looping can keep the player busy this
    // long.
    h.StepSeconds(2.f);
    EXPECT_TRUE(looping->IsPlaying());
    looping->Stop();
    h.Step();
    EXPECT_TRUE(manager->ActivePlayers().empty());
}

// A player that looped and went back is reused plain by every play, also by the two plays that
// leave the looping flag alone: it falls silent after its clip and returns again.
TEST_F(SoundFixture, AReusedPlayerNoLongerLoops) {
    RegisterPlayerTemplate();
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    // Has the same id as the records from Data(4), but goes through a different Play overload.
    const Qd_AudioClip shared(clip.get(), 4);
    struct Case {
        const char* name;
        std::function<void(Qd_AudioPlayer*)> play;
    };
    const Case cases[] = {
        {"a clip and a volume", [this](Qd_AudioPlayer* p) { p->Play(clip.get(), 0.5f); }},
        {"a shared clip", [&shared](Qd_AudioPlayer* p) { p->Play(shared); }},
        {"a clip record", [this](Qd_AudioPlayer* p) { p->Play(Data(4)); }},
    };
    for (const Case& c : cases) {
        Qd_AudioPlayer* looping = manager->AudioPlayerPool()->Get();
        looping->Play(Data(4));
        looping->AudioSource()->SetLoop(true);
        // Twice the clip's length: the loop has really carried on past the first end before it is
        // stopped.
        h.StepSeconds(1.f);
        looping->Stop();
        h.Step();
        ASSERT_TRUE(manager->ActivePlayers().empty()) << c.name;

        Qd_AudioPlayer* reused = manager->AudioPlayerPool()->Get();
        // The check on the looping flag means something only if this is the very player that
        // looped. A new one would be plain anyway.
        ASSERT_EQ(reused, looping) << c.name;
        c.play(reused);
        EXPECT_FALSE(reused->AudioSource()->loop()) << c.name;
        // Longer than the clip, so a player without the loop must have gone silent and returned by
        // now.
        h.StepSeconds(1.f);
        EXPECT_TRUE(manager->ActivePlayers().empty()) << c.name << ": the reused player kept playing";
    }
}

TEST_F(SoundFixture, IdlePlayersBeyondTheLimitAreDestroyed) {
    RegisterPlayerTemplate();
    struct Case {
        int released;
        int idle;
        int destroyed;
    };
    // The pool keeps at most 50 idle players. Releasing 50 keeps them all, 51 destroys one, and 60
    // destroys ten.
    const Case cases[] = {{10, 10, 0}, {50, 50, 0}, {51, 50, 1}, {60, 50, 10}};
    for (const Case& c : cases) {
        // Each case gets its own harness and fetches the manager again, so players from the
        // previous case do not enter the counts.
        engine::testing::Harness fresh;
        Qd_SoundManager* manager = Qd_SoundManager::Instance();
        // A Ref tests false once its object is destroyed, which lets the test count the losses
        // without touching dead players.
        std::vector<engine::Ref<Qd_AudioPlayer>> players;
        // None of these players is ever started, so the pool takes them all back without a clip
        // having to end.
        for (int i = 0; i < c.released; ++i) players.emplace_back(manager->AudioPlayerPool()->Get());
        ASSERT_EQ(manager->ActivePlayers().size(), static_cast<std::size_t>(c.released));
        fresh.Step(2);
        EXPECT_EQ(manager->AudioPlayerPool()->CountInactive(), c.idle) << c.released;
        const auto gone = std::count_if(players.begin(), players.end(), [](const auto& p) { return !p; });
        EXPECT_EQ(gone, c.destroyed) << c.released;
    }
}

TEST_F(SoundFixture, DoubleReleaseIsRefusedAndLogged) {
    RegisterPlayerTemplate();
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    Qd_AudioPlayer* player = manager->AudioPlayerPool()->Get();
    manager->AudioPlayerPool()->Release(player);
    // Were this accepted, the player would sit in the pool twice and could be handed to two
    // callers at once. The idle count therefore stays at 1.
    manager->AudioPlayerPool()->Release(player);
    EXPECT_EQ(manager->AudioPlayerPool()->CountInactive(), 1);
    EXPECT_TRUE(Logged("Qd_AudioPlayerPool: a player was released twice; the second release is ignored."));
}

TEST_F(SoundFixture, SharedSourceOneShots) {
    RegisterPlayerTemplate();
    Qd_SoundManager* manager = Qd_SoundManager::Instance();
    engine::AudioSource* shared = manager->SharedAudioSource();
    // A pitch other than the default, so that the check below notices if the one-shot changes the
    // shared source for good. The shot itself plays at 2.5.
    shared->SetPitch(1.5f);
    manager->PlayOneShotWithPitch(clip.get(), 0.8f, 2.5f);
    EXPECT_FLOAT_EQ(shared->pitch(), 1.5f);
    ASSERT_EQ(shared->playingOneShots().size(), 1u);
    EXPECT_FLOAT_EQ(shared->playingOneShots()[0].pitch, 2.5f);

    // Built without ranges, so volume and pitch both come out as exactly 1 and no position is set.
    const Qd_AudioClip fixed(clip.get(), 4);
    manager->PlayOneShot(fixed);
    EXPECT_FLOAT_EQ(shared->playingOneShots().back().volumeScale, 1.f);
    const Qd_AudioClipData data = fixed.ConvertToAudioClipData();
    EXPECT_FLOAT_EQ(data.Volume, 1.f);
    EXPECT_FLOAT_EQ(data.Pitch, 1.f);
    EXPECT_FALSE(data.Position.has_value());

    // Each route with a missing clip logs its own message and plays nothing. Where the input
    // carries an id, the message includes it, which helps to find the faulty entry.
    manager->PlayOneShot(nullptr, 1.f);
    manager->PlayOneShotWithPitch(nullptr, 1.f, 1.f);
    manager->PlayOneShot(Qd_AudioClip(nullptr, 9));
    Qd_AudioClipData missing = Data(5);
    missing.Clip = nullptr;
    manager->Play(missing);
    EXPECT_TRUE(Logged("Attempted to PlayOneShot a null AudioClip."));
    EXPECT_TRUE(Logged("Attempted to PlayOneShotWithPitch a null AudioClip."));
    EXPECT_TRUE(Logged("Attempted to PlayOneShot an invalid Qd_AudioClip (ID: 9)."));
    EXPECT_TRUE(Logged("Attempted to play an invalid AudioClipData (ID: 5)."));
    // Only the two valid one-shots remain: the one with pitch 2.5 and the one from the fixed clip.
    EXPECT_EQ(shared->playingOneShots().size(), 2u);
}

TEST(Qd_AudioClip, DrawsWithinItsRanges) {
    engine::testing::Harness h;
    engine::AudioClip sound("s", 1.f);
    // The pitch range comes first and the volume range second. They do not overlap, so mixing them
    // up would fail on the first draw.
    const Qd_AudioClip clip(&sound, 1, {0.9f, 1.1f}, {0.2f, 0.4f});
    for (int i = 0; i < 50; ++i) {
        const float pitch = clip.GetPitch();
        const float volume = clip.GetVolume();
        EXPECT_TRUE(pitch >= 0.9f && pitch <= 1.1f) << pitch;
        EXPECT_TRUE(volume >= 0.2f && volume <= 0.4f) << volume;
    }
}

}  // namespace
}  // namespace Qd
