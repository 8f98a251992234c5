/*
 * Drives one audio source for the sound manager. Setup must run before any Play, since the shared
 * Start uses the source unchecked; Stop and IsPlaying accept a player without one. The Play
 * overloads differ only in where id, volume, pitch, position and looping come from.
 */
#include "core/shared/Qd_AudioPlayer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace Qd {

void Qd_AudioPlayer::Setup(Qd_SoundManager* soundManager) {
    _soundManager = soundManager;
    _audioSource = GetComponent<engine::AudioSource>();
    // Reuses a source already on the object, so repeated setup does not add a second.
    if (!_audioSource) _audioSource = gameObject()->AddComponent<engine::AudioSource>();
    _audioSource->SetPlayOnAwake(false);
    _audioSource->SetLoop(false);
}

void Qd_AudioPlayer::Start(engine::AudioClip* clip, float volume, float pitch, const glm::vec3& position) {
    _audioSource->SetClip(clip);
    _audioSource->SetMute(false);
    _audioSource->SetVolume(volume);
    _audioSource->SetPitch(pitch);
    _audioSource->Play();
    transform()->SetPosition(position);
}

void Qd_AudioPlayer::Play(const Qd_AudioClipData& clip) {
    _audioId = clip.Id;
    // Looping may have been switched on through AudioSource() during an earlier use.
    _audioSource->SetLoop(false);
    Start(clip.Clip.get(), clip.Volume, clip.Pitch, clip.Position.value_or(glm::vec3(0.f)));
}

void Qd_AudioPlayer::Play(const Qd_AudioClip& clip) {
    _audioId = clip.Id();
    Start(clip.Clip(), clip.GetVolume(), clip.GetPitch(), glm::vec3(0.f));
}

void Qd_AudioPlayer::Play(engine::AudioClip* clip, float volume) {
    _audioId = -1;
    Start(clip, volume, 1.f, glm::vec3(0.f));
}

void Qd_AudioPlayer::Stop() {
    if (_audioSource) _audioSource->Stop();
}

bool Qd_AudioPlayer::IsPlaying() const { return _audioSource && _audioSource->isPlaying(); }

// A template's copy is set up again by its manager.

}  // namespace Qd
