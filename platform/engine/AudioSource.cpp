/*
 * Works out playback from clock readings: Play notes the start, and isPlaying() and time() compare
 * the clock with it when asked, so nothing has to run each frame. A pause freezes the reading at
 * _pausedAt. One-shots sit in a list with their own start times, and finished ones are dropped
 * when that list is next read or added to.
 */
#include "platform/engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

float AudioSource::Now() { return Time::unscaledTime(); }

void AudioSource::SetClip(AudioClip* clip) {
    // Setting the same clip again lets it play on; another clip ends the one-shots as well.
    if (clip != _clip.get()) Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) { _volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : _volume; }
void AudioSource::SetPitch(float pitch) { _pitch = std::isfinite(pitch) ? std::clamp(pitch, -3.f, 3.f) : _pitch; }
void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::isfinite(blend) ? std::clamp(blend, 0.f, 1.f) : _spatialBlend;
}

void AudioSource::Play() {
    if (!_clip) {
        Debug::LogWarning("AudioSource: Play without a clip on '" + name() + "'; set a clip first", this);
        return;
    }
    _started = true;
    _paused = false;
    _startTime = Now();
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("AudioSource: PlayOneShot without a clip on '" + name() + "'", this);
        return;
    }
    playingOneShots();  // drop the finished ones
    // The pitch is copied now, so a later SetPitch does not change how long this shot lasts.
    _oneShots.push_back(OneShot{Ref<AudioClip>(clip), std::max(0.f, volumeScale), _pitch, Now()});
}

void AudioSource::Stop() {
    _started = false;
    _paused = false;
    _oneShots.clear();
}

void AudioSource::Pause() {
    if (!_started || _paused) return;
    _paused = true;
    _pausedAt = Now();
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    // Started at 10, paused at 12 and resumed at 15, the start becomes 13: 2 seconds have passed,
    // as at the pause.
    _startTime += Now() - _pausedAt;
}

float AudioSource::Elapsed() const {
    const float now = _paused ? _pausedAt : Now();
    // The sign of the pitch is dropped: 4 seconds at pitch -2 count as 8 seconds of clip.
    return std::max(0.f, now - _startTime) * std::abs(_pitch);
}

bool AudioSource::isPlaying() const {
    if (!_started || _paused || !_clip) return false;
    if (_loop || _pitch == 0.f) return true;
    return Elapsed() < _clip->length();
}

float AudioSource::time() const {
    if (!_started || !_clip) return 0.f;
    const float length = _clip->length();
    const float elapsed = Elapsed();
    if (length <= 0.f) return 0.f;
    // For a 3 second clip, 7 seconds elapsed read as 1 when looping and as 3 otherwise.
    return _loop ? std::fmod(elapsed, length) : std::min(elapsed, length);
}

std::vector<AudioSource::OneShot> AudioSource::playingOneShots() const {
    const float now = Now();
    std::erase_if(_oneShots, [now](const OneShot& shot) {
        if (!shot.clip) return true;
        if (shot.pitch == 0.f) return false;
        return (now - shot.startTime) * std::abs(shot.pitch) >= shot.clip->length();
    });
    return _oneShots;
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
