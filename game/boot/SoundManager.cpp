/*
 * Requests pass through one chain of checks in Play (sound setting, entry, clip, shared manager)
 * and then split into loops and one-shots. The lookup table is filled from the authored list in
 * Awake, so later edits to the list have no effect until BuildDictionary runs again. Running loops
 * are remembered by type so that StopSound can find their player, and pitch bursts by type with
 * the time of the last play. The UI framework's buttons come in through a hook set during static
 * initialisation.
 */
#include "game/boot/SoundManager.h"

#include <fmt/format.h>

#include "core/shared/Qd_AudioPlayer.h"
#include "core/shared/Qd_SoundManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HookSlot.h"
#include "platform/engine/Time.h"
#include "ui/framework/FrameworkHooks.h"

namespace Vexa::Game::Managers {

namespace {
// The framework's buttons click through the sound manager.
VEXA_LINKED_HOOK const bool kButtonClickSound = (
    ::Vexa::UI::Core::FrameworkHooks::ButtonClickSound() =
        [] {
            // The instance is looked up at each click because the hook is set before an instance
            // has to exist; without one the click is silent.
            if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundType::UIButtonClick);
        },
    true);
}  // namespace

void SoundManager::Awake() {
    SingletonManager::Awake();
    BuildDictionary();
}

// The players belong to the shared manager's pool, not to this object, so its loops have to be
// stopped explicitly.
void SoundManager::OnDestroy() { StopAllLoopSounds(); }

void SoundManager::BuildDictionary() {
    // Cleared first, or a second build would report each type as a duplicate.
    soundDataDict.clear();
    for (const SoundData& data : soundDataList) {
        // emplace leaves an existing key alone: of two HitGate entries the first stays and the
        // second only logs.
        if (!soundDataDict.emplace(data.Type, data).second)
            engine::Debug::LogWarning(fmt::format("SoundManager: Duplicate sound type '{}' found. Keeping first entry.",
                                                  SoundTypeName(data.Type)));
    }
}

void SoundManager::PlaySound(SoundType type) { Play(type, nullptr); }

void SoundManager::PlaySound(SoundType type, float customVolume) { Play(type, &customVolume); }

// A null customVolume means the authored volume; a pointer is used so that an explicit 0 still
// counts as an override. The setting is checked first, so no warnings are logged while sound is
// off.
void SoundManager::Play(SoundType type, const float* customVolume) {
    if (!IsSoundSettingOn()) return;
    auto it = soundDataDict.find(type);
    if (it == soundDataDict.end()) {
        engine::Debug::LogWarning(
            fmt::format("SoundManager: Sound type '{}' not found in database.", SoundTypeName(type)));
        return;
    }
    const SoundData& data = it->second;
    if (!data.Clip) {
        engine::Debug::LogWarning(
            fmt::format("SoundManager: AudioClip not assigned for sound type '{}'.", SoundTypeName(type)));
        return;
    }
    if (!Qd::Qd_SoundManager::Instance()) {
        engine::Debug::LogWarning("SoundManager: Qd_SoundManager.Instance is null. Cannot play sound.");
        return;
    }
    if (data.IsLoop) {
        if (!customVolume) {
            PlayLoop(data);
        } else {
            // The override goes into a copy, so the dictionary keeps the authored volume for later
            // plays.
            SoundData copy = data;
            copy.Volume = *customVolume;
            copy.PitchMultiplier = 0.f;
            PlayLoop(copy);
        }
        return;
    }
    PlayOneShot(data, customVolume);
}

// Expects Play to have checked that the shared manager exists. Stopping the type's current loop
// first keeps at most one loop per type, so playing a running loop restarts it; if the pool then
// yields no player, the type stays silent.
void SoundManager::PlayLoop(const SoundData& data) {
    StopSound(data.Type);
    Qd::Qd_SoundManager* shared = Qd::Qd_SoundManager::Instance();
    Qd::Qd_AudioPlayer* player = shared->AudioPlayerPool() ? shared->AudioPlayerPool()->Get() : nullptr;
    if (!player) {
        engine::Debug::LogWarning(fmt::format("SoundManager: Failed to get AudioPlayer from pool for loop sound '{}'.",
                                              SoundTypeName(data.Type)));
        return;
    }
    Qd::Qd_AudioClipData clip;
    clip.Clip = data.Clip;
    clip.Id = static_cast<int>(data.Type);
    clip.Volume = data.Volume;
    clip.Pitch = 1.f;
    player->Play(clip);
    player->AudioSource()->SetLoop(true);
    activeLoopSounds[data.Type] = engine::Ref<Qd::Qd_AudioPlayer>(player);
}

void SoundManager::PlayOneShot(const SoundData& data, const float* volumeOverride) {
    Qd::Qd_SoundManager* shared = Qd::Qd_SoundManager::Instance();
    const float volume = volumeOverride ? *volumeOverride : data.Volume;
    Qd::Qd_AudioClipData clip;
    clip.Clip = data.Clip;
    clip.Id = static_cast<int>(data.Type);
    clip.Volume = volume;
    if (data.PitchMultiplier <= 0.f) {
        shared->PlayOneShot(clip);
        return;
    }
    // A burst climbs one pitch step per play while each comes within the window of the last.
    const float now = engine::Time::realtimeSinceStartup();
    // With a multiplier of 0.1, plays at 0.0, 0.5 and 1.2 s get counts 0, 1 and 2 and so pitches
    // 1.0, 1.1 and 1.2. A play at 2.5 s comes 1.3 s after the last one, past the window, and
    // starts again at 1.0.
    int count = 0;
    if (auto it = rapidPlayTracking.find(data.Type); it != rapidPlayTracking.end()) {
        const RapidPlay& last = it->second;
        if (now >= last.time && now - last.time <= RAPID_PLAY_RESET_SECONDS) count = last.count;
    }
    // Stores the step for the next play and moves the window on to this one, so a burst lasts as
    // long as its gaps stay short.
    rapidPlayTracking[data.Type] = RapidPlay{now, count + 1};
    clip.Pitch = 1.f + data.PitchMultiplier * static_cast<float>(count);
    shared->Play(clip);
}

void SoundManager::StopSound(SoundType type) {
    auto it = activeLoopSounds.find(type);
    if (it == activeLoopSounds.end()) return;
    // The player may be gone or already finished; its entry is dropped either way.
    if (Qd::Qd_AudioPlayer* player = it->second.get(); player && player->IsPlaying()) player->Stop();
    activeLoopSounds.erase(it);
}

void SoundManager::StopAllLoopSounds() {
    for (auto& [type, ref] : activeLoopSounds)
        if (Qd::Qd_AudioPlayer* player = ref.get(); player && player->IsPlaying()) player->Stop();
    // Cleared after the walk, since erasing entries inside the range-for would invalidate its
    // iterator.
    activeLoopSounds.clear();
}

void SoundManager::ResetRapidPlayTracking() { rapidPlayTracking.clear(); }

}  // namespace Vexa::Game::Managers
