/*
 * Draws a random volume and pitch from the authored ranges, either one at a time or together into
 * a record.
 */
#include "core/shared/Qd_AudioClip.h"

#include "platform/engine/Random.h"

namespace Qd {

Qd_AudioClip::Qd_AudioClip(engine::AudioClip* clipValue, int idValue, glm::vec2 pitch, glm::vec2 volume)
    : clip(clipValue), id(idValue), pitchRange(pitch), volumeRange(volume) {}

float Qd_AudioClip::GetPitch() const { return engine::Random::Range(pitchRange.x, pitchRange.y); }

float Qd_AudioClip::GetVolume() const { return engine::Random::Range(volumeRange.x, volumeRange.y); }

Qd_AudioClipData Qd_AudioClip::ConvertToAudioClipData() const {
    Qd_AudioClipData data;
    data.Clip = clip;
    data.Id = id;
    // Drawn once here, so playing the same record again repeats the same volume and pitch.
    data.Volume = GetVolume();
    data.Pitch = GetPitch();
    return data;
}

}  // namespace Qd
