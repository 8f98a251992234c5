// Plays audio clips on a game object. Headless there is no sound device: a source only keeps
// time, so isPlaying() reads true from Play until the clip's length (over |pitch|) has passed on
// the unscaled clock (never ends while looping or at pitch 0). One-shots play over the source's
// clip without changing it or isPlaying().
#pragma once
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Cloneable.h"
#include "platform/engine/Ref.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Cloneable<AudioSource, Behaviour> {
public:
    AudioClip* clip() const { return _clip.get(); }
    void SetClip(AudioClip* clip);  // stops what was playing
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  // clamped to [-3, 3]
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);  // clamped to [0, 1]
    AudioMixerGroup* outputAudioMixerGroup() const { return _output; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _output = group; }

    // Playback. Play restarts the clip from its start; without a clip it logs a warning.
    void Play();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    bool isPlaying() const;
    float time() const;  // seconds into the clip (wrapped while looping)

    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1.f;
        float pitch = 1.f;
        float startTime = 0.f;
    };
    // The one-shots still sounding.
    std::vector<OneShot> playingOneShots() const;

    bool operator==(const AudioSource&) const = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static float Now();
    float Elapsed() const;

    Ref<AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.f;
    AudioMixerGroup* _output = nullptr;

    Transient<bool> _started{false};  // Play called and not stopped
    Transient<bool> _paused{false};
    Transient<float> _startTime{0.f};  // unscaled clock at Play, moved on by pauses
    Transient<float> _pausedAt{0.f};
    mutable Transient<std::vector<OneShot>> _oneShots;
};

}  // namespace engine
