// One pooled sound: an audio source on a scene object of its own, handed out by the sound manager.
#pragma once
#include "core/shared/Qd_AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"

namespace Qd {

class Qd_SoundManager;

class Qd_AudioPlayer : public engine::Cloneable<Qd_AudioPlayer, engine::Behaviour> {
public:
    // Takes (or adds) the audio source of its own object; no automatic play, no looping.
    void Setup(Qd_SoundManager* soundManager);

    // Plays the record's clip, volume and pitch, not looping, at its position (or the origin).
    void Play(const Qd_AudioClipData& clip);
    // Random volume and pitch from the clip's ranges, at the origin; looping left as it is.
    void Play(const Qd_AudioClip& clip);
    // Pitch 1, at the origin, id -1; looping left as it is.
    void Play(engine::AudioClip* clip, float volume);
    void Stop();
    bool IsPlaying() const;

    int AudioId() const { return _audioId; }
    Qd_SoundManager* SoundManager() const { return _soundManager; }
    engine::AudioSource* AudioSource() const { return _audioSource; }

    bool operator==(const Qd_AudioPlayer&) const = default;

private:
    using engine::Behaviour::Start;  // the lifecycle's Start stays beside the playing one
    void Start(engine::AudioClip* clip, float volume, float pitch, const glm::vec3& position);

    engine::Transient<int> _audioId{-1};
    engine::Transient<Qd_SoundManager*> _soundManager{nullptr};
    engine::Transient<engine::AudioSource*> _audioSource{nullptr};
};

}  // namespace Qd
