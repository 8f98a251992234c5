// Plays the game's sounds: one-shots through one shared audio source, and sounds that need their
// own pitch, position or looping through pooled Qd_AudioPlayer objects. Creates itself on first
// use and survives scene loads; a player that has gone silent returns to the pool the next frame.
#pragma once
#include <memory>
#include <vector>

#include "core/shared/Qd_AudioClip.h"
#include "core/shared/Qd_AudioPlayer.h"
#include "core/shared/Qd_AudioPlayerPool.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace Qd {

class Qd_SoundManager : public engine::Cloneable<Qd_SoundManager, engine::Behaviour> {
public:
    static constexpr const char* PrefabPathInResources = "Qd_SoundManager";
    static constexpr const char* AudioPlayerPrefabInResources = "Qd_AudioPlayer";
    static constexpr int kPoolCapacity = 10;
    static constexpr int kPoolMaxIdle = 50;

    // Found in the loaded scenes, or made from its template (or bare); never null.
    static Qd_SoundManager* Instance();

    // On a pooled player.
    void Play(const Qd_AudioClipData& clipData);

    // On the shared source.
    void PlayOneShot(const Qd_AudioClipData& clipData);
    void PlayOneShot(engine::AudioClip* clip, float volume);
    void PlayOneShotWithPitch(engine::AudioClip* clip, float volume, float pitch);
    void PlayOneShot(const Qd_AudioClip& clip);

    // Handed-out players that last played audioId, in hand-out order.
    std::vector<Qd_AudioPlayer*> GetAudioPlayers(int audioId) const;

    Qd_AudioPlayerPool* AudioPlayerPool() const { return _audioPlayerPool.get(); }
    void SetAudioPlayerPool(std::unique_ptr<Qd_AudioPlayerPool> pool) { _audioPlayerPool = std::move(pool); }
    engine::AudioSource* SharedAudioSource() const { return _audioSource; }
    const std::vector<engine::Ref<Qd_AudioPlayer>>& ActivePlayers() const { return _activePlayers; }

    // Runs once per manager; later calls do nothing.
    void Initialize();

    // The release sweep.
    void Update() override;

    bool operator==(const Qd_SoundManager&) const = default;

private:
    Qd_AudioPlayer* CreatePlayer();

    engine::Transient<bool> _initialized{false};
    engine::Transient<engine::AudioSource*> _audioSource{nullptr};
    engine::Transient<bool> _hasAudioPlayerPrefab{false};
    engine::Transient<std::vector<engine::Ref<Qd_AudioPlayer>>> _activePlayers;  // in hand-out order
    engine::Transient<std::unique_ptr<Qd_AudioPlayerPool>> _audioPlayerPool;
};

}  // namespace Qd
